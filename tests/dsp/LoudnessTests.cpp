/*
 * Runs sine and noise programmes through MeteringEngine and checks integrated loudness, short-term
 * loudness, loudness range and LFE peak against expected figures. The flow is the same in the
 * measuring tests: prepare the engine for a rate and channel layout, feed input or output blocks,
 * then read the getters. Readings build up over successive feeds, so a test that needs a clean
 * start makes its own engine or calls reset. The last test feeds identical samples to libebur128
 * and compares the two meters.
 */
#include <gtest/gtest.h>

#include <ebur128.h>

#include <cmath>
#include <memory>
#include <random>

#include "MeteringTestSignals.h"
#include "dsp/MeteringEngine.h"

using namespace MeteringTestSignals;

namespace
{
// One programme and the reading it must give. The same type serves both tables below, so the unit
// of the expected value depends on the table.
struct LoudnessCase
{
    const char* name;
    // Played back to back into one engine; each entry is a level in dB followed by a length in
    // seconds.
    std::vector<SineSegment> segments;
    // An absolute loudness in integratedCases, but a width in LU in rangeCases.
    double expected;
};

// Stereo 1 kHz sines; levels are the peak level of each channel.
const std::vector<LoudnessCase> integratedCases {
    { "3341 case 1", { { -23.0, 20.0 } }, -23.0 },
    { "3341 case 2", { { -33.0, 20.0 } }, -33.0 },
    { "3341 case 3", { { -36.0, 10.0 }, { -23.0, 60.0 }, { -36.0, 10.0 } }, -23.0 },
    { "3341 case 4", { { -72.0, 10.0 }, { -36.0, 10.0 }, { -23.0, 60.0 }, { -36.0, 10.0 }, { -72.0, 10.0 } }, -23.0 },
    { "3341 case 5", { { -26.0, 20.0 }, { -20.0, 20.1 }, { -26.0, 20.0 } }, -23.0 },
};

// The expected range is the distance between the loud and quiet levels that survive gating: -20
// and -30 give 10. In case 4 the loud fifth of the programme puts the mean near -27, so a gate 20
// LU below it drops the -50 parts and leaves -20 against -35, which is 15.
const std::vector<LoudnessCase> rangeCases {
    { "3342 case 1", { { -20.0, 20.0 }, { -30.0, 20.0 } }, 10.0 },
    { "3342 case 2", { { -20.0, 20.0 }, { -15.0, 20.0 } }, 5.0 },
    { "3342 case 3", { { -40.0, 20.0 }, { -20.0, 20.0 } }, 20.0 },
    { "3342 case 4", { { -50.0, 20.0 }, { -35.0, 20.0 }, { -20.0, 20.0 }, { -35.0, 20.0 }, { -50.0, 20.0 } }, 15.0 },
};

// The parameter is the sample rate in Hz. The body is empty because the engine is built inside the
// tests.
class LoudnessAtRate : public ::testing::TestWithParam<double>
{
};
} // namespace

// Two channels with the same sine add their power, which makes up for the 3.01 dB between a sine's
// peak and its mean square. That is why a stereo sine peaking at -23 dB is expected to read -23.
TEST_P (LoudnessAtRate, IntegratedLoudnessMeetsTech3341Cases1To5)
{
    const auto sampleRate = GetParam();
    for (const auto& c : integratedCases)
    {
        // A new engine per case, because integrated loudness covers everything fed since the start
        // and would carry the previous case along.
        MeteringEngine engine;
        prepareFront (engine, sampleRate, 2);
        feedOutput (engine, sampleRate, 2, c.segments);
        EXPECT_NEAR (engine.getIntegratedLoudness(), c.expected, 0.1) << c.name;
    }
}

TEST_P (LoudnessAtRate, LoudnessRangeMeetsTech3342Cases1To4)
{
    const auto sampleRate = GetParam();
    for (const auto& c : rangeCases)
    {
        MeteringEngine engine;
        prepareFront (engine, sampleRate, 2);
        feedOutput (engine, sampleRate, 2, c.segments);
        // The tolerance is ten times wider than for integrated loudness.
        EXPECT_NEAR (engine.getLoudnessRange(), c.expected, 1.0) << c.name;
    }
}

// A full-scale sine has a mean square of 0.5, and 10 * log10(0.5) is -3.01. A channel weight of
// 1.41 multiplies the power, adding 10 * log10(1.41) = 1.49 LU.
TEST_P (LoudnessAtRate, FullScaleSineReadsMinus3Point01OnOneChannelAnd1Point49LuMoreOnASurround)
{
    const auto sampleRate = GetParam();

    MeteringEngine front;
    prepareFront (front, sampleRate, 1);
    feedOutput (front, sampleRate, 1, { { 0.0, 5.0 } });
    EXPECT_NEAR (front.getIntegratedLoudness(), -3.01, 0.01);
    EXPECT_NEAR (front.getOutputShortTermLufs(), -3.01, 0.01);

    MeteringEngine surround;
    // Prepared directly instead of through prepareFront, because this single channel has to carry
    // the weight 1.41, as the last two entries do in the 5.1 test further down.
    surround.prepare (sampleRate, ChannelMap::fromChannelCount (1), { 1 }, { 1.41 });
    feedOutput (surround, sampleRate, 1, { { 0.0, 5.0 } });
    EXPECT_NEAR (surround.getIntegratedLoudness() - front.getIntegratedLoudness(), 1.49, 0.01);
}

// GoogleTest allows only letters, digits and underscores in a test name, so the rate is cast to
// int first: 44100.0 becomes "44100".
INSTANTIATE_TEST_SUITE_P (Rates, LoudnessAtRate, ::testing::Values (44100.0, 48000.0),
                          [] (const ::testing::TestParamInfo<double>& rate) { return std::to_string (static_cast<int> (rate.param)); });

// Checks the two ways of having nothing to report, a new engine and a signal too quiet to count.
// Both must give exactly -100, hence EXPECT_EQ instead of a tolerance.
TEST (Loudness, NoMeasurementReadsAsMinus100AndZeroRange)
{
    MeteringEngine engine;
    EXPECT_EQ (engine.getIntegratedLoudness(), -100.0f);
    EXPECT_EQ (engine.getLoudnessRange(), 0.0f);
    EXPECT_EQ (engine.getOutputShortTermLufs(), -100.0f);
    EXPECT_EQ (engine.getInputShortTermLufs(), -100.0f);

    // Blocks before prepare are ignored rather than written anywhere.
    juce::AudioBuffer<double> buffer (2, 9600);
    // JUCE leaves the samples of a newly sized buffer undefined, so they are zeroed before use.
    buffer.clear();
    engine.processInputBlock (buffer, 9600);
    engine.processOutputBlock (buffer, 9600);
    EXPECT_EQ (engine.getOutputShortTermLufs(), -100.0f);

    prepareFront (engine, 48000.0, 2);
    // At -140 dB the signal lies below the -100 floor of the readout, so even 10 s of finished
    // blocks must neither move the readings nor pass the gate.
    feedOutput (engine, 48000.0, 2, { { -140.0, 10.0 } });
    EXPECT_EQ (engine.getIntegratedLoudness(), -100.0f);
    EXPECT_EQ (engine.getOutputShortTermLufs(), -100.0f);
    EXPECT_FALSE (engine.hasGatedBlock());
}

TEST (Loudness, ShortTermFollowsTheBlocksSoFarAndRangeWaitsForThreeSeconds)
{
    MeteringEngine engine;
    prepareFront (engine, 48000.0, 1);

    feedOutput (engine, 48000.0, 1, { { 0.0, 0.0999 } });
    EXPECT_EQ (engine.getOutputShortTermLufs(), -100.0f) << "no 100 ms block finished yet";

    feedOutput (engine, 48000.0, 1, { { 0.0, 0.0001 } });
    // The mean is taken over the blocks present, not over a full window. Dividing one block by 30
    // would read about 14.8 dB too low.
    EXPECT_NEAR (engine.getOutputShortTermLufs(), -3.01, 0.1) << "one block";
    EXPECT_FALSE (engine.hasGatedBlock());

    feedOutput (engine, 48000.0, 1, { { 0.0, 2.8 } });
    EXPECT_EQ (engine.getLoudnessRange(), 0.0f) << "29 blocks: no 3-second value yet";
    EXPECT_TRUE (engine.hasGatedBlock());
}

TEST (Loudness, ResetClearsMeasurementButNotMatchUnlessAsked)
{
    MeteringEngine engine;
    prepareFront (engine, 48000.0, 2);
    feedOutput (engine, 48000.0, 2, { { -20.0, 4.0 } });
    feedInput (engine, 48000.0, 2, { { -20.0, 4.0 } });
    // Makes sure there is something to clear; otherwise the checks after the reset would also pass
    // on an engine that never measured.
    ASSERT_GT (engine.getIntegratedLoudness(), -100.0f);
    ASSERT_GT (engine.getLoudnessRange(), -1.0f);

    engine.reset (false);
    EXPECT_EQ (engine.getIntegratedLoudness(), -100.0f);
    EXPECT_EQ (engine.getLoudnessRange(), 0.0f);
    EXPECT_EQ (engine.getOutputShortTermLufs(), -100.0f);
    EXPECT_EQ (engine.getInputShortTermLufs(), -100.0f);
    EXPECT_EQ (engine.getLfePeak(), 0.0);
}

// Pins the histogram mapping: bins are 0.1 LU wide from -70, and values outside are clamped to the
// first or last bin. -23.05 is 46.95 above the bottom, so it falls in bin 469; bin 749 has its
// centre at -70 + 749.5 * 0.1 = 4.95.
TEST (Loudness, LoudSignalsLandInTheTopBin)
{
    EXPECT_EQ (MeteringEngine::loudnessBinIndex (-70.0), 0);
    EXPECT_EQ (MeteringEngine::loudnessBinIndex (-80.0), 0);
    EXPECT_EQ (MeteringEngine::loudnessBinIndex (-23.05), 469);
    EXPECT_EQ (MeteringEngine::loudnessBinIndex (12.0), 749);
    EXPECT_NEAR (MeteringEngine::loudnessBinCentre (749), 4.95, 1e-12);
    // Zero power gives -0.691 + 10 * log10(1e-12), a finite number instead of minus infinity.
    EXPECT_NEAR (MeteringEngine::loudnessFromMeanSquare (0.0), -120.691, 1e-9);
}

TEST (Loudness, LfeNeverEntersTheLoudnessAndItsPeakOnlyRises)
{
    const auto layout = juce::AudioChannelSet::create5point1();
    const auto map = ChannelMap::fromChannelSet (layout);
    ASSERT_EQ (map.lfeChannels.size(), 1u);
    const auto lfe = map.lfeChannels.front();

    MeteringEngine engine;
    // Five entries for a six-channel layout: the LFE has neither a group nor a weight.
    engine.prepare (48000.0, map, { 0, 0, 0, 1, 1 }, { 1.0, 1.0, 1.0, 1.41, 1.41 });

    feedOutput (engine, 48000.0, layout.size(), { { -6.0, 1.0 } }, { lfe });
    EXPECT_EQ (engine.getOutputShortTermLufs(), -100.0f);
    EXPECT_NEAR (engine.getLfePeak(), std::pow (10.0, -6.0 / 20.0), 1e-3);

    // -20 dB is a peak of 0.1, below the 0.501 already held from the -6 dB signal, so the reading
    // must stay where it was.
    feedOutput (engine, 48000.0, layout.size(), { { -20.0, 1.0 } }, { lfe });
    EXPECT_NEAR (engine.getLfePeak(), std::pow (10.0, -6.0 / 20.0), 1e-3);

    // A narrower buffer skips the missing channels.
    juce::AudioBuffer<double> narrow (2, 4800);
    narrow.clear();
    engine.processOutputBlock (narrow, 4800);
    EXPECT_NEAR (engine.getLfePeak(), std::pow (10.0, -6.0 / 20.0), 1e-3);
}

// The K-weighting is recursive, so a NaN let into its state would stay there and spoil all later
// blocks. Each channel gets one bad sample, and ordinary signal follows to show that the readings
// recover.
TEST (Loudness, NonFiniteSamplesCountAsSilenceAndDoNotPoisonLaterBlocks)
{
    MeteringEngine engine;
    prepareFront (engine, 48000.0, 2);
    feedInput (engine, 48000.0, 2, { { -20.0, 1.0 } });
    feedOutput (engine, 48000.0, 2, { { -20.0, 1.0 } });

    juce::AudioBuffer<double> bad (2, 480);
    bad.clear();
    bad.setSample (0, 10, std::numeric_limits<double>::quiet_NaN());
    bad.setSample (1, 20, std::numeric_limits<double>::infinity());
    engine.processInputBlock (bad, 480);
    engine.processOutputBlock (bad, 480);

    // Four seconds outlast the 3-second window, so the short-term readings come only from signal
    // fed after the bad block.
    feedInput (engine, 48000.0, 2, { { -20.0, 4.0 } });
    feedOutput (engine, 48000.0, 2, { { -20.0, 4.0 } });
    EXPECT_NEAR (engine.getInputShortTermLufs(), -20.0, 0.05);
    EXPECT_NEAR (engine.getOutputShortTermLufs(), -20.0, 0.05);
    EXPECT_NEAR (engine.getIntegratedLoudness(), -20.0, 0.1);
    EXPECT_TRUE (std::isfinite (engine.getLoudnessRange()));
}

// The same material through libebur128, the reference this meter is checked
// against: a noise programme with level changes, in odd-sized host blocks.
TEST (Loudness, AgreesWithReferenceMeterOnNoiseProgramme)
{
    for (const auto sampleRate : { 44100.0, 48000.0 })
    {
        MeteringEngine engine;
        prepareFront (engine, sampleRate, 2);

        // ebur128_destroy takes the address of the state pointer, so a small lambda adapts it to
        // the deleter signature of unique_ptr.
        std::unique_ptr<ebur128_state, void (*) (ebur128_state*)> reference (
            ebur128_init (2, static_cast<unsigned long> (sampleRate), EBUR128_MODE_I | EBUR128_MODE_LRA),
            [] (ebur128_state* s) { ebur128_destroy (&s); });
        ASSERT_NE (reference, nullptr);

        std::mt19937 random (7);
        std::normal_distribution<double> noise (0.0, 1.0);
        // Does not divide a 100 ms block at either rate (4800 = 4 * 1013 + 748), so block
        // boundaries fall inside host blocks and the engine has to split them.
        constexpr int blockSize = 1013;
        juce::AudioBuffer<double> buffer (2, blockSize);
        std::vector<double> interleaved (2 * blockSize);
        const auto totalSamples = static_cast<int> (sampleRate * 40.0);
        // Filter memory for each channel, kept outside the block loop so the noise runs on without
        // a break between blocks.
        double smoothed[2] = {};

        for (int start = 0; start < totalSamples; start += blockSize)
        {
            // The final block is shorter: at 48 kHz, 1895 full blocks leave 365 samples.
            const auto n = std::min (blockSize, totalSamples - start);
            for (int i = 0; i < n; ++i)
            {
                const auto seconds = (start + i) / sampleRate;
                // The level swings between -42 and -18 dB every 17 s, which gives the loudness
                // range something to measure.
                const auto level = std::pow (10.0, (-30.0 + 12.0 * std::sin (2.0 * pi * seconds / 17.0)) / 20.0);
                for (int c = 0; c < 2; ++c)
                {
                    smoothed[c] = 0.7 * smoothed[c] + noise (random); // noise weighted towards the low end
                    const auto x = level * smoothed[c];
                    buffer.setSample (c, i, x);
                    // libebur128 takes interleaved frames, the engine separate channels; both get
                    // the same value of x.
                    interleaved[static_cast<size_t> (2 * i + c)] = x;
                }
            }
            engine.processOutputBlock (buffer, n);
            ebur128_add_frames_double (reference.get(), interleaved.data(), static_cast<size_t> (n));
        }

        double referenceIntegrated = 0.0, referenceRange = 0.0;
        ebur128_loudness_global (reference.get(), &referenceIntegrated);
        ebur128_loudness_range (reference.get(), &referenceRange);
        EXPECT_NEAR (engine.getIntegratedLoudness(), referenceIntegrated, 0.1) << sampleRate;
        // The reference samples its 3-second values on its own schedule, so the
        // ranges agree to within the tolerance of the cases above, not closer.
        EXPECT_NEAR (engine.getLoudnessRange(), referenceRange, 1.0) << sampleRate;
    }
}
