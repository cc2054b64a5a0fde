#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/HostBlocks.h"
#include "support/ProcessorParameters.h"
#include "support/ProcessorTestAccess.h"

#include <cmath>
#include <limits>
#include <random>

namespace
{
constexpr double sampleRate = 48000.0;

// A host's transport as the plug-in sees it through the play head.
class TestPlayHead : public juce::AudioPlayHead
{
public:
    bool hasPosition = true;
    bool playing = false;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};
        PositionInfo info;
        info.setIsPlaying (playing);
        return info;
    }
};

void prepare (PluginProcessor& processor, const juce::AudioChannelSet& layout, int blockSize)
{
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (layout);
    buses.outputBuses.add (layout);
    ASSERT_TRUE (processor.setBusesLayout (buses));
    processor.prepareToPlay (sampleRate, blockSize);
}

// Loud, broadband material: noise with occasional bursts well above 0 dBFS.
juce::AudioBuffer<double> drivenNoise (int numChannels, int numSamples, unsigned seed = 7)
{
    juce::AudioBuffer<double> buffer (numChannels, numSamples);
    std::mt19937 random (seed);
    std::normal_distribution<double> noise (0.0, 0.4);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, noise (random) * (((i / 2000) % 3 == 0) ? 2.5 : 1.0));
    return buffer;
}

double maxAbsDifference (const juce::AudioBuffer<double>& a, const juce::AudioBuffer<double>& b)
{
    double worst = 0.0;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
    return worst;
}

// Feeds `input` through the processor as 32-bit host blocks of `blockSize`.
juce::AudioBuffer<double> renderFloat (PluginProcessor& processor, const juce::AudioBuffer<double>& input, int blockSize)
{
    juce::AudioBuffer<float> audio;
    audio.makeCopyOf (input);
    processInHostBlocks (processor, audio, blockSize);
    juce::AudioBuffer<double> output;
    output.makeCopyOf (audio);
    return output;
}

// Input values that survive the trip through 32 bits unchanged, so both
// precisions can be held to the same exact expectation.
juce::AudioBuffer<double> floatExact (juce::AudioBuffer<double> buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, static_cast<double> (static_cast<float> (buffer.getSample (channel, i))));
    return buffer;
}

// The first sample where output differs from input delayed by `delay` times
// `gain`, or -1 when every channel matches exactly.
int firstMismatchWithDelayedInput (const juce::AudioBuffer<double>& input, const juce::AudioBuffer<double>& output,
                                   int delay, double gain = 1.0)
{
    for (int channel = 0; channel < input.getNumChannels(); ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            const double expected = i < delay ? 0.0 : input.getSample (channel, i - delay) * gain;
            if (output.getSample (channel, i) != expected)
                return i;
        }
    return -1;
}

constexpr int reportedLatency = 3;
} // namespace

// Bypassed audio is as late as processed audio, so a host that compensates
// the reported latency hears no shift when Bypass toggles: every channel, the
// LFE too, is the input delayed by exactly the latency, in both precisions
// and at block sizes shorter and longer than the delay.
TEST (BlockRoutine, BypassDelaysEveryChannelByTheReportedLatency)
{
    struct Case
    {
        const char* name;
        juce::AudioChannelSet layout;
        bool floatBlocks;
        int blockSize;
    };
    const Case cases[] = {
        { "stereo, 64-bit, 512", juce::AudioChannelSet::stereo(), false, 512 },
        { "stereo, 32-bit, 333", juce::AudioChannelSet::stereo(), true, 333 },
        { "5.1, 64-bit, 101", juce::AudioChannelSet::create5point1(), false, 101 },
        { "5.1, 32-bit, 2", juce::AudioChannelSet::create5point1(), true, 2 },
        { "5.1, 64-bit, 1", juce::AudioChannelSet::create5point1(), false, 1 },
        { "5.1, 32-bit, 7", juce::AudioChannelSet::create5point1(), true, 7 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PluginProcessor processor;
        prepare (processor, c.layout, 512);
        EXPECT_EQ (processor.getLatencySamples(), reportedLatency);
        setParameter (processor, driveParamId, 18.0f);
        setParameter (processor, trimParamId, 6.0f);
        setParameter (processor, bypassParamId, 1.0f);

        const auto input = floatExact (drivenNoise (c.layout.size(), 6000));
        const auto snapshotBefore = processor.getMeterSnapshot();
        const auto output = c.floatBlocks ? renderFloat (processor, input, c.blockSize)
                                          : renderInHostBlocks (processor, input, c.blockSize);

        EXPECT_EQ (firstMismatchWithDelayedInput (input, output, reportedLatency), -1);
        EXPECT_EQ (processor.getMeterSnapshot().inputPeakDb, snapshotBefore.inputPeakDb) << "the snapshot keeps its values";
        EXPECT_GT (processor.meteringEngine.getInputShortTermLufs(), -100.0f) << "the input is still measured";
    }
}

// A host's own bypass (processBlockBypassed) delays the same way, on the same
// timeline as the Bypass switch: blocks of either kind may follow each other.
TEST (BlockRoutine, HostBypassDelaysOnTheSameTimelineAsTheBypassSwitch)
{
    for (const bool floatBlocks : { false, true })
    {
        SCOPED_TRACE (floatBlocks ? "32-bit" : "64-bit");
        PluginProcessor processor;
        prepare (processor, juce::AudioChannelSet::create5point1(), 256);
        setParameter (processor, bypassParamId, 1.0f);

        const auto input = floatExact (drivenNoise (6, 256 * 12, 23));
        juce::AudioBuffer<double> output (input);
        juce::AudioBuffer<float> floatOutput;
        floatOutput.makeCopyOf (input);
        juce::MidiBuffer midi;
        for (int index = 0; index < 12; ++index)
        {
            // Host bypass, the switch, and blocks shorter than the delay.
            const int start = index * 256;
            const int length = index % 4 == 3 ? 2 : 256;
            for (int at = start; at < start + 256; at += length)
            {
                juce::AudioBuffer<double> block (output.getArrayOfWritePointers(), 6, at, length);
                juce::AudioBuffer<float> floatBlock (floatOutput.getArrayOfWritePointers(), 6, at, length);
                const bool hostBypass = index % 2 == 0;
                if (floatBlocks)
                    hostBypass ? processor.processBlockBypassed (floatBlock, midi) : processor.processBlock (floatBlock, midi);
                else
                    hostBypass ? processor.processBlockBypassed (block, midi) : processor.processBlock (block, midi);
            }
        }
        if (floatBlocks)
            output.makeCopyOf (floatOutput);

        EXPECT_EQ (firstMismatchWithDelayedInput (input, output, reportedLatency), -1);
    }
}

// With Match on, Bypass is the delayed input times the bypass-side gain.
TEST (BlockRoutine, BypassMatchGainScalesTheDelayedInput)
{
    PluginProcessor processor;
    prepare (processor, juce::AudioChannelSet::create5point1(), 512);
    setParameter (processor, trimParamId, 6.0f);
    renderInHostBlocks (processor, drivenNoise (6, 4 * 48000, 29), 512); // the output 6 dB quieter for 4 s
    setParameter (processor, matchParamId, 1.0f);
    ASSERT_LT (processor.meteringEngine.getBypassMatchGainDb(), -1.0f);

    setParameter (processor, bypassParamId, 1.0f);
    const auto input = drivenNoise (6, 2048, 31);
    const auto lastProcessed = renderInHostBlocks (processor, input, 512); // fills the delay with this input's start
    juce::ignoreUnused (lastProcessed);

    const auto gain = static_cast<double> (std::pow (10.0f, processor.meteringEngine.getBypassMatchGainDb() * 0.05f));
    const auto next = drivenNoise (6, 2048, 37);
    const auto output = renderInHostBlocks (processor, next, 512);
    for (int channel = 0; channel < 6; ++channel)
    {
        for (int i = 0; i < reportedLatency; ++i)
            EXPECT_EQ (output.getSample (channel, i), input.getSample (channel, 2048 - reportedLatency + i) * gain);
        for (int i = reportedLatency; i < 2048; ++i)
            ASSERT_EQ (output.getSample (channel, i), next.getSample (channel, i - reportedLatency) * gain) << channel << ":" << i;
    }
}

// A sine through Bypass switched on and off mid-file stays one continuous
// sine, 3 samples late throughout: no jump by the latency at either switch,
// and no click when the processed path resumes from where it stood still.
TEST (BlockRoutine, TogglingBypassMidFileKeepsTheSignalContinuous)
{
    constexpr double frequency = 997.0;
    constexpr double level = 0.1;
    constexpr int blockSize = 333;
    constexpr int numBlocks = 40;

    for (const bool floatBlocks : { false, true })
    {
        SCOPED_TRACE (floatBlocks ? "32-bit" : "64-bit");
        PluginProcessor processor;
        prepare (processor, juce::AudioChannelSet::create5point1(), blockSize);

        juce::AudioBuffer<double> input (6, blockSize * numBlocks);
        for (int channel = 0; channel < 6; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                input.setSample (channel, i, level * std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate + channel));
        input = floatExact (input);

        juce::AudioBuffer<double> output;
        output.makeCopyOf (input);
        juce::AudioBuffer<float> floatOutput;
        floatOutput.makeCopyOf (input);
        juce::MidiBuffer midi;
        for (int index = 0; index < numBlocks; ++index)
        {
            // Bypassed in blocks 10 to 16, 25 and 30 to 31.
            const bool bypassed = (index >= 10 && index < 17) || index == 25 || index == 30 || index == 31;
            setParameter (processor, bypassParamId, bypassed ? 1.0f : 0.0f);
            juce::AudioBuffer<double> block (output.getArrayOfWritePointers(), 6, index * blockSize, blockSize);
            juce::AudioBuffer<float> floatBlock (floatOutput.getArrayOfWritePointers(), 6, index * blockSize, blockSize);
            floatBlocks ? processor.processBlock (floatBlock, midi) : processor.processBlock (block, midi);
        }
        if (floatBlocks)
            output.makeCopyOf (floatOutput);

        // Processed, the sine comes out about 3.4 samples late (the filters'
        // group delay), bypassed exactly 3: they differ by up to 0.05 of the
        // level, and a step between samples grows by up to 0.375 of the sine's
        // own largest step at a switch. A 3-sample jump would be off by up to
        // 0.39 of the level and make a step of over 4 times the sine's; the
        // filters resuming with what they held before Bypass, up to 2 times
        // the level and 15 times the step.
        const double sineStep = level * juce::MathConstants<double>::twoPi * frequency / sampleRate;
        double worst = 0.0, worstStep = 0.0;
        int worstAt = -1, worstStepAt = -1;
        for (int channel = 0; channel < 6; ++channel)
            for (int i = blockSize; i < output.getNumSamples(); ++i)
            {
                const double error = std::abs (output.getSample (channel, i) - input.getSample (channel, i - reportedLatency));
                const double step = std::abs (output.getSample (channel, i) - output.getSample (channel, i - 1));
                if (error > worst)
                {
                    worst = error;
                    worstAt = i;
                }
                if (step > worstStep)
                {
                    worstStep = step;
                    worstStepAt = i;
                }
            }
        EXPECT_LT (worst, 0.1 * level) << "at sample " << worstAt;
        EXPECT_LT (worstStep, 1.5 * sineStep) << "at sample " << worstStepAt << " (" << worstStep / sineStep << " x)";
    }
}

TEST (BlockRoutine, FiveOneAtFullDriveClampsMainsAndDelaysTheLfe)
{
    for (const float trimDb : { 0.0f, 6.0f })
    {
        PluginProcessor processor;
        prepare (processor, juce::AudioChannelSet::create5point1(), 512);
        setParameter (processor, driveParamId, 18.0f);
        setParameter (processor, trimParamId, trimDb);

        const auto input = drivenNoise (6, 8192);
        const auto output = renderInHostBlocks (processor, input, 512);

        const double trimGain = static_cast<double> (std::pow (10.0f, -trimDb * 0.05f));
        const double ceiling = ClipperEngine::flavourCeilings[ClipperEngine::modern] * (trimDb == 0.0f ? 1.0 : trimGain);
        for (const int channel : { 0, 1, 2, 4, 5 })
        {
            double peak = 0.0;
            for (int i = 0; i < output.getNumSamples(); ++i)
                peak = std::max (peak, std::abs (output.getSample (channel, i)));
            EXPECT_LE (peak, ceiling + 1.0e-12) << "channel " << channel << " trim " << trimDb;
            EXPECT_GT (peak, ceiling * 0.99) << "the clipper really drives channel " << channel;
        }

        // The LFE comes out as its dry input three samples late, trimmed; at
        // Trim 0 nothing is multiplied at all.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (output.getSample (3, i), 0.0);
        for (int i = 3; i < output.getNumSamples(); ++i)
        {
            const double expected = trimDb == 0.0f ? input.getSample (3, i - 3) : input.getSample (3, i - 3) * trimGain;
            ASSERT_EQ (output.getSample (3, i), expected) << "sample " << i << " trim " << trimDb;
        }
    }
}

TEST (BlockRoutine, FloatBlocksMatchDoubleBlocksApartFromTheFinalConversion)
{
    PluginProcessor single, twice;
    for (auto* processor : { &single, &twice })
    {
        prepare (*processor, juce::AudioChannelSet::stereo(), 256);
        setParameter (*processor, driveParamId, 9.0f);
        setParameter (*processor, flavorParamId, 0.0f);
        setParameter (*processor, trimParamId, 1.5f);
    }

    auto input = drivenNoise (2, 4096, 11);
    juce::AudioBuffer<float> floatInput (2, input.getNumSamples());
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            floatInput.setSample (channel, i, static_cast<float> (input.getSample (channel, i)));
            input.setSample (channel, i, static_cast<double> (floatInput.getSample (channel, i)));
        }

    const auto doubleOutput = renderInHostBlocks (twice, input, 256);
    processInHostBlocks (single, floatInput, 256);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (floatInput.getSample (channel, i), static_cast<float> (doubleOutput.getSample (channel, i)));
}

TEST (BlockRoutine, LongHostBlocksAreSlicedWithIdenticalResults)
{
    PluginProcessor longBlocks, shortBlocks;
    for (auto* processor : { &longBlocks, &shortBlocks })
    {
        prepare (*processor, juce::AudioChannelSet::create5point1(), 256);
        setParameter (*processor, driveParamId, 12.0f);
    }

    const auto input = drivenNoise (6, 6000, 3);
    const auto fromLong = renderInHostBlocks (longBlocks, input, 1500);
    const auto fromShort = renderInHostBlocks (shortBlocks, input, 100);
    EXPECT_LE (maxAbsDifference (fromLong, fromShort), 1.0e-12);

    // The same holds for one long 32-bit block, which must not grow the work
    // buffer past the prepared size.
    PluginProcessor floatLong;
    prepare (floatLong, juce::AudioChannelSet::create5point1(), 256);
    setParameter (floatLong, driveParamId, 12.0f);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> whole;
    whole.makeCopyOf (input);
    floatLong.processBlock (whole, midi);
    EXPECT_LE (ProcessorTestAccess::workBufferLength (floatLong), 256);
    for (int i = 0; i < whole.getNumSamples(); ++i)
        ASSERT_NEAR (whole.getSample (0, i), fromShort.getSample (0, i), 1.0e-5) << i;
}

TEST (BlockRoutine, NonFiniteInputBecomesSilenceOnTheProcessedPath)
{
    PluginProcessor processor;
    prepare (processor, juce::AudioChannelSet::stereo(), 512);
    setParameter (processor, driveParamId, 6.0f);

    auto input = drivenNoise (2, 512 * 8, 5);
    input.setSample (0, 700, std::numeric_limits<double>::quiet_NaN());
    input.setSample (1, 1400, std::numeric_limits<double>::infinity());
    input.setSample (1, 1401, -std::numeric_limits<double>::infinity());

    const auto output = renderInHostBlocks (processor, input, 512);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (channel, i))) << channel << ":" << i;

    const auto snapshot = processor.getMeterSnapshot();
    EXPECT_TRUE (std::isfinite (snapshot.truePeakDb));
    EXPECT_TRUE (std::isfinite (snapshot.integratedLufs));
    EXPECT_TRUE (std::isfinite (processor.meteringEngine.getInputShortTermLufs()));
    EXPECT_TRUE (std::isfinite (processor.meteringEngine.getOutputShortTermLufs()));

    // Bypass hands the host's samples back otherwise untouched (only delayed),
    // NaN included, while the meters still see silence in its place.
    setParameter (processor, bypassParamId, 1.0f);
    auto bypassed = drivenNoise (2, 512, 9);
    bypassed.setSample (0, 10, std::numeric_limits<double>::quiet_NaN());
    const auto bypassOutput = renderInHostBlocks (processor, bypassed, 512);
    EXPECT_TRUE (std::isnan (bypassOutput.getSample (0, 10 + reportedLatency)));
    EXPECT_EQ (bypassOutput.getSample (0, 11 + reportedLatency), bypassed.getSample (0, 11));
    EXPECT_TRUE (std::isfinite (processor.meteringEngine.getInputShortTermLufs()));

    setParameter (processor, bypassParamId, 0.0f);
    const auto after = renderInHostBlocks (processor, drivenNoise (2, 2048, 13), 512);
    for (int i = 0; i < after.getNumSamples(); ++i)
        ASSERT_TRUE (std::isfinite (after.getSample (0, i)));
}

TEST (BlockRoutine, SignalActivityAndResetRequestsRestartTheReadouts)
{
    PluginProcessor processor;
    TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    prepare (processor, juce::AudioChannelSet::stereo(), 512);

    const auto loud = drivenNoise (2, 48000, 17);
    juce::AudioBuffer<double> silent (2, 512);
    silent.clear();

    playHead.playing = true;
    renderInHostBlocks (processor, loud, 512);
    EXPECT_TRUE (processor.meteringEngine.hasGatedBlock());

    // Stopped and silent: inactive, nothing restarts yet.
    playHead.playing = false;
    renderInHostBlocks (processor, silent, 512);
    EXPECT_FALSE (ProcessorTestAccess::signalActive (processor));
    EXPECT_TRUE (processor.meteringEngine.hasGatedBlock());

    // The first audible block restarts the accumulating readouts once.
    juce::AudioBuffer<double> oneLoudBlock (2, 512);
    oneLoudBlock.makeCopyOf (drivenNoise (2, 512, 19));
    renderInHostBlocks (processor, oneLoudBlock, 512);
    EXPECT_TRUE (ProcessorTestAccess::signalActive (processor));
    EXPECT_FALSE (processor.meteringEngine.hasGatedBlock());
    renderInHostBlocks (processor, loud, 512);
    EXPECT_TRUE (processor.meteringEngine.hasGatedBlock()) << "later active blocks do not restart them";

    // The editor's reset request is taken exactly once, in Bypass as well.
    setParameter (processor, bypassParamId, 1.0f);
    processor.meterResetRequested = true;
    renderInHostBlocks (processor, oneLoudBlock, 512);
    EXPECT_FALSE (processor.meterResetRequested.load());
    EXPECT_FALSE (processor.meteringEngine.hasGatedBlock());
    setParameter (processor, bypassParamId, 0.0f);
    renderInHostBlocks (processor, loud, 512);
    EXPECT_TRUE (processor.meteringEngine.hasGatedBlock());

    // Without a position every block counts as active.
    playHead.hasPosition = false;
    renderInHostBlocks (processor, silent, 512);
    EXPECT_TRUE (ProcessorTestAccess::signalActive (processor));
    processor.setPlayHead (nullptr);
}

TEST (BlockRoutine, EmptyBlocksAndUnpreparedProcessorsChangeNothing)
{
    PluginProcessor processor;
    juce::MidiBuffer midi;
    auto input = drivenNoise (2, 64);
    auto block = input;
    processor.processBlock (block, midi);
    EXPECT_EQ (maxAbsDifference (block, input), 0.0) << "before any prepare the block passes";

    prepare (processor, juce::AudioChannelSet::stereo(), 64);
    juce::AudioBuffer<double> empty (2, 0);
    processor.processBlock (empty, midi);
    juce::AudioBuffer<float> emptyFloat (2, 0);
    processor.processBlock (emptyFloat, midi);
    EXPECT_FALSE (ProcessorTestAccess::signalActive (processor));
}

// Should NaN ever reach a channel's clipper state, that channel is silent for
// the block and starts again from rest; it never stays poisoned, and the other
// channels never notice.
TEST (BlockRoutine, PoisonedChannelStartsAgainCleanAndTheOthersRunOn)
{
    PluginProcessor tested, reference;
    for (auto* processor : { &tested, &reference })
    {
        prepare (*processor, juce::AudioChannelSet::stereo(), 256);
        setParameter (*processor, driveParamId, 12.0f);
        setParameter (*processor, flavorParamId, 0.0f); // VINTAGE: its output filter is recursive
    }

    const auto input = drivenNoise (2, 256 * 24);
    const juce::AudioBuffer<double> first (const_cast<double* const*> (input.getArrayOfReadPointers()), 2, 0, 256 * 8);
    const juce::AudioBuffer<double> rest (const_cast<double* const*> (input.getArrayOfReadPointers()), 2, 256 * 8, 256 * 16);
    renderInHostBlocks (tested, first, 256);
    renderInHostBlocks (reference, first, 256);

    auto& poisoned = ProcessorTestAccess::clipperStates (tested)[0];
    poisoned.gainDb = std::numeric_limits<double>::quiet_NaN();
    poisoned.envelope = std::numeric_limits<double>::quiet_NaN();
    poisoned.vintageHistory.y1 = std::numeric_limits<double>::quiet_NaN();

    const auto out = renderInHostBlocks (tested, rest, 256);
    const auto expected = renderInHostBlocks (reference, rest, 256);
    // A poisoned filter would leave the channel at the ceiling for good (the
    // final clamp turns NaN into it); clean, it swings both ways again.
    double lowest = 0.0, highest = 0.0;
    for (int i = 0; i < out.getNumSamples(); ++i)
    {
        ASSERT_TRUE (std::isfinite (out.getSample (0, i))) << "sample " << i;
        ASSERT_EQ (out.getSample (1, i), expected.getSample (1, i)) << "sample " << i;
        if (i >= 256 * 8)
        {
            lowest = std::min (lowest, out.getSample (0, i));
            highest = std::max (highest, out.getSample (0, i));
        }
    }
    EXPECT_LT (lowest, -0.5);
    EXPECT_GT (highest, 0.5);
}

// A bounce must not depend on what the plug-in processed before it: after a
// reset (or a new prepare, leaving Bypass over silence, or the host's switch
// to offline processing, where Ardour starts its exports) the same program
// comes out sample for sample as from a freshly prepared processor, however
// much loud material and silence went before. Without the restart the
// clipper's once-a-millisecond control clock would run on from the earlier
// samples and move every gain update.
TEST (BlockRoutine, RendersAfterAResetDoNotDependOnWhatCameBefore)
{
    constexpr int blockSize = 256;
    const auto program = drivenNoise (2, 12000, 11);
    const auto earlier = drivenNoise (2, 3000, 5);

    enum class Restart
    {
        reset,
        prepare,
        leaveBypass,
        goOffline
    };
    struct Case
    {
        const char* label;
        int leadingSilence;
        Restart restart;
    };
    const Case cases[] = {
        { "13 zeros, reset", 13, Restart::reset },
        { "45 zeros, reset", 45, Restart::reset },
        { "1000 zeros, reset", 1000, Restart::reset },
        { "20000 zeros, reset", 20000, Restart::reset },
        { "45 zeros, prepare", 45, Restart::prepare },
        { "20000 zeros, Bypass on and off", 20000, Restart::leaveBypass },
        { "13 zeros, offline", 13, Restart::goOffline },
        { "1000 zeros, offline", 1000, Restart::goOffline },
    };

    for (const int flavour : { 0, 1, 2 })
    {
        PluginProcessor fresh;
        setParameter (fresh, driveParamId, 12.0f);
        setParameter (fresh, flavorParamId, (float) flavour);
        prepare (fresh, juce::AudioChannelSet::stereo(), blockSize);
        const auto reference = renderInHostBlocks (fresh, program, blockSize);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.label) + ", flavour " + juce::String (flavour));
            PluginProcessor processor;
            setParameter (processor, driveParamId, 12.0f);
            setParameter (processor, flavorParamId, (float) flavour);
            prepare (processor, juce::AudioChannelSet::stereo(), blockSize);

            juce::AudioBuffer<double> silence (2, c.leadingSilence);
            silence.clear();
            renderInHostBlocks (processor, earlier, blockSize);

            switch (c.restart)
            {
                case Restart::reset:
                    renderInHostBlocks (processor, silence, blockSize);
                    processor.reset();
                    break;
                case Restart::prepare:
                    renderInHostBlocks (processor, silence, blockSize);
                    processor.prepareToPlay (sampleRate, blockSize);
                    break;
                case Restart::leaveBypass:
                    // The oversampler's filters come to rest in the silence;
                    // the clipper starts again when Bypass goes off.
                    renderInHostBlocks (processor, silence, blockSize);
                    setParameter (processor, bypassParamId, 1.0f);
                    renderInHostBlocks (processor, juce::AudioBuffer<double> (silence.getArrayOfWritePointers(), 2, 0, 333), blockSize);
                    setParameter (processor, bypassParamId, 0.0f);
                    break;
                case Restart::goOffline:
                    renderInHostBlocks (processor, silence, blockSize);
                    processor.setNonRealtime (true);
                    break;
            }

            EXPECT_EQ (maxAbsDifference (renderInHostBlocks (processor, program, blockSize), reference), 0.0);
        }
    }
}
