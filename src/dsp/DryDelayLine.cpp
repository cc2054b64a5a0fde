/*
 * Carries listed channels around other processing of the same buffer. capture copies their block
 * into the scratch, and process later runs that copy through the delay and overwrites the
 * channels, so each process needs a capture before it with the same list and sample count. Delay
 * state belongs to a list position, not a channel number.
 */
#include "dsp/DryDelayLine.h"

#include <algorithm>

namespace
{
// Calls use (i, channel) for the first `count` listed channels that the buffer has.
template <typename Use>
void forEachListedChannel (const std::vector<int>& channels, size_t count, int bufferChannels, Use&& use)
{
    // The position i also counts skipped entries, so a channel missing from the buffer doesn't
    // shift later ones onto another's delay state.
    for (size_t i = 0; i < std::min (channels.size(), count); ++i)
        if (channels[i] >= 0 && channels[i] < bufferChannels)
            use (i, channels[i]);
}
} // namespace

void DryDelayLine::prepare (int delaySamples, int numChannels, int blockSize)
{
    delay.prepare (delaySamples, numChannels);
    blockCapacity = std::max (blockSize, 1);
    scratch.assign (static_cast<size_t> (blockCapacity) * static_cast<size_t> (delay.getNumChannels()), 0.0);
}

void DryDelayLine::reset() noexcept
{
    delay.reset();
}

void DryDelayLine::capture (const juce::AudioBuffer<double>& buffer, const std::vector<int>& channels, int numSamples) noexcept
{
    // The scratch holds one prepared block per channel; never write past it.
    const int n = std::clamp (numSamples, 0, blockCapacity);
    forEachListedChannel (channels, static_cast<size_t> (delay.getNumChannels()), buffer.getNumChannels(),
                          [&] (size_t i, int channel) {
                              const double* source = buffer.getReadPointer (channel);
                              // Positions lie n samples apart, not blockCapacity: with n = 64,
                              // position 2 starts at 128. process reads with the same stride.
                              std::copy (source, source + n, scratch.begin() + static_cast<std::ptrdiff_t> (i) * n);
                          });
}

void DryDelayLine::process (juce::AudioBuffer<double>& buffer, const std::vector<int>& channels, int numSamples) noexcept
{
    const int n = std::clamp (numSamples, 0, blockCapacity);
    forEachListedChannel (channels, static_cast<size_t> (delay.getNumChannels()), buffer.getNumChannels(),
                          [&] (size_t i, int channel) {
                              delay.processChannel (static_cast<int> (i),
                                                    scratch.data() + static_cast<std::ptrdiff_t> (i) * n,
                                                    buffer.getWritePointer (channel), n);
                          });
}
