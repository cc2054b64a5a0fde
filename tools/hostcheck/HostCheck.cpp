// A minimal VST3 host: loads a built .vst3 module through the framework's
// VST3 hosting, exactly as a DAW would, and prints what the host sees (name,
// vendor, version, category, latency, parameters and their texts, accepted
// bus layouts). Exits non-zero when the module cannot be loaded.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
struct LayoutProbe
{
    const char* name;
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
};

juce::AudioChannelSet sixteenWithLfe()
{
    return juce::AudioChannelSet::create9point1point6();
}

void printLine (const juce::String& text)
{
    std::cout << text.toStdString() << '\n';
}

void printParameters (juce::AudioPluginInstance& instance)
{
    const auto& parameters = instance.getParameters();
    printLine ("parameters: " + juce::String (parameters.size()));

    for (int index = 0; index < parameters.size(); ++index)
    {
        auto* parameter = parameters[index];
        auto line = "parameter " + juce::String (index) + ": " + parameter->getName (64);
        line << " | default " << parameter->getText (parameter->getDefaultValue(), 64);
        line << " | at 0 " << parameter->getText (0.0f, 64);
        line << " | at 1 " << parameter->getText (1.0f, 64);

        for (const auto* typed : { "6", "0.7", "ON" })
            line << " | typed " << typed << " -> " << parameter->getText (parameter->getValueForText (typed), 64);

        printLine (line);
    }
}

void printLayouts (juce::AudioPluginInstance& instance)
{
    const LayoutProbe probes[] = {
        { "mono", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono() },
        { "stereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() },
        { "5.1", juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1() },
        { "7.1.4", juce::AudioChannelSet::create7point1point4(), juce::AudioChannelSet::create7point1point4() },
        { "stereo-in/mono-out", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() },
        { "5.1-in/5.0-out", juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point0() },
        { "16ch-with-lfe", sixteenWithLfe(), sixteenWithLfe() },
        { "16ch-discrete", juce::AudioChannelSet::discreteChannels (16), juce::AudioChannelSet::discreteChannels (16) },
    };

    for (const auto& probe : probes)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (probe.input);
        layout.outputBuses.add (probe.output);
        const bool accepted = instance.checkBusesLayoutSupported (layout);
        printLine ("layout " + juce::String (probe.name) + ": " + (accepted ? "accepted" : "refused"));
    }
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: k48vorl-hostcheck PATH.vst3\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;

    const auto modulePath = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]).getFullPathName();
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, modulePath);

    if (found.isEmpty())
    {
        std::cerr << "no VST3 plug-in found in " << modulePath << '\n';
        return 1;
    }

    const auto& description = *found.getFirst();
    printLine ("name: " + description.name);
    printLine ("vendor: " + description.manufacturerName);
    printLine ("version: " + description.version);
    printLine ("category: " + description.category);
    printLine ("format: " + description.pluginFormatName);
    printLine ("instrument: " + juce::String (description.isInstrument ? "yes" : "no"));

    juce::String error;
    auto instance = format.createInstanceFromDescription (description, 48000.0, 512, error);
    if (instance == nullptr)
    {
        std::cerr << "cannot instantiate: " << error << '\n';
        return 1;
    }

    instance->prepareToPlay (48000.0, 512);
    printLine ("latency: " + juce::String (instance->getLatencySamples()));
    printLine ("tail: " + juce::String (instance->getTailLengthSeconds()));
    printLine ("midi-in: " + juce::String (instance->acceptsMidi() ? "yes" : "no"));
    printLine ("midi-out: " + juce::String (instance->producesMidi() ? "yes" : "no"));
    printLine ("double-precision: " + juce::String (instance->supportsDoublePrecisionProcessing() ? "yes" : "no"));
    printLine ("has-editor: " + juce::String (instance->hasEditor() ? "yes" : "no"));
    instance->releaseResources();

    printParameters (*instance);
    printLayouts (*instance);

    instance.reset();
    return 0;
}
