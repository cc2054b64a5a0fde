/*
 * Checks the true-peak meter against signals whose peak is known, then against libebur128 on
 * material that has no simple answer. The known signals cover a peak between samples, a peak on a
 * sample, silence, an empty block and non-finite input. For the comparison, a generator makes
 * clipped noise bursts, and both meters take the same blocks in the same order. The meter keeps
 * filter history between calls, so several tests process one block just to settle or flush it
 * before they check the next.
 */
#include <gtest/gtest.h>

#include <ebur128.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>

#include "MeteringTestSignals.h"
#include "dsp/Decibels.h"
#include "dsp/TruePeakMeter.h"

using MeteringTestSignals::pi;

namespace
{
// A sine at a quarter of the rate, sampled 45 degrees off its peaks: every
// sample has magnitude amplitude / sqrt 2, the waveform peaks between them.
juce::AudioBuffer<double> quarterRateSine (int numChannels, int numSamples, double amplitude)
{
    // The phases are 45, 135, 225 and 315 degrees, so an amplitude of 0.5 gives samples of 0.35355
    // in magnitude.
    juce::AudioBuffer<double> buffer (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int n = 0; n < numSamples; ++n)
            buffer.setSample (c, n, amplitude * std::sin (pi / 2.0 * n + pi / 4.0));
    return buffer;
}
} // namespace

TEST (TruePeakMeter, OversamplesEnoughForEachRateWithAtLeast48Taps)
{
    struct Case
    {
        double sampleRate;
        int factor;
    };
    for (const auto& c : { Case { 44100.0, 4 }, Case { 48000.0, 4 }, Case { 88200.0, 2 }, Case { 96000.0, 2 },
                           Case { 176400.0, 1 }, Case { 192000.0, 1 } })
    {
        TruePeakMeter meter;
        meter.prepare (c.sampleRate, 2);
        EXPECT_EQ (meter.getOversamplingFactor(), c.factor) << c.sampleRate;
        // At a factor of 1 the number of taps is left unchecked.
        if (c.factor > 1)
        {
            EXPECT_GE (meter.getTotalTaps(), 48) << c.sampleRate;
        }
    }
}

TEST (TruePeakMeter, FindsThePeakBetweenTheSamples)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 88200.0, 96000.0 })
    {
        TruePeakMeter meter;
        meter.prepare (sampleRate, 2);
        const auto buffer = quarterRateSine (2, 4096, 0.5);
        // The samples alone peak at about -9.03 dB, the waveform at -6.02 dB, so a meter that
        // merely took the largest sample would miss the 0.1 dB tolerance by far.
        ASSERT_NEAR (buffer.getMagnitude (0, 4096), 0.35355, 1e-4);

        // 4096 samples are 1024 whole periods, so the second pass continues the sine without a
        // jump.
        meter.process (buffer, 4096); // settles the filter
        EXPECT_NEAR (Decibels::toDb (meter.process (buffer, 4096)), -6.02, 0.1) << sampleRate;
    }
}

TEST (TruePeakMeter, ReadsTheSamplePeakOfASlowSignalAndNothingForSilence)
{
    TruePeakMeter meter;
    meter.prepare (48000.0, 1);
    juce::AudioBuffer<double> buffer (1, 4800);
    // A period is 480 samples, so the crest falls on sample 120 and the sample peak is the full
    // 0.8.
    for (int n = 0; n < 4800; ++n)
        buffer.setSample (0, n, 0.8 * std::sin (2.0 * pi * 100.0 * n / 48000.0));
    EXPECT_NEAR (meter.process (buffer, 4800), 0.8, 1e-3);

    buffer.clear();
    meter.process (buffer, 4800); // the filter's memory of the sine runs out
    // Exact equality holds only if nothing of the sine is left in the filter's history.
    EXPECT_EQ (meter.process (buffer, 4800), 0.0);
    EXPECT_EQ (meter.process (buffer, 0), 0.0);
}

TEST (TruePeakMeter, NonFiniteSamplesCountAsSilence)
{
    TruePeakMeter meter;
    meter.prepare (48000.0, 1);
    juce::AudioBuffer<double> buffer (1, 64);
    buffer.clear();
    // One NaN kept in the filter's history would spoil each sum it enters, so the later 0.25 shows
    // that the bad samples were replaced on the way in.
    buffer.setSample (0, 3, std::numeric_limits<double>::quiet_NaN());
    buffer.setSample (0, 9, -std::numeric_limits<double>::infinity());
    buffer.setSample (0, 30, 0.25);
    EXPECT_NEAR (meter.process (buffer, 64), 0.25, 0.02);

    buffer.clear();
    meter.process (buffer, 64);
    EXPECT_EQ (meter.process (buffer, 64), 0.0);
}

// Driven material as the clipper makes it: noise driven into a tanh curve at
// 8 times the rate, then low-passed at 0.45 of the rate and decimated. It
// comes in faded bursts with gaps, so that both meters, whose filters delay
// differently, find each burst's peak in the same block.
class DrivenBursts
{
public:
    static constexpr int oversampling = 8;
    static constexpr int taps = 511;

    // Each ring holds two copies of the last 511 samples, so that fill can read them as one
    // unbroken stretch from any position.
    DrivenBursts (int numChannels) : ring (static_cast<size_t> (numChannels), std::vector<double> (2 * taps, 0.0)),
                                     positions (static_cast<size_t> (numChannels), 0),
                                     noiseState (static_cast<size_t> (numChannels), 0.0),
                                     toneState (static_cast<size_t> (numChannels), 0.0)
    {
        double sum = 0.0;
        for (int i = 0; i < taps; ++i)
        {
            const auto t = static_cast<double> (i - taps / 2);
            const auto cutoff = 0.45 / oversampling;
            // A windowed sinc centred on tap 255, where the quotient would be 0 / 0 and its limit,
            // twice the cutoff, stands in.
            const auto sinc = t == 0.0 ? 2.0 * cutoff : std::sin (2.0 * pi * cutoff * t) / (pi * t);
            lowPass[static_cast<size_t> (i)] = sinc * (0.5 - 0.5 * std::cos (2.0 * pi * (i + 0.5) / taps));
            sum += lowPass[static_cast<size_t> (i)];
        }
        // Scales the taps to a sum of 1, so a constant passes at unity gain.
        for (auto& tap : lowPass)
            tap /= sum;
    }

    void fill (juce::AudioBuffer<double>& buffer, double driveDb, int burstLength, int fadeLength)
    {
        const auto drive = std::pow (10.0, driveDb / 20.0);
        for (int n = 0; n < buffer.getNumSamples(); ++n)
        {
            // With a burst of 1536 and a fade of 128, the envelope starts at 0.5 / 128, is 1 from
            // sample 128 to 1407, falls back to 0.5 / 128 at 1535 and is 0 after that.
            const auto envelope = n >= burstLength ? 0.0
                                                   : std::min ({ 1.0, (n + 0.5) / fadeLength, (burstLength - n - 0.5) / fadeLength });
            for (size_t c = 0; c < ring.size(); ++c)
            {
                auto& r = ring[c];
                auto& position = positions[c];
                for (int k = 0; k < oversampling; ++k)
                {
                    // Noise is drawn once per output sample and held for the eight steps, while
                    // the second smoothing runs at each step.
                    if (k == 0)
                        noiseState[c] = 0.6 * noiseState[c] + 0.4 * noise (random);
                    toneState[c] = 0.8 * toneState[c] + 0.2 * noiseState[c];
                    // The envelope acts before the curve, so a fade also lowers the drive into it.
                    const auto x = 0.95 * std::tanh (drive * 1.5 * toneState[c] * envelope);
                    r[position] = x;
                    // The second copy makes the window whole: after a write at 510 and 1021 the
                    // position wraps to 0, and r[0] to r[510] run from oldest to newest.
                    r[position + taps] = x;
                    position = (position + 1) % taps;
                }
                // Filtering once per eight steps computes just the samples that decimation keeps.
                double y = 0.0;
                for (size_t i = 0; i < taps; ++i)
                    y += lowPass[i] * r[position + i];
                buffer.setSample (static_cast<int> (c), n, y);
            }
        }
    }

private:
    std::array<double, taps> lowPass {};
    std::vector<std::vector<double>> ring;
    std::vector<size_t> positions;
    std::vector<double> noiseState, toneState;
    // The fixed seed repeats the same noise for each new object, so the meters get the same
    // samples at each sample rate.
    std::mt19937 random { 11 };
    std::normal_distribution<double> noise { 0.0, 1.0 };
};

TEST (TruePeakMeter, AgreesWithReferenceMeterOnDrivenMaterial)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        constexpr int channels = 2;
        constexpr int blockSize = 2048;
        constexpr int blocks = 40;

        TruePeakMeter meter;
        meter.prepare (sampleRate, channels);
        // ebur128_destroy wants the address of a pointer, so the deleter passes that of its own
        // copy.
        std::unique_ptr<ebur128_state, void (*) (ebur128_state*)> reference (
            ebur128_init (channels, static_cast<unsigned long> (sampleRate), EBUR128_MODE_TRUE_PEAK),
            [] (ebur128_state* s) { ebur128_destroy (&s); });
        ASSERT_NE (reference, nullptr);

        DrivenBursts material (channels);
        juce::AudioBuffer<double> buffer (channels, blockSize);
        std::vector<double> interleaved (channels * blockSize);
        double worst = 0.0;

        for (int block = 0; block < blocks; ++block)
        {
            // The drive climbs evenly from 0 dB in the first block to 18 dB in the last, with 6 dB
            // at block 13. Each burst leaves 512 silent samples, in which the 511 taps, about 64
            // output samples long, run out.
            material.fill (buffer, 18.0 * block / (blocks - 1), 1536, 128);
            for (int n = 0; n < blockSize; ++n)
                for (int c = 0; c < channels; ++c)
                    interleaved[static_cast<size_t> (n * channels + c)] = buffer.getSample (c, n);

            const auto ours = meter.process (buffer, blockSize);
            ebur128_add_frames_double (reference.get(), interleaved.data(), blockSize);
            double theirs = 0.0;
            for (unsigned int c = 0; c < channels; ++c)
            {
                double peak = 0.0;
                // This reads the peak of the latest add_frames call alone, not the running
                // maximum, to match what process returns for one block.
                ebur128_prev_true_peak (reference.get(), c, &peak);
                theirs = std::max (theirs, peak);
            }
            worst = std::max (worst, std::abs (Decibels::toDb (ours) - Decibels::toDb (theirs)));
        }
        EXPECT_LT (worst, 0.25) << sampleRate;
    }
}
