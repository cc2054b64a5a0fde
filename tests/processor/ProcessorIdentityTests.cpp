/*
 * Pins down what the processor tells a host about itself straight after construction, and which
 * bus layouts it agrees to. The first test reads names, latency, precision, programs and buses
 * without preparing the processor. The second puts a table of input and output pairs to the layout
 * check, built by two helpers.
 */
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"

namespace
{
// One bus each way, as the processor has. JUCE turns down a layout with another number of buses
// before the processor is asked.
juce::AudioProcessor::BusesLayout layoutOf (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

juce::AudioChannelSet sixteenDiscreteWith (juce::AudioChannelSet::ChannelType type)
{
    juce::Array<juce::AudioChannelSet::ChannelType> types;
    // Fifteen discrete channels plus the given type make sixteen, so the cases that use this
    // differ in that last channel only.
    for (int index = 0; index < 15; ++index)
        types.add (static_cast<juce::AudioChannelSet::ChannelType> (juce::AudioChannelSet::discreteChannel0 + index));
    types.add (type);
    return juce::AudioChannelSet::channelSetWithChannels (types);
}
} // namespace

TEST (ProcessorIdentity, HostFacingAnswers)
{
    PluginProcessor processor;
    EXPECT_EQ (processor.getName(), "K48 Vorl");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.supportsDoublePrecisionProcessing());
    // JUCE starts a processor in single precision, so this holds only if the processor has
    // switched itself to double by the end of construction.
    EXPECT_TRUE (processor.isUsingDoublePrecision());
    // The latency has to be known before prepareToPlay, since a host may ask for it early.
    EXPECT_EQ (processor.getLatencySamples(), 3);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    processor.changeProgramName (0, "Renamed"); // the one program keeps its name
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_TRUE (processor.hasEditor());
    // The test creates the processor directly, without a plug-in wrapper such as VST3 around it.
    EXPECT_EQ (processor.wrapperTypeName, "Undefined");

    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

TEST (ProcessorIdentity, AcceptedBusLayouts)
{
    PluginProcessor processor;
    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* name;
        Set in, out;
        bool accepted;
    };
    // The channel count alone does not decide. LCR passes and three discrete channels do not; 7.1
    // passes and 7.1 SDDS, also eight channels, does not. Sixteen channels pass with an LFE but
    // not with LFE2 alone. Input and output also have to match, so 5.1 into 5.0 is refused though
    // each is accepted by itself.
    const Case cases[] = {
        { "mono", Set::mono(), Set::mono(), true },
        { "stereo", Set::stereo(), Set::stereo(), true },
        { "LCR", Set::createLCR(), Set::createLCR(), true },
        { "quad", Set::quadraphonic(), Set::quadraphonic(), true },
        { "5.0", Set::create5point0(), Set::create5point0(), true },
        { "5.1", Set::create5point1(), Set::create5point1(), true },
        { "7.0", Set::create7point0(), Set::create7point0(), true },
        { "7.1", Set::create7point1(), Set::create7point1(), true },
        { "7.1.2", Set::create7point1point2(), Set::create7point1point2(), true },
        { "7.1.4", Set::create7point1point4(), Set::create7point1point4(), true },
        { "9.1.6", Set::create9point1point6(), Set::create9point1point6(), true },
        { "16 with LFE", sixteenDiscreteWith (Set::LFE), sixteenDiscreteWith (Set::LFE), true },
        { "16 with LFE2 only", sixteenDiscreteWith (Set::LFE2), sixteenDiscreteWith (Set::LFE2), false },
        { "16 discrete", Set::discreteChannels (16), Set::discreteChannels (16), false },
        { "stereo in, mono out", Set::stereo(), Set::mono(), false },
        { "5.1 in, 5.0 out", Set::create5point1(), Set::create5point0(), false },
        { "disabled input", Set::disabled(), Set::stereo(), false },
        { "disabled output", Set::stereo(), Set::disabled(), false },
        { "both disabled", Set::disabled(), Set::disabled(), false },
        { "7.1 SDDS (not listed)", Set::create7point1SDDS(), Set::create7point1SDDS(), false },
        { "3 discrete", Set::discreteChannels (3), Set::discreteChannels (3), false },
    };
    // The check only asks and does not change the current layout, so one processor serves for all
    // cases in any order.
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (c.in, c.out)), c.accepted) << c.name;
}
