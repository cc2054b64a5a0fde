// A minimal VST3 host: loads a built .vst3 module through the framework's
// VST3 hosting, exactly as a DAW would, and prints what the host sees (name,
// vendor, version, category, latency, parameters and their texts, program
// lists as the module's unit info reports them, accepted bus layouts). Exits
// non-zero when the module cannot be loaded.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <iostream>
#include <memory>

// The VST3 interfaces the framework's host does not show: the program lists.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wpedantic", "-Wextra")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#if K48_HOSTCHECK_X11
 #include <X11/Xlib.h>
#endif

namespace
{
#if K48_HOSTCHECK_X11
// Reports X errors and carries on, as hosts do; without a window manager the
// framework sets properties whose atoms the server does not have yet.
int reportXError (Display*, XErrorEvent* event)
{
    std::cerr << "X error " << static_cast<int> (event->error_code) << " on request "
              << static_cast<int> (event->request_code) << " (ignored)\n";
    return 0;
}
#endif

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

// Trim typed as text the way a user types into a host's parameter field, then
// a sine 6 dB over full scale played through the module: the peak shows the
// attenuation the text selected (MODERN's ceiling of 0.97724 times the gain).
void printTypedTrim (juce::AudioPluginInstance& instance)
{
    juce::AudioProcessorParameter* trim = nullptr;
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (64) == "Trim")
            trim = parameter;
    if (trim == nullptr)
    {
        printLine ("trim: not found");
        return;
    }

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    for (const auto* typed : { "-6", "-6.0", "6", "6 dB" })
    {
        trim->setValueNotifyingHost (trim->getValueForText (typed));
        instance.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        float peak = 0.0f;
        for (int index = 0; index < 20; ++index)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (channel, i, 2.0f * (float) std::sin (juce::MathConstants<double>::twoPi * 997.0 * (index * blockSize + i) / sampleRate));
            instance.processBlock (block, midi);
            peak = juce::jmax (peak, block.getMagnitude (0, blockSize));
        }
        instance.releaseResources();

        printLine ("trim typed " + juce::String (typed) + " -> " + trim->getText (trim->getValue(), 64)
                   + " | output peak " + juce::String (peak, 4));
    }
    trim->setValueNotifyingHost (trim->getDefaultValue());
}

juce::String fromString128 (const Steinberg::Vst::String128 text)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

// What the module itself answers through IUnitInfo, the interface hosts and
// the SDK's validator list programs with: each list and each program's name.
// A host shows an empty name as a blank entry, so the count of empty names
// is printed as well.
void printProgramLists (juce::AudioPluginInstance& instance)
{
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    };
    ComponentFinder finder;
    instance.getExtensions (finder);

    Steinberg::Vst::IUnitInfo* unitInfo = nullptr;
    if (finder.component == nullptr
        || finder.component->queryInterface (Steinberg::Vst::IUnitInfo_iid, reinterpret_cast<void**> (&unitInfo)) != Steinberg::kResultOk
        || unitInfo == nullptr)
    {
        printLine ("program lists: no unit info");
        return;
    }

    const int listCount = unitInfo->getProgramListCount();
    printLine ("program lists: " + juce::String (listCount));
    int emptyNames = 0;
    for (int list = 0; list < listCount; ++list)
    {
        Steinberg::Vst::ProgramListInfo info {};
        if (unitInfo->getProgramListInfo (list, info) != Steinberg::kResultOk)
        {
            printLine ("program list " + juce::String (list) + ": no info");
            continue;
        }
        printLine ("program list " + juce::String (list) + ": " + fromString128 (info.name) + " | "
                   + juce::String (info.programCount) + " programs");

        for (int program = 0; program < info.programCount; ++program)
        {
            Steinberg::Vst::String128 name {};
            const bool answered = unitInfo->getProgramName (info.id, program, name) == Steinberg::kResultOk;
            const auto text = answered ? fromString128 (name) : juce::String();
            if (text.trim().isEmpty())
                ++emptyNames;
            printLine ("program " + juce::String (list) + "." + juce::String (program) + ": "
                       + (answered ? "\"" + text + "\"" : juce::String ("no answer")));
        }
    }
    printLine ("program names empty: " + juce::String (emptyNames));
    unitInfo->release();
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
// Opens the plug-in's editor in a real window, lets it run, resizes it and
// closes it again, as a user clicking through a host does. On the last round
// the instance is destroyed right after its editor closed.
bool cycleEditor (std::unique_ptr<juce::AudioPluginInstance>& instance, int cycles)
{
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        if (editor == nullptr)
        {
            std::cerr << "no editor on cycle " << cycle << '\n';
            return false;
        }

        editor->setOpaque (true);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable);
        editor->setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (40);

        const auto original = editor->getBounds();
        const float factor = (cycle % 2 == 0) ? 1.25f : 0.8f;
        editor->setSize (juce::roundToInt ((float) original.getWidth() * factor),
                         juce::roundToInt ((float) original.getHeight() * factor));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        // Work the window system queued for this window runs before it goes.
        editor->removeFromDesktop();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        editor.reset();

        if (cycle == cycles - 1)
            instance.reset();
        else
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray arguments;
    for (int index = 1; index < argc; ++index)
        arguments.add (argv[index]);

    int editorCycles = 0;
    if (const auto flag = arguments.indexOf ("--editor-cycles"); flag >= 0 && flag + 1 < arguments.size())
    {
        editorCycles = juce::jmax (1, arguments[flag + 1].getIntValue());
        arguments.removeRange (flag, 2);
    }

    if (arguments.size() != 1)
    {
        std::cerr << "usage: k48vorl-hostcheck [--editor-cycles N] PATH.vst3\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;

#if K48_HOSTCHECK_X11
    XSetErrorHandler (reportXError);
#endif

    const auto modulePath = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[0]).getFullPathName();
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
    printTypedTrim (*instance);
    printProgramLists (*instance);
    printLayouts (*instance);

    if (editorCycles > 0)
    {
        if (! cycleEditor (instance, editorCycles))
            return 1;
        printLine ("editor cycles: " + juce::String (editorCycles) + " done");
    }

    instance.reset();
    return 0;
}
