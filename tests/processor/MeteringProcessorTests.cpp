#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/HostBlocks.h"
#include "support/ProcessorParameters.h"

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr double pi = juce::MathConstants<double>::pi;

struct Metered
{
    MeterSnapshot snapshot;
    double outputAmplitudeDb; // the sine's amplitude, from its RMS: wherever its samples fall
};

// A stereo sine at a quarter of the rate, fed sampled 45 degrees off its
// peaks (the samples 3 dB below the waveform's peak).
Metered meterQuarterRateSine (float trimDb, double amplitude)
{
    PluginProcessor processor;
    setParameter (processor, trimParamId, trimDb);
    processor.prepareToPlay (sampleRate, blockSize);

    // A second of it, in whole blocks; the amplitude from the last block.
    const int length = (static_cast<int> (sampleRate) + blockSize - 1) / blockSize * blockSize;
    juce::AudioBuffer<double> audio (2, length);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < length; ++n)
            audio.setSample (c, n, amplitude * std::sin (pi / 2.0 * n + pi / 4.0));
    processInHostBlocks (processor, audio, blockSize);
    const auto outputAmplitude = std::sqrt (2.0) * audio.getRMSLevel (0, length - blockSize, blockSize);
    return { processor.getMeterSnapshot(), 20.0 * std::log10 (outputAmplitude) };
}
} // namespace

TEST (MeteringProcessor, TruePeakReadoutsFollowTheOutputAfterTrim)
{
    const auto [untrimmed, untrimmedAmplitudeDb] = meterQuarterRateSine (0.0f, 0.25);
    const auto [trimmed, trimmedAmplitudeDb] = meterQuarterRateSine (6.0f, 0.25);

    // The readout is the peak of the output waveform, between its samples or
    // on them; a 4x grid may fall up to 11.25 degrees beside a quarter-rate
    // peak (0.17 dB).
    EXPECT_NEAR (untrimmed.truePeakDb, untrimmedAmplitudeDb, 0.2);
    EXPECT_NEAR (trimmed.truePeakDb, trimmedAmplitudeDb, 0.2);

    EXPECT_NEAR (trimmed.truePeakDb - untrimmed.truePeakDb, -6.0f, 0.05f);
    EXPECT_NEAR (trimmed.truePeakMaxDb - untrimmed.truePeakMaxDb, -6.0f, 0.05f);
    EXPECT_NEAR (trimmed.integratedLufs - untrimmed.integratedLufs, -6.0f, 0.05f);
}
