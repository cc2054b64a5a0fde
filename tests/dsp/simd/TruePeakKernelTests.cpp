/*
 * Runs the same program material through two meters, one prepared with the supported kernels and
 * one held to the plain path, and compares the peaks they return block by block. Both meters take
 * the blocks in the same order, so whatever a meter carries from block to block comes from the
 * same samples. On a processor without wide kernels the test is skipped, since both meters would
 * then run the same code.
 */
#include <gtest/gtest.h>

#include "dsp/TruePeakMeter.h"
#include "support/WideKernelTestSupport.h"

using namespace WideKernelTestSupport;

// The interpolation with fused multiply-adds: 16 or 24 taps per phase stay
// within a few units of 1e-16 of the plain sums for signals near full scale.
TEST (TruePeakKernels, WideEqualsPlainForEveryChannelCountRateAndOddBlocks)
{
    if (! wideKernelsAvailable())
        GTEST_SKIP() << "no wide kernels on this processor";

    constexpr double bound = 1.0e-14;
    for (double rate : { 48000.0, 96000.0 })
        for (int channels = 1; channels <= 16; ++channels)
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, " << channels << " channels");
            TruePeakMeter wide, plain;
            wide.prepare (rate, channels);
            {
                // The limit surrounds prepare() alone. The level checks below run after it has
                // ended, so they show that a meter keeps the kernel chosen when it was prepared.
                const KernelChoice::ScopedLimit plainOnly (KernelChoice::Level::plain);
                plain.prepare (rate, channels);
            }
            ASSERT_EQ (wide.getKernelLevel(), KernelChoice::supported());
            ASSERT_EQ (plain.getKernelLevel(), KernelChoice::Level::plain);

            const auto input = programMaterial (channels, 3000, 1.1, 40u + static_cast<unsigned> (channels));
            double worst = 0.0, loudest = 0.0;
            int start = 0;
            for (int turn = 0; start < input.getNumSamples(); ++turn)
            {
                const int n = std::min (oddBlockLengths[turn % std::size (oddBlockLengths)], input.getNumSamples() - start);
                // Refers to the input's own samples from start onwards, without copying.
                const juce::AudioBuffer<double> block (const_cast<double* const*> (input.getArrayOfReadPointers()), channels, start, n);
                const double a = wide.process (block, n);
                const double b = plain.process (block, n);
                worst = std::max (worst, std::abs (a - b));
                loudest = std::max (loudest, b);
                start += n;
            }
            EXPECT_LE (worst, bound);
            // Two silent meters would agree as well, so the plain peak has to show real signal.
            EXPECT_GT (loudest, 0.5);
        }
}
