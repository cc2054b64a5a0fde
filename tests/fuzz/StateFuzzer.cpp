// A libFuzzer target for the bytes that reach the engine from outside: every
// input goes through the host's setStateInformation, the preset reader and a
// Default preset on disk, and must leave the processor as StateChecks wants
// it. Built only with -DK48_FUZZ=ON and Clang (scripts/fuzz.sh).

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "presets/PresetReader.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetFiles.h"
#include "processor/PresetStore.h"
#include "support/StateChecks.h"
#include "support/TemporaryHome.h"

namespace
{
struct FuzzWorld
{
    TemporaryHome home; // before anything looks for the preset root
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<PluginProcessor> processor;
    juce::File root;
};

FuzzWorld* world = nullptr;

void requireClean (const juce::String& problems, const char* entryPoint)
{
    if (problems.isEmpty())
        return;
    std::fprintf (stderr, "%s: %s\n", entryPoint, problems.toRawUTF8());
    std::abort();
}

bool writeBytes (const juce::File& file, const uint8_t* data, size_t size)
{
    juce::FileOutputStream out (file);
    return out.openedOk() && out.setPosition (0) && out.truncate().wasOk() && (size == 0 || out.write (data, size));
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    world = new FuzzWorld();
    world->root = PresetStore::getPresetRoot();
    world->root.createDirectory();
    world->processor = std::make_unique<PluginProcessor>();
    world->processor->prepareToPlay (48000.0, 64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t> (std::numeric_limits<int>::max()))
        return 0;

    auto& processor = *world->processor;
    processor.setStateInformation (data, static_cast<int> (size));
    requireClean (StateChecks::allProblems (processor, 1), "setStateInformation");

    const auto preset = world->root.getChildFile ("Fuzz.K48Preset");
    if (writeBytes (preset, data, size))
    {
        const auto read = PresetReader::read (preset);
        if (read.problem == PresetReader::Problem::none)
            processor.setStateInformation (read.data.getData(), static_cast<int> (read.data.getSize()));
        requireClean (StateChecks::allProblems (processor, 2), "preset reader");
    }

    if (writeBytes (world->root.getChildFile (PresetFiles::defaultPresetFileName()), data, size))
    {
        PluginProcessor fresh;
        fresh.prepareToPlay (48000.0, 64);
        requireClean (StateChecks::allProblems (fresh, 3), "Default preset");
    }
    return 0;
}
