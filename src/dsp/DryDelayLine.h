#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

#include "dsp/MultichannelDelay.h"

// Takes the LFE channels aside before the oversampler and puts them back
// afterwards, delayed by the oversampler's latency, so they stay aligned
// with the clipped channels without passing the clipper.
class DryDelayLine
{
public:
    // Every allocation: the delay and one block of scratch per channel.
    void prepare (int delaySamples, int numChannels, int blockSize);

    // Silence in every ring, writing from the start again.
    void reset() noexcept;

    // Copies the dry input of the listed channels into the scratch.
    void capture (const juce::AudioBuffer<double>& buffer, const std::vector<int>& channels, int numSamples) noexcept;

    // Replaces the listed channels by their captured input from exactly the
    // prepared delay earlier.
    void process (juce::AudioBuffer<double>& buffer, const std::vector<int>& channels, int numSamples) noexcept;

private:
    MultichannelDelay delay;
    std::vector<double> scratch;
    int blockCapacity = 0;
};
