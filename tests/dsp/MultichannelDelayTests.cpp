#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

#include "dsp/MultichannelDelay.h"

namespace
{
constexpr int channels = 3;

// Sample i of channel c: distinct everywhere, exact in float.
double valueAt (int channel, int i) { return 1.0 + i + 1000.0 * channel; }

// Feeds 0, 1, 2, ... in blocks of the given lengths in turn; each block is
// either delayed in place or only pushed (process says which), and the
// output of every sample is collected (pushed blocks keep their input).
template <typename Sample>
std::vector<std::vector<double>> run (MultichannelDelay& delay, const std::vector<int>& blocks, int total,
                                      bool (*process) (int block))
{
    std::vector<std::vector<double>> out (channels);
    juce::AudioBuffer<Sample> buffer (channels + 1, 512);
    int done = 0;
    for (int turn = 0; done < total; ++turn)
    {
        const int n = std::min (blocks[static_cast<size_t> (turn) % blocks.size()], total - done);
        for (int c = 0; c <= channels; ++c)
            for (int i = 0; i < n; ++i)
                buffer.setSample (c, i, static_cast<Sample> (valueAt (c, done + i)));
        if (process (turn))
            delay.process (buffer, channels, n);
        else
            delay.push (buffer, channels, n);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                out[static_cast<size_t> (c)].push_back (buffer.getSample (c, i));
        if (n > 0)
        {
            EXPECT_EQ (buffer.getSample (channels, 0), static_cast<Sample> (valueAt (channels, done)))
                << "a channel beyond the count is left alone";
        }
        done += n;
    }
    return out;
}

bool always (int) { return true; }
bool everyThird (int block) { return block % 3 == 2; }
} // namespace

// Whatever the block lengths, shorter or longer than the delay, and whether
// blocks are delayed or only pushed in between, a delayed block carries the
// input of exactly `length` samples earlier (zeros before the first).
TEST (MultichannelDelay, DelaysByTheLengthAcrossAnyBlocksAndPushes)
{
    const std::vector<std::vector<int>> patterns { { 1 }, { 2, 5, 1 }, { 512 }, { 127, 3, 300, 0, 129 } };
    for (const int length : { 0, 3, 128 })
        for (const auto& blocks : patterns)
            for (const auto process : { always, everyThird })
                for (const bool asDouble : { false, true })
                {
                    SCOPED_TRACE (testing::Message() << "length " << length << ", first block " << blocks.front()
                                                     << (process == always ? ", all delayed" : ", some pushed")
                                                     << (asDouble ? ", double" : ", float"));
                    MultichannelDelay delay;
                    delay.prepare (length, channels);
                    constexpr int total = 1500;
                    const auto out = asDouble ? run<double> (delay, blocks, total, process)
                                              : run<float> (delay, blocks, total, process);

                    // Which samples were delayed: replay the block walk.
                    std::vector<bool> delayed;
                    for (int turn = 0, done = 0; done < total; ++turn)
                    {
                        const int n = std::min (blocks[static_cast<size_t> (turn) % blocks.size()], total - done);
                        delayed.insert (delayed.end(), static_cast<size_t> (n), process (turn));
                        done += n;
                    }

                    int wrong = 0;
                    for (int c = 0; c < channels; ++c)
                        for (int i = 0; i < total; ++i)
                        {
                            const auto expected = ! delayed[static_cast<size_t> (i)] ? valueAt (c, i)
                                : i < length                                         ? 0.0
                                                                                     : valueAt (c, i - length);
                            wrong += out[static_cast<size_t> (c)][static_cast<size_t> (i)] != expected ? 1 : 0;
                        }
                    EXPECT_EQ (wrong, 0);

                    // The history in order: the last `length` inputs.
                    auto& history = delay.inOrder();
                    ASSERT_EQ (history.getNumSamples(), length);
                    for (int c = 0; c < channels; ++c)
                        for (int i = 0; i < length; ++i)
                            EXPECT_EQ (history.getSample (c, i), valueAt (c, total - length + i));
                }
}

TEST (MultichannelDelay, InOrderIsACopyAndResetStartsFromSilence)
{
    MultichannelDelay delay;
    delay.prepare (4, 1);
    juce::AudioBuffer<double> buffer (1, 6);
    for (int i = 0; i < 6; ++i)
        buffer.setSample (0, i, 1.0 + i);
    delay.push (buffer, 1, 6);

    auto& copy = delay.inOrder();
    copy.clear();
    EXPECT_EQ (delay.inOrder().getSample (0, 0), 3.0);

    delay.reset();
    delay.process (buffer, 1, 6);
    const std::vector<double> expected { 0, 0, 0, 0, 1, 2 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (buffer.getSample (0, i), expected[static_cast<size_t> (i)]);
}

// The LFE dry path's use: input and output in separate places.
TEST (MultichannelDelay, OneChannelFromSeparateInputToOutput)
{
    MultichannelDelay delay;
    delay.prepare (3, 2);
    const std::vector<double> input { 1, 2, 3, 4, 5 };
    std::vector<double> output (5, -1.0);
    delay.processChannel (1, input.data(), output.data(), 2);
    delay.processChannel (1, input.data() + 2, output.data() + 2, 3);
    EXPECT_EQ (output, (std::vector<double> { 0, 0, 0, 1, 2 }));
    EXPECT_EQ (input, (std::vector<double> { 1, 2, 3, 4, 5 }));

    delay.processChannel (2, input.data(), output.data(), 5); // no such channel: nothing written
    EXPECT_EQ (output[0], 0.0);
}
