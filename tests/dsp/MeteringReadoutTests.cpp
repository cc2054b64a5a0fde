/*
 * Drives MeteringEngine with hand-made clipper statistics and short audio blocks, then compares
 * the snapshots it returns with values worked out from block lengths and time constants. The
 * fixture's audio is silent, so its input and clip readings come from ClipStatistics alone. Engine
 * state carries over from one updateMeterSnapshot call to the next, which is why the tests count
 * their calls exactly. The ballistics and decibel helpers are also checked by themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MeteringTestSignals.h"
#include "dsp/Ballistics.h"
#include "dsp/Decibels.h"
#include "dsp/MeteringEngine.h"

using namespace MeteringTestSignals;

namespace
{
// An engine at 48 kHz fed 64-sample host blocks of silence, with the clipper
// statistics each test chooses.
class ReadoutFixture : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 64;

    void SetUp() override
    {
        prepareFront (engine, sampleRate, 2);
        silence.clear();
        // The statistics count samples at 8x: 8 * 64 = 512 per channel and 1024 over both. The
        // clip percentages are fractions of these counts, so they must agree with the buffer's two
        // channels.
        stats.blockLength = 8 * blockSize;
        stats.totalSamples = 2 * 8 * blockSize;
        stats.clippedPerChannel = { 0, 0 };
    }

    // The peak travels through stats, not through the buffer. One call moves hold and decay on by
    // 64 samples.
    MeterSnapshot block (double inputPeak)
    {
        stats.inputPeak = inputPeak;
        return engine.updateMeterSnapshot (silence, blockSize, stats);
    }

    MeteringEngine engine;
    juce::AudioBuffer<double> silence { 2, blockSize };
    ClipStatistics stats;
};
} // namespace

TEST_F (ReadoutFixture, PeakIsHeld263BlocksThenDecays)
{
    // 16800 samples are 0.35 s, or 262.5 blocks. Block 263 starts with 32 samples of hold left and
    // is still held whole, hence 263 in the loop below.
    ASSERT_EQ (engine.getPeakHoldSamples(), 16800);
    const auto peakDb = static_cast<float> (Decibels::toDb (0.5));

    EXPECT_EQ (block (0.5).inputPeakDb, peakDb);
    for (int i = 1; i <= 263; ++i)
        ASSERT_EQ (block (0.0).inputPeakDb, peakDb) << "block " << i;

    // The per-sample factor of a 0.3 s time constant, applied 64 times: 0.5 falls to about
    // 0.49778, or 0.039 dB lower. The first decaying block counts in full, with nothing taken off
    // for the hold's half block.
    const auto decayed = 0.5 * std::pow (std::exp (-1.0 / (sampleRate * 0.3)), 64.0);
    EXPECT_FLOAT_EQ (block (0.0).inputPeakDb, static_cast<float> (Decibels::toDb (decayed)));
}

TEST_F (ReadoutFixture, AnEqualPeakRestartsTheHold)
{
    const auto peakDb = static_cast<float> (Decibels::toDb (0.5));
    block (0.5);
    // 200 blocks use up 12800 of the 16800 hold samples. The 4000 left would last about 62 blocks,
    // so the 263 held below prove a restart.
    for (int i = 0; i < 200; ++i)
        block (0.0);
    block (0.5); // equal, not above: the hold starts again
    for (int i = 1; i <= 263; ++i)
        ASSERT_EQ (block (0.0).inputPeakDb, peakDb) << "block " << i;
    EXPECT_LT (block (0.0).inputPeakDb, peakDb);
}

TEST_F (ReadoutFixture, LevelBelowTheCeilingLeavesClipReadoutsAtZero)
{
    stats.ceiling = std::pow (10.0, -0.2 / 20.0);
    stats.clippedSamples = 0;
    MeterSnapshot last;
    for (int i = 0; i < 500; ++i)
        last = block (0.9);
    EXPECT_EQ (last.clipDepthDb, 0.0f);
    EXPECT_EQ (last.clipActivityDb, 0.0f);
    EXPECT_EQ (last.clipPercent, 0.0f);

    // 3 dB over the ceiling.
    last = block (stats.ceiling * std::pow (10.0, 3.0 / 20.0));
    // One block reaches the full 3 dB, so the depth rises without smoothing. It follows from
    // inputPeak and ceiling, as clippedSamples is still 0.
    EXPECT_NEAR (last.clipDepthDb, 3.0f, 1e-4f);
}

TEST_F (ReadoutFixture, StereoClipSharesStayInTheFrontGroup)
{
    // 768 clipped out of 2 * 512 samples is 75 %, both overall and for the front group that holds
    // the two channels.
    stats.clippedPerChannel = { 512, 256 };
    stats.clippedSamples = 768;
    constexpr int blocks = 2000;
    MeterSnapshot last;
    for (int i = 0; i < blocks; ++i)
        last = block (1.2);

    // The shares approach their target with a 0.5 s time constant, one step per block. After 2000
    // blocks exp(-5.33) is still missing, so about 74.64 is expected instead of 75.
    const auto k = 1.0 - std::exp (-64.0 / (0.5 * sampleRate));
    const auto settled = 1.0 - std::pow (1.0 - k, blocks);
    EXPECT_NEAR (last.clipShareFront, 75.0 * settled, 1e-3);
    EXPECT_EQ (last.clipShareSurround, 0.0f);
    EXPECT_EQ (last.clipShareHeight, 0.0f);
    EXPECT_NEAR (last.clipPercent, 75.0 * settled, 1e-3);
}

TEST (MeteringReadouts, SurroundClipSharesPerGroupWithTheLfeInNone)
{
    const auto layout = juce::AudioChannelSet::create5point1();
    MeteringEngine engine;
    // Groups and weights have five entries for a six-channel layout: L R C in group 0, Ls Rs in
    // group 1, and none for the LFE.
    engine.prepare (48000.0, ChannelMap::fromChannelSet (layout), { 0, 0, 0, 1, 1 }, { 1.0, 1.0, 1.0, 1.41, 1.41 });

    juce::AudioBuffer<double> silence (layout.size(), 64);
    silence.clear();
    ClipStatistics stats;
    stats.inputPeak = 1.5;
    stats.blockLength = 512;
    stats.totalSamples = 5 * 512;
    stats.clippedPerChannel = { 512, 0, 0, 512, 256 }; // L R C Ls Rs: the clipper's main channels
    stats.clippedSamples = 512 + 512 + 256;

    MeterSnapshot last;
    constexpr int blocks = 3000;
    for (int i = 0; i < blocks; ++i)
        last = engine.updateMeterSnapshot (silence, 64, stats);

    const auto settled = 1.0 - std::pow (std::exp (-64.0 / 24000.0), blocks);
    // Each group is divided by its own channels: 512 / (3 * 512) is a third for the front, (512 +
    // 256) / (2 * 512) is 75 % for the surrounds.
    EXPECT_NEAR (last.clipShareFront, 100.0 / 3.0 * settled, 1e-3);
    EXPECT_NEAR (last.clipShareSurround, 75.0 * settled, 1e-3);
    EXPECT_EQ (last.clipShareHeight, 0.0f);
}

TEST (MeteringReadouts, LoudnessBecomesValidWithTheFourthBlock)
{
    MeteringEngine engine;
    prepareFront (engine, 48000.0, 2);
    ClipStatistics stats;
    stats.blockLength = 8 * 4800;

    int blocks = 0;
    std::vector<bool> validity;
    // Half a second in chunks of 4800 gives five blocks of 100 ms. The flag turns true once 400 ms
    // have been measured and stays true.
    generateSine (48000.0, 2, { { -20.0, 0.5 } }, 4800, [&] (const juce::AudioBuffer<double>& b, int n) {
        validity.push_back (engine.updateMeterSnapshot (b, n, stats).loudnessValid);
        ++blocks;
    });
    ASSERT_EQ (blocks, 5);
    EXPECT_EQ (validity, (std::vector<bool> { false, false, false, true, true }));
    EXPECT_TRUE (engine.readSnapshot().loudnessValid);
}

TEST (MeteringReadouts, SnapshotStartsAtTheFloorsAndResetLeavesItAlone)
{
    MeteringEngine engine;
    const auto initial = engine.readSnapshot();
    EXPECT_EQ (initial.inputPeakDb, -140.0f);
    EXPECT_EQ (initial.clipDepthDb, 0.0f);
    EXPECT_EQ (initial.signalLevelDb, -140.0f);
    EXPECT_EQ (initial.truePeakDb, -140.0f);
    EXPECT_EQ (initial.truePeakMaxDb, -140.0f);
    EXPECT_EQ (initial.integratedLufs, -100.0f);
    EXPECT_EQ (initial.loudnessRange, 0.0f);
    EXPECT_EQ (initial.lfePeakDb, -140.0f);
    EXPECT_FALSE (initial.loudnessValid);

    prepareFront (engine, 48000.0, 2);
    ClipStatistics stats;
    stats.inputPeak = 0.5;
    stats.blockLength = 512;
    juce::AudioBuffer<double> silence (2, 64);
    silence.clear();
    const auto written = engine.updateMeterSnapshot (silence, 64, stats);
    // The reset clears the running meters but not the published snapshot, which keeps its values
    // until the next update.
    engine.reset (false);
    EXPECT_EQ (engine.readSnapshot().inputPeakDb, written.inputPeakDb);

    // An empty block of statistics changes no readout.
    stats.blockLength = 0;
    stats.inputPeak = 0.9;
    // With no samples the 0.9 is ignored. The floor appears because the reset already cleared the
    // held 0.5.
    EXPECT_EQ (engine.updateMeterSnapshot (silence, 0, stats).inputPeakDb, -140.0f);
}

TEST (MeteringReadouts, TruePeakReadoutsMeasureTheOutputBlockNotTheClipper)
{
    MeteringEngine engine;
    prepareFront (engine, 48000.0, 2);

    // Samples of 0.85 around inter-sample peaks of 1.2 (+1.58 dBTP), while
    // the clipper reports a peak below its ceiling.
    juce::AudioBuffer<double> block (2, 480);
    // Four samples make one period, all at 1.2 * sin(45 degrees) = 0.85 in magnitude. 480 samples
    // are 120 whole periods, so repeating the buffer continues the sine without a jump.
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 480; ++n)
            block.setSample (c, n, 1.2 * std::sin (pi / 2.0 * n + pi / 4.0));
    ClipStatistics stats;
    stats.outputPeak = 0.97;
    stats.inputPeak = 0.97;
    stats.blockLength = 8 * 480;

    // The first block's onset overshoots; measure the steady sine.
    engine.updateMeterSnapshot (block, 480, stats);
    engine.reset (false);
    const auto snapshot = engine.updateMeterSnapshot (block, 480, stats);
    EXPECT_NEAR (snapshot.truePeakDb, 20.0 * std::log10 (1.2), 0.1);
    EXPECT_NEAR (snapshot.truePeakMaxDb, 20.0 * std::log10 (1.2), 0.1);
    EXPECT_GT (snapshot.truePeakMaxDb, 0.0f) << "the TP MAX alarm can fire";

    // Halving the output (a Trim of 6 dB) lowers the new readings by 6 dB.
    block.applyGain (0.5);
    // 600 blocks are 6 s, time for the louder reading to die away. The new peak is 0.6, about
    // -4.44 dB.
    for (int i = 0; i < 600; ++i)
        engine.updateMeterSnapshot (block, 480, stats);
    const auto trimmed = engine.updateMeterSnapshot (block, 480, stats);
    EXPECT_NEAR (trimmed.truePeakDb, 20.0 * std::log10 (0.6), 0.1);
    EXPECT_GE (trimmed.truePeakMaxDb, snapshot.truePeakMaxDb) << "the maximum never falls until a reset";
}

TEST (Ballistics, AttackMovesTowardsARisingInputThenHoldsAndReleases)
{
    BallisticsState state;
    // The attack covers 64 samples at once: 1 - 0.99^64 is about 0.474. The hold is then set to
    // its full 128 samples, not reduced by the attacking block.
    applyAttackHoldRelease (state, 1.0, 64, 0.99, 128, 0.9);
    EXPECT_NEAR (state.value, 1.0 - std::pow (0.99, 64.0), 1e-12);
    EXPECT_EQ (state.holdRemaining, 128);

    const auto held = state.value;
    // Two blocks of 64 use up the hold exactly, and the value must not move at all until the
    // third.
    applyAttackHoldRelease (state, 0.0, 64, 0.99, 128, 0.9);
    applyAttackHoldRelease (state, 0.0, 64, 0.99, 128, 0.9);
    EXPECT_EQ (state.value, held);
    EXPECT_EQ (state.holdRemaining, 0);

    applyAttackHoldRelease (state, 0.0, 64, 0.99, 128, 0.9);
    EXPECT_NEAR (state.value, held * std::pow (0.9, 64.0), 1e-15);
}

TEST (Decibels, FloorIsMinus140AtAndBelowOneTenMillionth)
{
    // 20 * log10(1e-7) is exactly the floor. Zero, negative values and NaN have no usable
    // logarithm and must land there too.
    EXPECT_EQ (Decibels::toDb (1.0e-7), -140.0);
    EXPECT_EQ (Decibels::toDb (0.0), -140.0);
    EXPECT_EQ (Decibels::toDb (-0.5), -140.0);
    EXPECT_EQ (Decibels::toDb (std::numeric_limits<double>::quiet_NaN()), -140.0);
    EXPECT_GT (Decibels::toDb (1.0001e-7), -140.0);
    EXPECT_NEAR (Decibels::toDb (0.5), -6.0206, 1e-4);
    EXPECT_EQ (Decibels::toDb (1.0), 0.0);
}
