#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// MATCH: captures the input-minus-output loudness difference as two gains,
// one that pulls the processed path down and one that pulls the bypass path
// down, and applies the one for the path in use while a capture is in force.
// Every field is an atomic: captures come from whatever thread changes the
// parameter, the gain is applied on the audio thread, the editor reads.
class MatchGain
{
public:
    // Takes the difference (LU, NaN: none) as the new capture; false, with
    // both gains cleared, when there is none.
    bool capture (float difference) noexcept;
    void clear() noexcept;

    // The Match parameter moved to newValue, with difference the loudness
    // difference now. Returns 1 when a capture is in force, 0 otherwise (a
    // failed capture also raises the cancelled flag).
    float parameterChanged (float newValue, float difference) noexcept;

    // The gains are cleared and MATCH counts as cancelled (engaged stays as it is).
    void cancel() noexcept;

    void apply (juce::AudioBuffer<double>& buffer, int numSamples, int numChannels, bool bypassed) const noexcept;

    bool isEngaged() const noexcept { return engaged.load(); }
    bool isCancelled() const noexcept { return cancelled.load(); }
    bool takeCancelled() noexcept { return cancelled.exchange (false); }

    float getProcessedGainDb() const noexcept { return processedGainDb.load(); }
    float getBypassGainDb() const noexcept { return bypassGainDb.load(); }
    float getCapturedDifferenceDb() const noexcept { return capturedDifferenceDb.load(); }

private:
    std::atomic<float> processedGainDb { 0.0f };
    std::atomic<float> bypassGainDb { 0.0f };
    std::atomic<float> capturedDifferenceDb { 0.0f };
    std::atomic<bool> cancelled { false };
    std::atomic<bool> engaged { false };
};
