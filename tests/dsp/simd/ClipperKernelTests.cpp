#include <gtest/gtest.h>

#include <cmath>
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
    for (double x : { 0.0, -0.0, 1.0e-300, 0.34657359027997264, -0.34657359027997264, 40.0, 700.0, -700.0 })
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
}

// The engine with the wide kernels (the idle-stretch scan of every flavour,
// MODERN's curve stage) against its plain loops: program material of every
// channel count, odd block lengths, each flavour at drive 0, 9 and 18 dB. The
// scan is exact; the curve adds at most a few units of 1e-16 per sample (the
// exponential's ulps through tanh, scaled by the curve's width of 0.045).
TEST (ClipperKernels, WideEqualsPlainForEveryFlavourChannelCountDriveAndOddBlocks)
{
    if (! wideKernelsAvailable())
        GTEST_SKIP() << "no wide kernels on this processor";

    constexpr double bound = 1.0e-14;
    // The longest turn: 8 x 511 samples, and one more on odd turns.
    constexpr int maxBlock = 8 * 511 + 1;
    for (int flavour = 0; flavour < 3; ++flavour)
    {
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
                    EXPECT_EQ (wide.statistics.inputPeak, plain.statistics.inputPeak);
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
