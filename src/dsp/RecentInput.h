#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The last few input samples of every channel, kept on every block, so a path
// that stood still (the processed path during Bypass) can be brought up to
// date from them before it runs again.
// Audio thread only; prepare allocates, everything else does not.
class RecentInput
{
public:
    // Every allocation: `length` samples per channel, zeroed.
    void prepare (int length, int numChannels);

    template <typename Sample>
    void push (const juce::AudioBuffer<Sample>& buffer, int numChannels, int numSamples) noexcept;

    // The last getLength() input samples of every channel, oldest first, in
    // a copy the caller may overwrite.
    juce::AudioBuffer<double>& inOrder() noexcept;

    void reset() noexcept;

    int getLength() const noexcept { return length; }

private:
    juce::AudioBuffer<double> ring, ordered;
    int length = 0;
    int writePosition = 0;
};
