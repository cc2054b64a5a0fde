#include "dsp/DryDelayLine.h"

#include <algorithm>

void DryDelayLine::prepare (int delaySamples, int numChannels, int blockSize)
{
    delay.prepare (delaySamples, numChannels);
    blockCapacity = std::max (blockSize, 1);
    scratch.assign (static_cast<size_t> (blockCapacity) * static_cast<size_t> (delay.getNumChannels()), 0.0);
}

void DryDelayLine::capture (const juce::AudioBuffer<double>& buffer, const std::vector<int>& channels, int numSamples) noexcept
{
    // The scratch holds one prepared block per channel; never write past it.
    const int n = std::clamp (numSamples, 0, blockCapacity);
    const auto count = std::min (channels.size(), static_cast<size_t> (delay.getNumChannels()));

    for (size_t i = 0; i < count; ++i)
    {
        const int ch = channels[i];
        if (ch < 0 || ch >= buffer.getNumChannels())
            continue;
        const double* source = buffer.getReadPointer (ch);
        std::copy (source, source + n, scratch.begin() + static_cast<std::ptrdiff_t> (i) * n);
    }
}

void DryDelayLine::process (juce::AudioBuffer<double>& buffer, const std::vector<int>& channels, int numSamples) noexcept
{
    const int n = std::clamp (numSamples, 0, blockCapacity);
    const auto count = std::min (channels.size(), static_cast<size_t> (delay.getNumChannels()));

    for (size_t i = 0; i < count; ++i)
    {
        const int ch = channels[i];
        if (ch < 0 || ch >= buffer.getNumChannels())
            continue;
        delay.processChannel (static_cast<int> (i), scratch.data() + static_cast<std::ptrdiff_t> (i) * n,
                              buffer.getWritePointer (ch), n);
    }
}
