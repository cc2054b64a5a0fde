/*
 * Checks the last two level steps on plain numbers: a clamp to the ceiling and a trim that lowers
 * the level. Both must leave alone whatever lies beyond the given count.
 */
#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <limits>

#include "dsp/OutputLevel.h"

TEST (OutputLevel, ClampKeepsEverySampleWithinTheCeilingNaNIncluded)
{
    constexpr double ceiling = 0.97724;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        double in, out;
    };
    // NaN fails every ordered comparison, so a clamp's result for it depends on the order of its
    // operands. Here it must become the positive ceiling.
    for (const auto& c : { Case { 0.5, 0.5 }, Case { -0.5, -0.5 }, Case { ceiling, ceiling }, Case { -ceiling, -ceiling },
                           Case { 1.2, ceiling }, Case { -1.2, -ceiling }, Case { infinity, ceiling },
                           Case { -infinity, -ceiling }, Case { std::numeric_limits<double>::quiet_NaN(), ceiling } })
    {
        double samples[] = { c.in, 0.125 };
        OutputLevel::clampToCeiling (samples, 1, ceiling);
        EXPECT_EQ (samples[0], c.out) << c.in;
        EXPECT_EQ (samples[1], 0.125) << "nothing past the length";
    }
}

TEST (OutputLevel, TrimAttenuatesTheGivenChannelsByTheFloatGain)
{
    struct Case
    {
        float trimDb;
        double gain;
    };
    // A positive trim lowers the level by 10^(-dB / 20): 6 dB gives about 0.501 and 30 dB about
    // 0.0316. Both zeros must give exactly unity gain.
    for (const auto& c : { Case { 0.0f, 1.0 }, Case { -0.0f, 1.0 }, Case { 6.0f, static_cast<double> (std::pow (10.0f, -0.3f)) },
                           Case { 30.0f, static_cast<double> (std::pow (10.0f, -1.5f)) } })
    {
        juce::AudioBuffer<double> buffer (3, 16);
        for (int channel = 0; channel < 3; ++channel)
            for (int i = 0; i < 16; ++i)
                buffer.setSample (channel, i, 0.9 - 0.11 * i);

        OutputLevel::applyTrim (buffer, 2, 16, c.trimDb);
        for (int i = 0; i < 16; ++i)
        {
            const double original = 0.9 - 0.11 * i;
            // The gain is computed in float, so the tolerance allows for float rounding.
            EXPECT_NEAR (buffer.getSample (0, i), original * c.gain, 1.0e-7) << c.trimDb;
            EXPECT_NEAR (buffer.getSample (1, i), original * c.gain, 1.0e-7) << c.trimDb;
            EXPECT_EQ (buffer.getSample (2, i), original) << "a channel past the count keeps its level";
        }
    }
}
