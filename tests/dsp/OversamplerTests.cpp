/*
 * Compares the 8x oversampler with a slow, literal version of the same three filter stages and
 * with properties such as gain, delay and channel separation. A signal goes up through processUp,
 * waits in the oversampled buffer, where a caller may change it, and comes back through
 * processDown into the block it came from. Both directions keep histories between calls, so each
 * processUp is followed by a processDown of the same length and results must not depend on how the
 * signal was cut into blocks.
 */
#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "dsp/Oversampler.h"

namespace
{
constexpr double hostRate = 48000.0;

struct Table
{
    const double* taps;
    int count;
};

// In order of the way up: stage 1 goes from 1x to 2x, stage 2 to 4x and stage 3 to 8x. Each count
// must match its array, because PlainStage copies that many taps.
const Table tables[] = {
    { Oversampler::stage1Taps, 65 },
    { Oversampler::stage2Taps, 49 },
    { Oversampler::stage3Taps, 33 },
};

// The filters exactly as written out: shift-register histories, newest
// sample first, one output at a time.
struct PlainStage
{
    std::vector<double> c, up, down;

    explicit PlainStage (const Table& t)
        : c (t.taps, t.taps + t.count), up (c.size(), 0.0), down (c.size(), 0.0) {}

    // Shifts from the old end towards the new one. Going the other way would smear one sample over
    // the whole history.
    static void push (std::vector<double>& h, double x)
    {
        for (size_t k = h.size() - 1; k > 0; --k)
            h[k] = h[k - 1];
        h[0] = x;
    }

    // Two outputs per input, as if a zero followed each input sample. The even taps then meet the
    // real samples for the first output and the odd taps for the second, 33 and 32 taps for a
    // table of 65. Each phase sums to about a half, so the factor 2 restores the level.
    std::vector<double> upsample (const std::vector<double>& in)
    {
        std::vector<double> out;
        const size_t n = c.size();
        for (double x : in)
        {
            push (up, x);
            double even = 0.0, odd = 0.0;
            for (size_t j = 0; j <= (n - 1) / 2; ++j)
                even += c[2 * j] * up[j];
            for (size_t j = 0; j <= (n - 3) / 2; ++j)
                odd += c[2 * j + 1] * up[j];
            out.push_back (2.0 * even);
            out.push_back (2.0 * odd);
        }
        return out;
    }

    // Both samples of a pair enter the history before the one output is summed, so the second of
    // the pair meets tap 0. Summing between the two pushes would shift the result by one high-rate
    // sample.
    std::vector<double> downsample (const std::vector<double>& in)
    {
        std::vector<double> out;
        for (size_t i = 0; i < in.size() / 2; ++i)
        {
            push (down, in[2 * i]);
            push (down, in[2 * i + 1]);
            double sum = 0.0;
            for (size_t k = 0; k < c.size(); ++k)
                sum += c[k] * down[k];
            out.push_back (sum);
        }
        return out;
    }
};

// The way down runs the stages in reverse, from 8x back to 1x. Each stage has separate histories
// for up and down, so the two directions do not disturb each other.
struct PlainOversampler
{
    PlainStage s1 { tables[0] }, s2 { tables[1] }, s3 { tables[2] };

    std::vector<double> up (const std::vector<double>& in) { return s3.upsample (s2.upsample (s1.upsample (in))); }
    std::vector<double> down (const std::vector<double>& in) { return s1.downsample (s2.downsample (s3.downsample (in))); }
};

// Runs one channel through the full up-and-down pass in blocks of blockSize.
std::vector<double> roundTrip (Oversampler& oversampler, const std::vector<double>& input, int blockSize)
{
    juce::AudioBuffer<double> block (1, blockSize);
    std::vector<double> output;
    for (size_t start = 0; start < input.size(); start += static_cast<size_t> (blockSize))
    {
        const int n = static_cast<int> (std::min (input.size() - start, static_cast<size_t> (blockSize)));
        std::copy (input.begin() + static_cast<long> (start), input.begin() + static_cast<long> (start) + n, block.getWritePointer (0));
        oversampler.processUp (block, n);
        oversampler.processDown (block, n);
        output.insert (output.end(), block.getReadPointer (0), block.getReadPointer (0) + n);
    }
    return output;
}

// A fixed seed gives the same signal on each call, so runs can be compared sample by sample.
std::vector<double> noise (size_t length, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    std::vector<double> signal (length);
    for (auto& s : signal)
        s = uniform (random);
    return signal;
}
} // namespace

TEST (Oversampler, TablesSumToOneAndPhasesSplitTheGain)
{
    for (const auto& table : tables)
    {
        double even = 0.0, odd = 0.0;
        for (int k = 0; k < table.count; ++k)
            (k % 2 == 0 ? even : odd) += table.taps[k];
        EXPECT_NEAR (even + odd, 1.0, 1.0e-9) << table.count << " taps";
        EXPECT_NEAR (even, 0.5, 0.005) << table.count << " taps";
    }

    // Stage 1's even and odd phases, which set the alternation inside the 8x buffer.
    double even1 = 0.0;
    for (int k = 0; k < 65; k += 2)
        even1 += Oversampler::stage1Taps[k];
    // After the factor 2 a constant 1 leaves stage 1 as 1.00408 and 0.99592 in turn.
    EXPECT_NEAR (even1, 0.50204, 5.0e-6);
    EXPECT_NEAR (1.0 - even1, 0.49796, 5.0e-6);

    Oversampler oversampler;
    EXPECT_EQ (oversampler.getStage (1).getTapCount(), 65);
    EXPECT_EQ (oversampler.getStage (2).getTapCount(), 49);
    EXPECT_EQ (oversampler.getStage (3).getTapCount(), 33);
}

TEST (Oversampler, PrepareSizesEverythingAndLatencyIsThree)
{
    Oversampler oversampler;
    // The latency is known before prepare and does not depend on the rate, while the oversampled
    // rate is 0 until then.
    EXPECT_EQ (oversampler.getLatencySamples(), 3);
    EXPECT_EQ (oversampler.getOversampledRate(), 0.0);

    oversampler.prepare (44100.0, 256, 3);
    EXPECT_EQ (oversampler.getLatencySamples(), 3);
    EXPECT_EQ (oversampler.getOversampledRate(), 352800.0);
    EXPECT_EQ (oversampler.getNumChannels(), 3);
    EXPECT_EQ (oversampler.getOversampledBuffer().getNumChannels(), 3);
    EXPECT_EQ (oversampler.getOversampledBuffer().getNumSamples(), 8 * 256);
}

TEST (Oversampler, ImpulseComesBackThreeSamplesLate)
{
    for (int blockSize : { 1, 7, 64, 512 })
    {
        Oversampler oversampler;
        oversampler.prepare (hostRate, blockSize, 1);

        std::vector<double> input (256, 0.0);
        input[20] = 1.0;
        const auto output = roundTrip (oversampler, input, blockSize);

        const auto peak = std::max_element (output.begin(), output.end(),
                                            [] (double a, double b) { return std::abs (a) < std::abs (b); });
        // Sample 20 must return at 23. Symmetric taps could not do this: 65 of them delay by 32
        // samples at 2x in each direction, 32 host samples for stage 1 alone. New tables therefore
        // have to keep this short delay.
        EXPECT_EQ (peak - output.begin(), 20 + oversampler.getLatencySamples()) << "block " << blockSize;
    }
}

TEST (Oversampler, ConstantPassesAndAlternatesSlightlyAt8x)
{
    Oversampler oversampler;
    oversampler.prepare (hostRate, 128, 1);

    juce::AudioBuffer<double> block (1, 128);
    for (int pass = 0; pass < 2; ++pass)
    {
        // Filled anew in each pass because processDown overwrites the block with its output.
        std::fill (block.getWritePointer (0), block.getWritePointer (0) + 128, 1.0);
        EXPECT_EQ (oversampler.processUp (block, 128), 1024);

        if (pass == 1)
        {
            // Histories full: the 8x samples alternate around 1 by a few tenths of a percent.
            const double* up = oversampler.getOversampledBuffer().getReadPointer (0);
            const auto [low, high] = std::minmax_element (up, up + 1024);
            EXPECT_LT (*low, 1.0);
            EXPECT_GT (*high, 1.0);
            EXPECT_NEAR (*low, 1.0, 0.005);
            EXPECT_NEAR (*high, 1.0, 0.005);
        }

        oversampler.processDown (block, 128);
        // The first pass starts from empty histories, so its first 64 samples are left out while
        // the filters fill. The second pass has to be right from sample 0, and the way down must
        // remove the alternation.
        for (int i = pass == 0 ? 64 : 0; i < 128; ++i)
            EXPECT_NEAR (block.getSample (0, i), 1.0, 1.0e-5) << "pass " << pass << " sample " << i;
    }
}

// The block-wise filters sum every output in the same tap order as the plain
// shift-register form, so both agree to rounding whatever the block sizes.
TEST (Oversampler, MatchesPlainFiltersOverRandomBlockSizes)
{
    constexpr int maxBlock = 700;
    constexpr int channels = 2;
    Oversampler oversampler;
    oversampler.prepare (hostRate, maxBlock, channels);
    PlainOversampler plain[channels];

    std::mt19937 random (7);
    std::uniform_int_distribution<int> sizes (0, maxBlock);
    const auto signal = noise (40000, 3);
    juce::AudioBuffer<double> block (channels, maxBlock);

    double worstUp = 0.0, worstDown = 0.0;
    // There is no step in the loop header: start moves by the random n at the end. A drawn 0 sends
    // an empty block through both versions and must change nothing.
    for (size_t start = 0; start < signal.size();)
    {
        const int n = static_cast<int> (std::min<size_t> (static_cast<size_t> (sizes (random)), signal.size() - start));
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                block.setSample (c, i, signal[start + static_cast<size_t> (i)] * (c == 0 ? 1.0 : -0.5));

        oversampler.processUp (block, n);
        std::vector<double> down[channels];
        for (int c = 0; c < channels; ++c)
        {
            std::vector<double> in (block.getReadPointer (c), block.getReadPointer (c) + n);
            const auto up = plain[c].up (in);
            double* high = oversampler.getOversampledBuffer().getWritePointer (c);
            for (size_t i = 0; i < up.size(); ++i)
                worstUp = std::max (worstUp, std::abs (high[i] - up[i]));

            // Something other than the plain upsampled signal goes down, as the clipper would leave it.
            for (int i = 0; i < 8 * n; ++i)
                high[i] = std::tanh (3.0 * high[i]);
            // The plain filters get their copy after the tanh and before processDown, so both
            // versions filter the same altered signal.
            down[c] = plain[c].down (std::vector<double> (high, high + 8 * n));
        }

        oversampler.processDown (block, n);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                worstDown = std::max (worstDown, std::abs (block.getSample (c, i) - down[c][static_cast<size_t> (i)]));
        start += static_cast<size_t> (n);
    }
    EXPECT_LE (worstUp, 1.0e-12);
    EXPECT_LE (worstDown, 1.0e-12);
}

TEST (Oversampler, ZeroSamplesLeaveHistoriesAndResetStartsFromSilence)
{
    const auto signal = noise (300, 11);

    Oversampler fresh, interrupted, recycled;
    for (auto* o : { &fresh, &interrupted, &recycled })
        o->prepare (hostRate, 128, 1);

    // Noise first, then reset: the next output is that of a fresh oversampler.
    roundTrip (recycled, noise (500, 5), 128);
    recycled.reset();
    // 1024 is 8 * 128, the whole prepared buffer: reset clears the waiting high-rate samples as
    // well as the histories.
    EXPECT_EQ (recycled.getOversampledBuffer().getMagnitude (0, 0, 1024), 0.0);

    const auto expected = roundTrip (fresh, signal, 100);

    juce::AudioBuffer<double> block (1, 128);
    std::vector<double> got;
    for (size_t start = 0; start < signal.size(); start += 100)
    {
        std::copy (signal.begin() + static_cast<long> (start), signal.begin() + static_cast<long> (start) + 100, block.getWritePointer (0));
        EXPECT_EQ (interrupted.processUp (block, 0), 0);
        interrupted.processDown (block, 0);
        interrupted.processUp (block, 100);
        // An empty processDown between a real up and its down must leave the waiting 8x samples
        // alone.
        interrupted.processDown (block, 0);
        interrupted.processDown (block, 100);
        got.insert (got.end(), block.getReadPointer (0), block.getReadPointer (0) + 100);
    }
    // Exact equality is possible because all three instances use the same blocks of 100, so the
    // same sums are formed in the same order.
    EXPECT_EQ (got, expected);
    EXPECT_EQ (roundTrip (recycled, signal, 100), expected);
}

TEST (Oversampler, LongerBlockThanPreparedIsCutAtTheBuffers)
{
    Oversampler oversampler;
    oversampler.prepare (hostRate, 16, 1);
    juce::AudioBuffer<double> block (1, 64);
    block.clear();
    block.setSample (0, 40, 1.0);

    // Only the 16 prepared samples are processed, and the returned 128 tells the caller how many
    // 8x samples are valid. The impulse at 40 never enters the filters.
    EXPECT_EQ (oversampler.processUp (block, 64), 8 * 16);
    oversampler.processDown (block, 64);
    EXPECT_EQ (block.getSample (0, 40), 1.0); // beyond the prepared block: untouched
}

TEST (Oversampler, ChannelsAreIndependent)
{
    Oversampler oversampler;
    oversampler.prepare (hostRate, 64, 3);
    juce::AudioBuffer<double> block (3, 64);
    block.clear();
    block.setSample (1, 10, 1.0);

    oversampler.processUp (block, 64);
    // Silent channels must be exactly zero, not merely quiet, as zeros filtered with empty
    // histories give zero.
    EXPECT_EQ (oversampler.getOversampledBuffer().getMagnitude (0, 0, 512), 0.0);
    EXPECT_GT (oversampler.getOversampledBuffer().getMagnitude (1, 0, 512), 0.5);
    EXPECT_EQ (oversampler.getOversampledBuffer().getMagnitude (2, 0, 512), 0.0);

    oversampler.processDown (block, 64);
    EXPECT_EQ (block.getMagnitude (0, 0, 64), 0.0);
    EXPECT_EQ (block.getMagnitude (2, 0, 64), 0.0);
    // Sample 10 plus the latency of 3.
    EXPECT_GT (std::abs (block.getSample (1, 13)), 0.5);
}
