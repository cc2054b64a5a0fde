#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// A stream read as it is but for a few bytes at a given place: how the
// framework's readers are shown a header they would otherwise refuse.
class PatchedInputStream : public juce::InputStream
{
public:
    PatchedInputStream (std::unique_ptr<juce::InputStream> source, juce::int64 patchStart, juce::MemoryBlock patchBytes)
        : inner (std::move (source)), start (patchStart), patch (std::move (patchBytes))
    {
    }

    juce::int64 getTotalLength() override { return inner->getTotalLength(); }
    bool isExhausted() override { return inner->isExhausted(); }
    juce::int64 getPosition() override { return inner->getPosition(); }
    bool setPosition (juce::int64 position) override { return inner->setPosition (position); }

    int read (void* destination, int maxBytes) override
    {
        const auto from = inner->getPosition();
        const auto count = inner->read (destination, maxBytes);
        const auto end = start + (juce::int64) patch.getSize();
        for (auto position = std::max (from, start); position < std::min (from + count, end); ++position)
            static_cast<char*> (destination)[position - from] = static_cast<const char*> (patch.getData())[position - start];
        return count;
    }

private:
    std::unique_ptr<juce::InputStream> inner;
    juce::int64 start;
    juce::MemoryBlock patch;
};
