#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Delays every channel by the plug-in's reported latency on the bypass paths,
// so bypassed audio keeps the timing of processed audio and a host's latency
// compensation lines both up alike. It hears every block, processed or not:
// processed blocks only record their input, so switching to Bypass goes on
// from the last input samples without a jump.
// Audio thread only; prepare allocates, everything else does not.
class BypassDelayLine
{
public:
    // Every allocation: delaySamples of history per channel, zeroed.
    void prepare (int delaySamples, int numChannels);

    // Notes the input of a block that is processed elsewhere.
    template <typename Sample>
    void record (const juce::AudioBuffer<Sample>& buffer, int numChannels, int numSamples) noexcept;

    // Replaces the first numChannels channels by their input from exactly
    // getDelaySamples() samples earlier. Channels beyond the prepared count
    // pass unchanged.
    template <typename Sample>
    void process (juce::AudioBuffer<Sample>& buffer, int numChannels, int numSamples) noexcept;

    void reset() noexcept;

    int getDelaySamples() const noexcept { return delay; }
    int getNumChannels() const noexcept { return channels; }

private:
    double* historyOf (int channel) noexcept { return history.data() + static_cast<size_t> (channel) * static_cast<size_t> (delay); }

    std::vector<double> history; // the last `delay` input samples of each channel, oldest first
    std::vector<double> scratch; // one channel's newest input while its history is rewritten
    int delay = 0;
    int channels = 0;
};
