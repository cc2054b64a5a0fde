/*
 * Checks the two helpers that deal with NaN and infinity in audio: the scan that reports them and
 * the copy that turns them into zeros. Both are tried at the limits of their channel and sample
 * counts, since they must neither read nor write past what the caller names. Finite extremes have
 * to pass through both unharmed.
 */
#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>

#include "dsp/NonFiniteSamples.h"

namespace
{
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double largest = std::numeric_limits<double>::max();
// The smallest and largest finite magnitudes must count as ordinary samples. A check that squared
// them, for example, would overflow on the largest and report it wrongly.
constexpr double tiniest = std::numeric_limits<double>::denorm_min();
} // namespace

TEST (NonFiniteSamples, FindsNaNAndInfinityAnywhereButNeverInFiniteExtremes)
{
    struct Case
    {
        double sample;
        bool nonFinite;
    };
    for (const auto& c : { Case { 0.0, false }, Case { -0.0, false }, Case { largest, false }, Case { -largest, false },
                           Case { tiniest, false }, Case { notANumber, true }, Case { infinity, true }, Case { -infinity, true } })
        // Lengths with and without a tail after the scan's groups of samples.
        for (const int length : { 64, 67 })
            for (const int position : { 0, 17, length - 1 })
            {
                juce::AudioBuffer<double> buffer (3, length);
                buffer.clear();
                // The sample sits in the last channel, so asking about two channels must miss it
                // and asking about three must find it. Position 66 of 67 lies in the tail.
                buffer.setSample (2, position, c.sample);
                EXPECT_EQ (NonFiniteSamples::anyIn (buffer.getReadPointer (2), length), c.nonFinite) << c.sample;
                EXPECT_EQ (NonFiniteSamples::anyIn (buffer, 3, length), c.nonFinite) << c.sample;
                EXPECT_FALSE (NonFiniteSamples::anyIn (buffer, 2, length)) << "only the channels asked about count";
                // Using the position as the length ends the scan just before the sample. At
                // position 0 this is also the empty scan, which finds nothing.
                EXPECT_EQ (NonFiniteSamples::anyIn (buffer, 3, position), false) << "nor samples past the length";
            }
}

TEST (NonFiniteSamples, ReplacedSamplesBecomeSilenceAndTheRestStaysExact)
{
    const double samples[] = { 0.25, notANumber, -largest, infinity, tiniest, -infinity, -0.5 };
    const double expected[] = { 0.25, 0.0, -largest, 0.0, tiniest, 0.0, -0.5 };
    constexpr int length = 7;

    juce::AudioBuffer<double> source (2, length), copy (2, length);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            source.setSample (channel, i, samples[i]);
    copy.clear();

    NonFiniteSamples::replaceWithSilence (source, copy, 1, length);
    for (int i = 0; i < length; ++i)
    {
        // NaN equals nothing, itself included, so one left in the copy would fail this comparison.
        EXPECT_EQ (copy.getSample (0, i), expected[i]) << i;
        EXPECT_EQ (copy.getSample (1, i), 0.0) << "a channel past the count is not written";
    }

    NonFiniteSamples::replaceWithSilence (source, source, 2, length); // in place
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            EXPECT_EQ (source.getSample (channel, i), expected[i]) << channel << " " << i;
}
