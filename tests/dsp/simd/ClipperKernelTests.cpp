#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "dsp/ClipperEngine.h"
#include "dsp/Oversampler.h"
#include "support/WideKernelTestSupport.h"

using namespace WideKernelTestSupport;

TEST (ClipperKernels, VectorExponentialIsWithinTwoUlp)
{
    if (! wideKernelsAvailable())
        GTEST_SKIP() << "no wide kernels on this processor";

    std::mt19937 random (3);
    std::uniform_real_distribution<double> wide (-700.0, 700.0), curve (-45.0, 45.0);
    std::vector<double> in;
    for (int i = 0; i < 20001; ++i)
        in.push_back (i % 2 == 0 ? curve (random) : wide (random));
    for (double x : { 0.0, -0.0, 1.0e-300, 0.34657359027997264, -0.34657359027997264, -0.3454, 40.0, 700.0, -700.0 })
        in.push_back (x);

    std::vector<double> out (in.size());
    avx2ClipperKernels().exponential (in.data(), out.data(), static_cast<int> (in.size()));

    double worstUlps = 0.0;
    for (size_t i = 0; i < in.size(); ++i)
    {
        const double reference = std::exp (in[i]);
        const double ulp = std::nextafter (reference, INFINITY) - reference;
        worstUlps = std::max (worstUlps, std::abs (out[i] - reference) / ulp);
    }
    EXPECT_LE (worstUlps, 2.0);

    // A gain reduction of 0 dB stays exactly unity.
    EXPECT_EQ (out[20001], 1.0);
    EXPECT_EQ (out[20002], 1.0);
}

// The engine with the wide kernels (the idle-stretch scan and the active
// stretches of every flavour, MODERN's curve stage) against its plain loops:
// program material of every channel count, odd block lengths, each flavour at
// drive 0, 9 and 18 dB. The scan and the dB recursion are exact; the
// transient gain from the vector exponential and the curve add at most a few
// units of 1e-16 per sample (the exponential's ulps, through tanh scaled by
// the curve's width of 0.045), which SHARP's input filter, a resonance at
// 4.7 kHz that comes before the curve, carries up to about 1e-13. The clip
// counts could differ only for a sample within a few ulp of the ceiling,
// which this material does not hold.
TEST (ClipperKernels, WideEqualsPlainForEveryFlavourChannelCountDriveAndOddBlocks)
{
    if (! wideKernelsAvailable())
        GTEST_SKIP() << "no wide kernels on this processor";

    constexpr double bounds[] = { 1.0e-14, 1.0e-14, 5.0e-13 }; // VINTAGE, MODERN, SHARP
    // The longest turn: 8 x 511 samples, and one more on odd turns.
    constexpr int maxBlock = 8 * 511 + 1;
    for (int flavour = 0; flavour < 3; ++flavour)
    {
        const double bound = bounds[flavour];
        for (int channels = 1; channels <= 16; ++channels)
            for (float driveDb : { 0.0f, 9.0f, 18.0f })
            {
                SCOPED_TRACE (testing::Message() << "flavour " << flavour << ", " << channels << " channels, drive " << driveDb);
                ClipperEngine wide, plain;
                wide.prepare (384000.0, maxBlock, channels);
                wide.setParameters (driveDb, flavour);
                {
                    const KernelChoice::ScopedLimit plainOnly (KernelChoice::Level::plain);
                    plain.prepare (384000.0, maxBlock, channels);
                    plain.setParameters (driveDb, flavour);
                }
                ASSERT_EQ (wide.getKernelLevel(), KernelChoice::supported());
                ASSERT_EQ (plain.getKernelLevel(), KernelChoice::Level::plain);

                const auto input = programMaterial (channels, 8 * 3000, 0.9, 60u + static_cast<unsigned> (channels));
                juce::AudioBuffer<double> a (channels, maxBlock), b (channels, maxBlock);
                double worst = 0.0;
                int64_t clipped = 0;
                int start = 0;
                for (int turn = 0; start < input.getNumSamples(); ++turn)
                {
                    const int n = std::min (8 * oddBlockLengths[turn % std::size (oddBlockLengths)] + turn % 2,
                                            input.getNumSamples() - start);
                    for (int c = 0; c < channels; ++c)
                    {
                        a.copyFrom (c, 0, input, c, start, n);
                        b.copyFrom (c, 0, input, c, start, n);
                    }
                    wide.processBlock (a, -1, n);
                    plain.processBlock (b, -1, n);
                    for (int c = 0; c < channels; ++c)
                        worst = std::max (worst, largestDifference (a.getReadPointer (c), b.getReadPointer (c), n));

                    EXPECT_EQ (wide.statistics.clippedSamples, plain.statistics.clippedSamples);
                    EXPECT_EQ (wide.statistics.clippedPerChannel, plain.statistics.clippedPerChannel);
                    const double peakBound = bound * std::max (1.0, plain.statistics.inputPeak);
                    EXPECT_NEAR (wide.statistics.inputPeak, plain.statistics.inputPeak, peakBound);
                    EXPECT_NEAR (wide.statistics.outputPeak, plain.statistics.outputPeak, bound);
                    clipped += plain.statistics.clippedSamples;
                    start += n;
                }
                EXPECT_LE (worst, bound);
                if (driveDb > 0.0f)
                {
                    EXPECT_GT (clipped, 0);
                }
            }
    }
}

// The inputs of the active stretches' recursion: the driven magnitudes, and
// the class of each rise exactly as the plain step decides it (no term, the
// cap, or the band between that takes the logarithm), at every stretch
// length and with the previous magnitude carried in, on magnitudes that sit
// on the thresholds, below the floor of 1e-9 and beyond the finite.
TEST (ClipperKernels, StretchInputsClassifyEachRiseAsThePlainStepDoes)
{
    if (! wideKernelsAvailable())
        GTEST_SKIP() << "no wide kernels on this processor";

    ClipperEngine engine;
    engine.prepare (384000.0, 512, 1);
    const double onset = std::pow (10.0, 1.0 / 20000.0) * (1.0 - 1.0e-9);
    const double cap = std::pow (10.0, (1.0 + 3.0 / (0.75 * 0.05)) / 20000.0) * (1.0 + 1.0e-9);
    const TransientRiseLimits limits { ClipperEngine::riseLevel, 384000.0, onset, cap };
    const auto plainClass = [&limits] (double now, double before) {
        if (! (now > limits.riseLevel && (now - before) * limits.sampleRate > 0.0))
            return 0.0;
        const double flooredNow = std::max (now, 1.0e-9), flooredBefore = std::max (before, 1.0e-9);
        if (flooredNow > flooredBefore * limits.capRatio)
            return 3.0;
        return flooredNow >= flooredBefore * limits.onsetRatio ? -1.0 : 0.0;
    };

    // Pairs of magnitudes: each rise into the second from the first.
    std::mt19937 random (17);
    std::uniform_real_distribution<double> level (0.2, 1.5), ratio (0.995, 1.012);
    std::vector<double> magnitudes { 0.0, 0.0, 1.0e-12, 0.5, ClipperEngine::riseLevel, 0.5, 0.4, 0.4 * onset, 0.4, 0.4 * cap,
                                     0.4, std::nextafter (0.4 * cap, 1.0), 0.4, std::nextafter (0.4 * onset, 0.0),
                                     std::numeric_limits<double>::infinity(), 0.5, std::numeric_limits<double>::quiet_NaN(), 0.6 };
    for (int i = 0; i < 4000; ++i)
        magnitudes.push_back (i % 2 == 0 ? level (random) : magnitudes.back() * ratio (random));

    for (const double drive : { 1.0, 3.9810717055349722 })
    {
        std::vector<double> samples (magnitudes.size());
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = (i % 3 == 0 ? -magnitudes[i] : magnitudes[i]) / drive;

        for (int count = 0; count <= 9; ++count)
            for (size_t start = 1; start + static_cast<size_t> (count) <= samples.size(); start += 7)
            {
                SCOPED_TRACE (testing::Message() << "drive " << drive << ", " << count << " samples from " << start);
                double outMagnitudes[9], outRises[9];
                const double previous = std::abs (samples[start - 1] * drive);
                avx2ClipperKernels().stretchInputs (samples.data() + start, count, drive, previous, limits, outMagnitudes, outRises);
                double before = previous;
                for (int k = 0; k < count; ++k)
                {
                    const double now = std::abs (samples[start + static_cast<size_t> (k)] * drive);
                    const bool same = std::memcmp (&outMagnitudes[k], &now, sizeof (double)) == 0;
                    ASSERT_TRUE (same || (std::isnan (now) && std::isnan (outMagnitudes[k]))) << k;
                    ASSERT_EQ (outRises[k], plainClass (now, before)) << k << ": " << before << " to " << now;
                    before = now;
                }
            }
    }
}

// The linear gains of an active stretch: 0 dB of gain reduction, and a fade of
// 0, leave exactly the driven sample; otherwise the sample is the plain
// formula's to within a few ulp, at every stretch length.
TEST (ClipperKernels, ActiveGainsKeepUnityAndFollowThePlainFormula)
{
    if (! wideKernelsAvailable())
        GTEST_SKIP() << "no wide kernels on this processor";

    const double drive = 3.9810717055349722;
    std::mt19937 random (23);
    std::uniform_real_distribution<double> sample (-2.0, 2.0), transient (0.0, 3.0), follower (0.3, 1.0), fade (0.0, 1.0);
    for (int count = 1; count <= 9; ++count)
        for (int round = 0; round < 200; ++round)
        {
            double samples[9], driven[9], gains[9], transientDb[9], fades[9];
            for (int i = 0; i < count; ++i)
            {
                samples[i] = sample (random);
                driven[i] = samples[i] * drive;
                // Each case in turn: unity gain, no fade, both at random.
                const int kind = (round + i) % 3;
                gains[i] = kind == 0 ? 1.0 : follower (random);
                transientDb[i] = kind == 0 ? 0.0 : transient (random);
                fades[i] = kind == 1 ? 0.0 : fade (random);
            }
            avx2ClipperKernels().activeGains (samples, count, drive, gains, transientDb, fades);
            for (int i = 0; i < count; ++i)
            {
                const double gain = gains[i] * std::exp (-transientDb[i] * 0.11512925464970228420089957273422);
                const double plain = ((gain - 1.0) * fades[i] + 1.0) * driven[i];
                const double bound = 3.0 * std::numeric_limits<double>::epsilon() * std::abs (driven[i]);
                if (gains[i] == 1.0 || fades[i] == 0.0)
                    ASSERT_EQ (samples[i], driven[i]) << count << " " << i;
                else
                    ASSERT_NEAR (samples[i], plain, bound) << count << " " << i;
            }
        }
}
