#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

#include "dsp/DryDelayLine.h"

namespace
{
// A 6-channel block whose LFE channel (3) carries a running count from
// `first`, and whose other channels hold a marker the line must not touch.
void fill (juce::AudioBuffer<double>& buffer, int numSamples, double first)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, c == 3 ? first + i : -7.0);
}

// What the oversampler would leave on the LFE channel in between.
void overwrite (juce::AudioBuffer<double>& buffer, int channel, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        buffer.setSample (channel, i, 99.0);
}
} // namespace

TEST (DryDelayLine, DelaysTheListedChannelsAcrossBlocks)
{
    const std::vector<int> lfe { 3 };

    for (int blockSize : { 1, 512 })
    {
        DryDelayLine line;
        line.prepare (3, 1, blockSize);
        juce::AudioBuffer<double> buffer (6, blockSize);

        std::vector<double> out;
        double next = 1.0;
        for (int block = 0; block < (blockSize == 1 ? 10 : 2); ++block)
        {
            fill (buffer, blockSize, next);
            next += blockSize;
            line.capture (buffer, lfe, blockSize);
            overwrite (buffer, 3, blockSize);
            line.process (buffer, lfe, blockSize);

            for (int i = 0; i < blockSize; ++i)
            {
                out.push_back (buffer.getSample (3, i));
                EXPECT_EQ (buffer.getSample (2, i), -7.0);
            }
        }

        // Three zeros from the empty ring, then the dry count from 1.
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ (out[i], i < 3 ? 0.0 : static_cast<double> (i - 2)) << "block size " << blockSize << " sample " << i;
    }
}

TEST (DryDelayLine, ZeroDelayPassesTheDryInputThrough)
{
    DryDelayLine line;
    line.prepare (0, 1, 64);
    juce::AudioBuffer<double> buffer (6, 64);
    fill (buffer, 64, 10.0);

    line.capture (buffer, { 3 }, 64);
    overwrite (buffer, 3, 64);
    line.process (buffer, { 3 }, 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (buffer.getSample (3, i), 10.0 + i);
}

TEST (DryDelayLine, SeveralChannelsShareThePositionAndMissingChannelsAreSkipped)
{
    // Three rings; the second listed channel lies beyond the buffer and is
    // ignored. A line with one ring handles only the first listed channel.
    DryDelayLine line, single;
    line.prepare (3, 3, 4);
    single.prepare (3, 1, 4);
    juce::AudioBuffer<double> buffer (4, 4), other (4, 4);

    const std::vector<int> channels { 1, 9, 3 };
    std::vector<double> first, third;
    for (int block = 0; block < 3; ++block)
    {
        for (int i = 0; i < 4; ++i)
        {
            buffer.setSample (1, i, 100.0 + block * 4 + i);
            buffer.setSample (3, i, 200.0 + block * 4 + i);
        }
        other.makeCopyOf (buffer);

        line.capture (buffer, channels, 3); // blocks may be shorter than prepared
        line.process (buffer, channels, 3);
        single.capture (other, channels, 3);
        single.process (other, channels, 3);

        for (int i = 0; i < 3; ++i)
        {
            first.push_back (buffer.getSample (1, i));
            third.push_back (buffer.getSample (3, i) - 100.0);
            EXPECT_EQ (other.getSample (1, i), buffer.getSample (1, i));
            EXPECT_EQ (other.getSample (3, i), 200.0 + block * 4 + i);
        }
    }

    const std::vector<double> expected { 0, 0, 0, 100, 101, 102, 104, 105, 106 };
    EXPECT_EQ (first, expected);
    const std::vector<double> expectedThird { -100, -100, -100, 100, 101, 102, 104, 105, 106 };
    EXPECT_EQ (third, expectedThird);
}

TEST (DryDelayLine, BlocksLongerThanPreparedAreCutAtTheScratch)
{
    DryDelayLine line;
    line.prepare (3, 1, 8);
    juce::AudioBuffer<double> buffer (1, 32);
    for (int i = 0; i < 32; ++i)
        buffer.setSample (0, i, 1.0 + i);

    line.capture (buffer, { 0 }, 32);
    line.process (buffer, { 0 }, 32);
    EXPECT_EQ (buffer.getSample (0, 3), 1.0);
    EXPECT_EQ (buffer.getSample (0, 8), 9.0); // beyond the prepared block: untouched
}
