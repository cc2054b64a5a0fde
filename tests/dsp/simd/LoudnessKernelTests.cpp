#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "dsp/ChannelMap.h"
#include "dsp/KWeightingFilter.h"
#include "dsp/MeteringEngine.h"
#include "dsp/simd/LoudnessKernels.h"
#include "support/WideKernelTestSupport.h"

using namespace WideKernelTestSupport;

// The K-weighting of 1 to 16 channels side by side against each filter's own
// processSample over stretches of odd lengths. The 38 Hz high-pass keeps
// states far larger than its output, so a last-bit difference of a fused
// multiply-add shows as up to about 1e-11 of a short stretch's small sum; the
// states (seen in what the filters give next) stay within 1e-12 and the whole
// signal's energy within 1e-12 of itself, which moves a loudness reading by less than 1e-11 LU.
TEST (LoudnessKernels, WideSumsEqualEachFiltersOwnForEveryChannelCount)
{
    if (! wideKernelsAvailable())
        GTEST_SKIP() << "no wide kernels on this processor";

    const auto kernels = avx2LoudnessKernels();
    for (int channels = 1; channels <= 16; ++channels)
    {
        SCOPED_TRACE (testing::Message() << channels << " channels");
        std::vector<KWeightingFilter> wide (static_cast<size_t> (channels)), plain (static_cast<size_t> (channels));
        for (auto* filters : { &wide, &plain })
            for (auto& filter : *filters)
                filter.prepare (48000.0);

        const auto input = programMaterial (channels, 6000, 1.0, 80u + static_cast<unsigned> (channels));
        std::vector<const double*> inputs (static_cast<size_t> (channels));
        std::vector<TransposedBiquad*> shelves, highPasses;
        for (auto& filter : wide)
        {
            shelves.push_back (&filter.getShelfForProcessing());
            highPasses.push_back (&filter.getHighPassForProcessing());
        }
        std::vector<double> sums (static_cast<size_t> (channels));

        std::vector<double> wideTotal (static_cast<size_t> (channels)), plainTotal (static_cast<size_t> (channels));
        int start = 0;
        for (int turn = 0; start < input.getNumSamples(); ++turn)
        {
            const int n = std::min (oddBlockLengths[turn % std::size (oddBlockLengths)], input.getNumSamples() - start);
            for (int c = 0; c < channels; ++c)
                inputs[static_cast<size_t> (c)] = input.getReadPointer (c, start);
            kernels.weightedSquares (inputs.data(), channels, n, shelves.data(), highPasses.data(), sums.data());

            for (int c = 0; c < channels; ++c)
            {
                double sum = 0.0;
                for (int i = 0; i < n; ++i)
                {
                    const double y = plain[static_cast<size_t> (c)].processSample (inputs[static_cast<size_t> (c)][i]);
                    sum += y * y;
                }
                wideTotal[static_cast<size_t> (c)] += sums[static_cast<size_t> (c)];
                plainTotal[static_cast<size_t> (c)] += sum;
                // The states the wide kernel wrote back ring on in copies of both.
                auto wideProbe = wide[static_cast<size_t> (c)];
                auto plainProbe = plain[static_cast<size_t> (c)];
                for (int i = 0; i < 2; ++i)
                    EXPECT_NEAR (wideProbe.processSample (0.0), plainProbe.processSample (0.0), 1.0e-12);
            }
            start += n;
        }
        for (int c = 0; c < channels; ++c)
            EXPECT_NEAR (wideTotal[static_cast<size_t> (c)] / plainTotal[static_cast<size_t> (c)], 1.0, 1.0e-12);
    }
}

// The metering engine on the wide kernel reads what it reads on the plain one.
TEST (LoudnessKernels, EngineReadsTheSameLoudnessOnEitherPath)
{
    if (! wideKernelsAvailable())
        GTEST_SKIP() << "no wide kernels on this processor";

    for (int channels : { 1, 2, 6, 12, 16 })
    {
        SCOPED_TRACE (testing::Message() << channels << " channels");
        const auto map = ChannelMap::fromChannelCount (channels);
        const std::vector<int> groups (static_cast<size_t> (channels), 0);
        const std::vector<double> weights (static_cast<size_t> (channels), 1.0);
        MeteringEngine wide, plain;
        wide.prepare (48000.0, map, groups, weights);
        {
            const KernelChoice::ScopedLimit plainOnly (KernelChoice::Level::plain);
            plain.prepare (48000.0, map, groups, weights);
        }
        ASSERT_TRUE (wide.usesWideLoudnessKernel());
        ASSERT_FALSE (plain.usesWideLoudnessKernel());

        const auto input = programMaterial (channels, 48000 * 4, 0.8, 90u);
        int start = 0;
        for (int turn = 0; start < input.getNumSamples(); ++turn)
        {
            const int n = std::min (8 * oddBlockLengths[turn % std::size (oddBlockLengths)] + 1, input.getNumSamples() - start);
            const juce::AudioBuffer<double> block (const_cast<double* const*> (input.getArrayOfReadPointers()), channels, start, n);
            wide.processOutputBlock (block, n);
            plain.processOutputBlock (block, n);
            wide.processInputBlock (block, n);
            plain.processInputBlock (block, n);
            start += n;
        }
        EXPECT_GT (plain.getIntegratedLoudness(), -40.0f);
        EXPECT_FLOAT_EQ (wide.getIntegratedLoudness(), plain.getIntegratedLoudness());
        EXPECT_FLOAT_EQ (wide.getLoudnessRange(), plain.getLoudnessRange());
        EXPECT_FLOAT_EQ (wide.getOutputShortTermLufs(), plain.getOutputShortTermLufs());
        EXPECT_FLOAT_EQ (wide.getInputShortTermLufs(), plain.getInputShortTermLufs());
    }
}

// Two meters measured as a pair read exactly what they read measured one
// after the other: meters of different channel counts, one a few samples or
// a whole 100 ms block ahead of the other (so that their blocks end at
// different places, or at the same), blocks of odd lengths and ones that
// cross several 100 ms blocks, and a non-finite sample that restarts a
// filter on one side only.
TEST (LoudnessKernels, PairedMetersReadExactlyAsSeparateOnes)
{
    struct Case
    {
        int channelsA, channelsB, headStart;
    };
    for (const auto& c : { Case { 2, 2, 0 }, Case { 2, 2, 3 }, Case { 2, 2, 4800 }, Case { 1, 11, 7 }, Case { 16, 16, 0 },
                           Case { 5, 2, 4797 } })
    {
        SCOPED_TRACE (testing::Message() << c.channelsA << " and " << c.channelsB << " channels, " << c.headStart << " ahead");
        const auto prepare = [] (LoudnessMeter& meter, int channels) {
            std::vector<int> list;
            for (int k = 0; k < channels; ++k)
                list.push_back (k);
            meter.prepare (48000.0, list, std::vector<double> (static_cast<size_t> (channels), 1.41), LoudnessMeter::Readings::gated);
        };
        LoudnessMeter separateA, separateB, pairedA, pairedB;
        prepare (separateA, c.channelsA);
        prepare (pairedA, c.channelsA);
        prepare (separateB, c.channelsB);
        prepare (pairedB, c.channelsB);

        auto inputA = programMaterial (c.channelsA, 48000 * 5, 0.8, 40u);
        auto inputB = programMaterial (c.channelsB, 48000 * 5 + c.headStart, 0.5, 41u);
        inputB.setSample (0, 48000 * 2 + 123, std::numeric_limits<double>::quiet_NaN());

        if (c.headStart > 0)
        {
            separateB.process (inputB, c.headStart);
            pairedB.process (inputB, c.headStart);
        }

        constexpr int lengths[] = { 1, 7, 512, 509, 4800, 13000, 333 };
        int start = 0;
        for (int turn = 0; start < inputA.getNumSamples(); ++turn)
        {
            const int n = std::min (lengths[turn % static_cast<int> (std::size (lengths))], inputA.getNumSamples() - start);
            const juce::AudioBuffer<double> blockA (inputA.getArrayOfWritePointers(), c.channelsA, start, n);
            const juce::AudioBuffer<double> blockB (inputB.getArrayOfWritePointers(), c.channelsB, start + c.headStart, n);
            separateA.process (blockA, n);
            separateB.process (blockB, n);
            LoudnessMeter::processPair (pairedA, blockA, pairedB, blockB, n);
            start += n;

            ASSERT_EQ (pairedA.getShortTermLufs(), separateA.getShortTermLufs()) << start;
            ASSERT_EQ (pairedB.getShortTermLufs(), separateB.getShortTermLufs()) << start;
            ASSERT_EQ (pairedA.getIntegratedLoudness(), separateA.getIntegratedLoudness()) << start;
            ASSERT_EQ (pairedB.getIntegratedLoudness(), separateB.getIntegratedLoudness()) << start;
            ASSERT_EQ (pairedA.getLoudnessRange(), separateA.getLoudnessRange()) << start;
            ASSERT_EQ (pairedB.getLoudnessRange(), separateB.getLoudnessRange()) << start;
        }
        EXPECT_GT (separateA.getIntegratedLoudness(), -40.0f);
        EXPECT_GT (separateB.getIntegratedLoudness(), -40.0f);
    }
}

// The metering engine's paired steps against its single ones: the snapshot
// step that measures the block's input too, and two engines' output blocks
// taken together (and one engine's two blocks, which go one after the
// other), on blocks of odd lengths.
TEST (LoudnessKernels, PairedEngineStepsReadExactlyAsSingleOnes)
{
    constexpr int channels = 6;
    const auto map = ChannelMap::fromChannelCount (channels);
    const std::vector<int> groups (static_cast<size_t> (channels), 0);
    const std::vector<double> weights (static_cast<size_t> (channels), 1.0);
    MeteringEngine single, paired, singleA, singleB, pairedA, pairedB, twice, twiceSingle;
    for (auto* engine : { &single, &paired, &singleA, &singleB, &pairedA, &pairedB, &twice, &twiceSingle })
        engine->prepare (48000.0, map, groups, weights);

    const auto input = programMaterial (channels, 48000 * 4, 0.8, 50u);
    const auto output = programMaterial (channels, 48000 * 4, 0.4, 51u);
    const ClipStatistics statistics;
    int start = 0;
    for (int turn = 0; start < input.getNumSamples(); ++turn)
    {
        const int n = std::min (8 * oddBlockLengths[turn % std::size (oddBlockLengths)] + 3, input.getNumSamples() - start);
        const juce::AudioBuffer<double> in (const_cast<double* const*> (input.getArrayOfReadPointers()), channels, start, n);
        const juce::AudioBuffer<double> out (const_cast<double* const*> (output.getArrayOfReadPointers()), channels, start, n);

        single.processInputBlock (in, n);
        const auto expected = single.updateMeterSnapshot (out, n, statistics);
        const auto actual = paired.updateMeterSnapshot (in, out, n, statistics);
        singleA.processOutputBlock (in, n);
        singleB.processOutputBlock (out, n);
        MeteringEngine::processOutputBlocks (pairedA, in, pairedB, out, n);
        twiceSingle.processOutputBlock (in, n);
        twiceSingle.processOutputBlock (out, n);
        MeteringEngine::processOutputBlocks (twice, in, twice, out, n);
        start += n;

        ASSERT_EQ (actual.integratedLufs, expected.integratedLufs) << start;
        ASSERT_EQ (actual.loudnessRange, expected.loudnessRange) << start;
        ASSERT_EQ (actual.truePeakDb, expected.truePeakDb) << start;
        ASSERT_EQ (paired.getInputShortTermLufs(), single.getInputShortTermLufs()) << start;
        ASSERT_EQ (paired.getOutputShortTermLufs(), single.getOutputShortTermLufs()) << start;
        for (const auto& [p, s] : { std::pair { &pairedA, &singleA }, std::pair { &pairedB, &singleB }, std::pair { &twice, &twiceSingle } })
        {
            ASSERT_EQ (p->getIntegratedLoudness(), s->getIntegratedLoudness()) << start;
            ASSERT_EQ (p->getLoudnessRange(), s->getLoudnessRange()) << start;
            ASSERT_EQ (p->getOutputShortTermLufs(), s->getOutputShortTermLufs()) << start;
        }
    }
    EXPECT_GT (single.getIntegratedLoudness(), -40.0f);
}
