/*
 * Checks loudness matching in MeteringEngine: a captured input/output difference becomes an
 * attenuation for either the processed or the bypass path. The tests first measure both sides,
 * then call matchParameterChanged (1.0f) to capture, and read the gains or apply them to a buffer.
 * The order matters, since a capture without a measurement on both sides fails, returns 0 and
 * raises the cancelled flag. Reset, re-prepare and switching off are tested for what they clear
 * and what they keep.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MeteringTestSignals.h"
#include "dsp/MeteringEngine.h"

using namespace MeteringTestSignals;

namespace
{
// 3 s of a steady stereo sine at each side, so the two 3-second values differ
// by exactly inputDb - outputDb.
void measure (MeteringEngine& engine, double inputDb, double outputDb)
{
    // Three seconds are 30 blocks of 100 ms, enough to replace the whole short-term window, so
    // measure can be called repeatedly on one engine without earlier levels showing through.
    feedInput (engine, 48000.0, 2, { { inputDb, 3.0 } });
    feedOutput (engine, 48000.0, 2, { { outputDb, 3.0 } });
}

// GoogleTest builds a new fixture for each test, so no match state or measurement passes from one
// to the next.
class MatchFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prepareFront (engine, 48000.0, 2);
        engine.takeMatchCancelled(); // every prepare cancels; start from a clear flag
    }

    MeteringEngine engine;
};

// Converts decibels to a linear factor; -9.0841 dB gives about 0.351.
float gainFactor (float db) { return std::pow (10.0f, db * 0.05f); }
} // namespace

// Only the louder path is turned down, and neither is ever boosted. The expected figures follow 18
// * tanh (d / 18) for a difference of d dB: 3 gives 2.9725, 10 gives 9.0841 and 18 gives 13.708.
// Small differences are thus matched almost fully and large ones level off.
TEST_F (MatchFixture, CaptureTurnsTheDifferenceIntoSoftLimitedAttenuations)
{
    struct Case
    {
        double inputDb, outputDb;
        // Zero or negative: processedDb applies when the output is louder, bypassDb when the input
        // is.
        float processedDb, bypassDb;
    };
    for (const auto& c : { Case { -20.0, -17.0, -2.9725f, 0.0f }, Case { -10.0, -20.0, 0.0f, -9.0841f },
                           Case { -5.0, -23.0, 0.0f, -13.708f }, Case { -20.0, -20.0, 0.0f, 0.0f } })
    {
        measure (engine, c.inputDb, c.outputDb);
        EXPECT_NEAR (engine.getLoudnessDifference(), c.inputDb - c.outputDb, 5e-3);
        // Match is not switched off between the cases, so a call with 1.0f while already engaged
        // has to capture the new difference.
        EXPECT_EQ (engine.matchParameterChanged (1.0f), 1.0f);
        EXPECT_TRUE (engine.isMatchEngaged());
        EXPECT_NEAR (engine.getProcessedMatchGainDb(), c.processedDb, 5e-3) << c.inputDb << " " << c.outputDb;
        EXPECT_NEAR (engine.getBypassMatchGainDb(), c.bypassDb, 5e-3) << c.inputDb << " " << c.outputDb;
        EXPECT_NEAR (engine.getCapturedDifferenceDb(), engine.getLoudnessDifference(), 1e-6);
        // Drift is how far the current difference has moved since the capture, so it is zero right
        // after one.
        EXPECT_NEAR (engine.getMatchDrift(), 0.0f, 1e-5);
        EXPECT_FALSE (engine.isMatchCancelled());
    }

    // No difference reaches 18 dB of compensation.
    measure (engine, 0.0, -60.0);
    // A 60 dB difference comes to about 17.95 dB on the same curve.
    engine.matchParameterChanged (1.0f);
    EXPECT_GT (engine.getBypassMatchGainDb(), -18.0f);
}

TEST_F (MatchFixture, GainIsAppliedToEveryChannelOfTheChosenPath)
{
    measure (engine, -10.0, -20.0);
    ASSERT_EQ (engine.matchParameterChanged (1.0f), 1.0f);

    // Six channels although the engine was prepared for two: the channel count passed to
    // applyMatchGain decides how many are scaled.
    juce::AudioBuffer<double> buffer (6, 32);
    for (int c = 0; c < 6; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5, 32);

    engine.applyMatchGain (buffer, 32, 6, false); // processed path: 0 dB, untouched
    EXPECT_EQ (buffer.getSample (0, 0), 0.5);

    engine.applyMatchGain (buffer, 32, 6, true);
    // Reads the last sample of each channel, so a gain that stops early in the block would show:
    // 0.5 * 0.351 is about 0.176.
    for (int c = 0; c < 6; ++c)
        EXPECT_NEAR (buffer.getSample (c, 31), 0.5 * static_cast<double> (gainFactor (engine.getBypassMatchGainDb())), 1e-7) << c;

    // Off: both gains and the captured difference are gone, nothing is multiplied.
    EXPECT_EQ (engine.matchParameterChanged (0.0f), 0.0f);
    EXPECT_EQ (engine.getBypassMatchGainDb(), 0.0f);
    EXPECT_EQ (engine.getCapturedDifferenceDb(), 0.0f);
    // With the captured difference back at 0, the drift is the whole current difference.
    EXPECT_FLOAT_EQ (engine.getMatchDrift(), engine.getLoudnessDifference());
    const auto before = buffer.getSample (2, 5);
    engine.applyMatchGain (buffer, 32, 6, true);
    EXPECT_EQ (buffer.getSample (2, 5), before);
}

TEST_F (MatchFixture, CaptureRightAfterAResetFailsAndCancels)
{
    measure (engine, -10.0, -20.0);
    ASSERT_EQ (engine.matchParameterChanged (1.0f), 1.0f);
    const auto captured = engine.getCapturedDifferenceDb();
    // Switching off zeroes the captured difference, so the next two lines measure and capture it
    // again to have a value in place before the reset.
    engine.matchParameterChanged (0.0f);
    measure (engine, -10.0, -20.0);
    engine.matchParameterChanged (1.0f);

    engine.reset (false);
    // NaN keeps "not measured" apart from 0, which would mean that both sides are equally loud.
    EXPECT_TRUE (std::isnan (engine.getLoudnessDifference()));
    EXPECT_TRUE (std::isnan (engine.getMatchDrift()));

    // The return value is the state match ended up in, so 0 tells the caller that the request was
    // refused.
    EXPECT_EQ (engine.matchParameterChanged (1.0f), 0.0f);
    EXPECT_FALSE (engine.isMatchEngaged());
    EXPECT_EQ (engine.getProcessedMatchGainDb(), 0.0f);
    EXPECT_EQ (engine.getBypassMatchGainDb(), 0.0f);
    EXPECT_EQ (engine.getCapturedDifferenceDb(), captured) << "a failed capture keeps the last difference";
    EXPECT_TRUE (engine.takeMatchCancelled());
    EXPECT_FALSE (engine.takeMatchCancelled()) << "taking the flag clears it";
}

TEST_F (MatchFixture, OneSideWithoutMeasurementNeverReachesAGain)
{
    // Input measured, output silent: the difference is not a number.
    feedInput (engine, 48000.0, 2, { { -20.0, 3.0 } });
    // The silent output reads as the -100 floor. Subtracting that would suggest an 80 dB
    // difference, so the result has to be NaN and must not reach the gains.
    feedOutput (engine, 48000.0, 2, { { -140.0, 3.0 } });
    EXPECT_TRUE (std::isnan (engine.getLoudnessDifference()));
    EXPECT_EQ (engine.matchParameterChanged (1.0f), 0.0f);
    EXPECT_TRUE (std::isfinite (engine.getProcessedMatchGainDb()));
    EXPECT_EQ (engine.getProcessedMatchGainDb(), 0.0f);
    EXPECT_EQ (engine.getBypassMatchGainDb(), 0.0f);
    EXPECT_TRUE (engine.isMatchCancelled());
}

TEST_F (MatchFixture, PrepareCancelsMatchAndLeavesTheSoundUnattenuated)
{
    measure (engine, -20.0, -14.0);
    ASSERT_EQ (engine.matchParameterChanged (1.0f), 1.0f);
    // Confirms that an attenuation is in force (about -5.8 dB for a 6 dB difference); without it
    // the zero checks after prepare would prove nothing.
    ASSERT_LT (engine.getProcessedMatchGainDb(), -1.0f);

    prepareFront (engine, 44100.0, 2);
    EXPECT_TRUE (engine.isMatchCancelled());
    EXPECT_EQ (engine.getProcessedMatchGainDb(), 0.0f);
    // Unlike a failed capture, which keeps the last difference, prepare clears it.
    EXPECT_EQ (engine.getCapturedDifferenceDb(), 0.0f);

    juce::AudioBuffer<double> buffer (2, 16);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.25, 16);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 0.25, 16);
    // Uses the processed path, the one that was attenuated before prepare, so a leftover gain
    // would change the samples.
    engine.applyMatchGain (buffer, 16, 2, false);
    EXPECT_EQ (buffer.getSample (1, 15), 0.25);
}
