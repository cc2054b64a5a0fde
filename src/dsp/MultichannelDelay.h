#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// A fixed delay of several channels that keeps each channel's last `length`
// input samples, oldest first. It serves the delays around the clip chain:
// the bypass paths' latency, the LFE channels' dry path, and the recent input
// that brings the stood-still processed path up to date.
// Audio thread only; prepare allocates, everything else does not.
class MultichannelDelay
{
public:
    // Every allocation: `length` samples of zeroed history per channel.
    void prepare (int length, int numChannels);

    void reset() noexcept;

    // Adds the block of the first numChannels channels to their histories.
    template <typename Sample>
    void push (const juce::AudioBuffer<Sample>& buffer, int numChannels, int numSamples) noexcept;

    // Replaces the first numChannels channels by their input from exactly
    // `length` samples earlier. Channels beyond the prepared count pass unchanged.
    template <typename Sample>
    void process (juce::AudioBuffer<Sample>& buffer, int numChannels, int numSamples) noexcept;

    // The same for one channel, whose input and output may be separate or the
    // same samples.
    template <typename Sample>
    void processChannel (int channel, const Sample* input, Sample* output, int numSamples) noexcept;

    // The history of every channel, oldest first, in a copy the caller may overwrite.
    juce::AudioBuffer<double>& inOrder() noexcept;

    int getNumChannels() const noexcept { return history.getNumChannels(); }

private:
    juce::AudioBuffer<double> history, ordered;
    std::vector<double> scratch; // one channel's newest input while its history is rewritten
    int length = 0;
};
