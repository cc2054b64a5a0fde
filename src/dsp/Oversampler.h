#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "dsp/OversamplingStage.h"

// Raises a block from the host rate to 8x through three cascaded 2x FIR
// stages and brings it back through the same stages in reverse order. The
// clipper works on the 8x buffer in between. The short, front-loaded filters
// keep the round trip at 3 host samples of latency.
class Oversampler
{
public:
    Oversampler();

    // Every allocation: stage histories and the 2x, 4x, 8x buffers.
    void prepare (double sampleRate, int blockSize, int numChannels);

    // Host rate to 8x; returns the number of 8x samples per channel.
    int processUp (juce::AudioBuffer<double>& buffer, int numSamples) noexcept;

    // 8x back to the host rate, into the first channels of buffer.
    void processDown (juce::AudioBuffer<double>& buffer, int numSamples) noexcept;

    void reset() noexcept;
    // One channel's histories in all three stages back to rest.
    void resetChannel (int channel) noexcept;

    int getLatencySamples() const noexcept { return latencySamples; }
    double getOversampledRate() const noexcept { return oversampledRate; }
    int getNumChannels() const noexcept { return numChannels; }

    juce::AudioBuffer<double>& getOversampledBuffer() noexcept { return buffer8x; }
    const juce::AudioBuffer<double>& getOversampledBuffer() const noexcept { return buffer8x; }

    // Stage 1, 2 or 3.
    const OversamplingStage& getStage (int index) const noexcept;

    static constexpr int factor = 8;

    // The round trip's group delay of 3.375 host samples, rounded: the
    // latency the plug-in reports.
    static constexpr int latencySamples = 3;

    // Filter taps, tap 0 first; each table sums to 1. Stage 1 sits between
    // 1x and 2x, stage 2 between 2x and 4x, stage 3 between 4x and 8x.
    static const double stage1Taps[65];
    static const double stage2Taps[49];
    static const double stage3Taps[33];

private:
    OversamplingStage stage1, stage2, stage3;
    juce::AudioBuffer<double> buffer2x, buffer4x, buffer8x;
    double oversampledRate = 0.0;
    int numChannels = 0;
    int blockSize = 0;
};
