#include "dsp/DryDelayLine.h"

#include <algorithm>
#include <cstdint>

void DryDelayLine::prepare (int delaySamples, int numChannels, int blockSize)
{
    length = std::max (delaySamples, 0);
    writePosition = 0;
    blockCapacity = std::max (blockSize, 1);
    const auto channels = static_cast<size_t> (std::max (numChannels, 0));
    rings.assign (channels, std::vector<double> (static_cast<size_t> (std::max (length, 1)), 0.0));
    scratch.assign (static_cast<size_t> (blockCapacity) * channels, 0.0);
}

void DryDelayLine::reset() noexcept
{
    for (auto& ring : rings)
        std::fill (ring.begin(), ring.end(), 0.0);
    writePosition = 0;
}

void DryDelayLine::capture (const juce::AudioBuffer<double>& buffer, const std::vector<int>& channels, int numSamples) noexcept
{
    // The scratch holds one prepared block per channel; never write past it.
    const int n = std::clamp (numSamples, 0, blockCapacity);
    const size_t count = std::min (channels.size(), rings.size());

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
    const size_t count = std::min (channels.size(), rings.size());
    int position = writePosition;

    for (size_t i = 0; i < count; ++i)
    {
        const int ch = channels[i];
        if (ch < 0 || ch >= buffer.getNumChannels())
            continue;

        double* out = buffer.getWritePointer (ch);
        const double* dry = scratch.data() + static_cast<std::ptrdiff_t> (i) * n;

        if (length == 0)
        {
            std::copy (dry, dry + n, out);
            continue;
        }

        double* ring = rings[i].data();
        position = writePosition;
        for (int j = 0; j < n; ++j)
        {
            const double delayed = ring[position];
            ring[position] = dry[j];
            out[j] = delayed;
            if (++position == length)
                position = 0;
        }
    }

    // Every ring advances together, whether or not its channel was present.
    if (length > 0)
        writePosition = static_cast<int> ((writePosition + static_cast<int64_t> (n)) % length);
}
