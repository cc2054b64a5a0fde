#include <gtest/gtest.h>

#include "support/WideKernelTestSupport.h"
#include "dsp/Oversampler.h"

using namespace WideKernelTestSupport;

namespace
{
// Fused multiply-adds round once per tap instead of twice; over the 33 to 65
// taps of a stage that stays within a few units of 1e-16 for signals near
// full scale. The bound leaves a wide margin above what is measured.
constexpr double stageBound = 1.0e-14;
} // namespace

TEST (KernelChoice, LimitSelectsThePlainPathAndRestoresTheChoice)
{
    const auto supported = KernelChoice::supported();
    EXPECT_EQ (KernelChoice::active(), supported);
    {
        const KernelChoice::ScopedLimit plainOnly (KernelChoice::Level::plain);
        EXPECT_EQ (KernelChoice::active(), KernelChoice::Level::plain);

        Oversampler oversampler;
        oversampler.prepare (48000.0, 64, 2);
        for (int stage = 1; stage <= 3; ++stage)
            EXPECT_EQ (oversampler.getStage (stage).getKernelLevel(), KernelChoice::Level::plain);
    }
    EXPECT_EQ (KernelChoice::active(), supported);

    Oversampler oversampler;
    oversampler.prepare (48000.0, 64, 2);
    EXPECT_EQ (oversampler.getStage (1).getKernelLevel(), supported);
    EXPECT_STREQ (KernelChoice::name (KernelChoice::Level::plain), "plain");
}

// Up and down through all three stages, every channel count a layout can
// have, host blocks of odd lengths in turn; the 8x signal is bent between the
// passes as the clipper would, so the down path sees more than the up path's
// own output.
TEST (OversamplingKernels, WideEqualsPlainForEveryChannelCountAndOddBlocks)
{
    if (! wideKernelsAvailable())
        GTEST_SKIP() << "no wide kernels on this processor";

    constexpr int maxBlock = 511;
    for (int channels = 1; channels <= 16; ++channels)
    {
        SCOPED_TRACE (testing::Message() << channels << " channels");
        Oversampler wide, plain;
        wide.prepare (48000.0, maxBlock, channels);
        {
            const KernelChoice::ScopedLimit plainOnly (KernelChoice::Level::plain);
            plain.prepare (48000.0, maxBlock, channels);
        }
        ASSERT_EQ (wide.getStage (2).getKernelLevel(), KernelChoice::supported());

        const auto input = programMaterial (channels, 2600, 1.2, static_cast<unsigned> (channels));
        juce::AudioBuffer<double> wideBlock (channels, maxBlock), plainBlock (channels, maxBlock);
        double worstUp = 0.0, worstDown = 0.0;
        int start = 0;
        for (int turn = 0; start < input.getNumSamples(); ++turn)
        {
            const int n = std::min (oddBlockLengths[turn % std::size (oddBlockLengths)], input.getNumSamples() - start);
            for (int c = 0; c < channels; ++c)
            {
                wideBlock.copyFrom (c, 0, input, c, start, n);
                plainBlock.copyFrom (c, 0, input, c, start, n);
            }

            EXPECT_EQ (wide.processUp (wideBlock, n), 8 * n);
            plain.processUp (plainBlock, n);
            for (int c = 0; c < channels; ++c)
            {
                auto* high = wide.getOversampledBuffer().getWritePointer (c);
                auto* reference = plain.getOversampledBuffer().getWritePointer (c);
                worstUp = std::max (worstUp, largestDifference (high, reference, 8 * n));
                for (int i = 0; i < 8 * n; ++i)
                    high[i] = reference[i] = std::tanh (2.0 * reference[i]);
            }

            wide.processDown (wideBlock, n);
            plain.processDown (plainBlock, n);
            for (int c = 0; c < channels; ++c)
                worstDown = std::max (worstDown, largestDifference (wideBlock.getReadPointer (c), plainBlock.getReadPointer (c), n));
            start += n;
        }
        EXPECT_LE (worstUp, stageBound);
        EXPECT_LE (worstDown, stageBound);
        EXPECT_GT (worstUp, 0.0) << "the wide path did not run";
    }
}
