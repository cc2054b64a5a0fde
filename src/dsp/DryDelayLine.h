#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Takes the LFE channels aside before the oversampler and puts them back
// afterwards, delayed by the oversampler's latency, so they stay aligned
// with the clipped channels without passing the clipper.
class DryDelayLine
{
public:
    // Every allocation: one ring per channel and one block of scratch each.
    void prepare (int delaySamples, int numChannels, int blockSize);

    // Silence in every ring, writing from the start again.
    void reset() noexcept;

    // Copies the dry input of the listed channels into the scratch.
    void capture (const juce::AudioBuffer<double>& buffer, const std::vector<int>& channels, int numSamples) noexcept;

    // Replaces the listed channels by their captured input from exactly
    // `length` samples earlier.
    void process (juce::AudioBuffer<double>& buffer, const std::vector<int>& channels, int numSamples) noexcept;

    int getLength() const noexcept { return length; }
    int getNumChannels() const noexcept { return static_cast<int> (rings.size()); }

private:
    std::vector<std::vector<double>> rings;
    std::vector<double> scratch;
    int length = 0;
    int writePosition = 0;
    int blockCapacity = 0;
};
