// The preset browser's listings as the message thread runs them: a folder of
// N presets into the list (filter and sort), a folder of N sub-folders into
// the tree (listing, items and their natural order), and the question every
// painted row asks (does the folder have sub-folders). Files live in a fresh
// temporary home.

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "presets/MListBoxModel.h"
#include "presets/MTreeView.h"
#include "presets/MTreeViewItem.h"
#include "processor/Identifiers.h"
#include "support/BenchmarkMain.h"

namespace
{
juce::File benchFolder (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("bench").getChildFile (name);
}

// Names as users write them: mixed case, numbered takes.
juce::String nameFor (int i)
{
    return juce::String (i % 3 == 0 ? "Bass " : i % 3 == 1 ? "lead "
                                                           : "Pad Take ")
        + juce::String (i * 7919 % 1000);
}

const juce::File& presetFolderOf (int count)
{
    static std::map<int, juce::File> folders;
    auto& folder = folders[count];
    if (folder == juce::File())
    {
        folder = benchFolder ("presets-" + juce::String (count));
        folder.createDirectory();
        for (int i = 0; i < count; ++i)
            folder.getChildFile (nameFor (i) + " " + juce::String (i) + presetExtension).replaceWithText ("preset");
        folder.getChildFile ("Default" + presetExtension).replaceWithText ("preset");
    }
    return folder;
}

const juce::File& subFolderTreeOf (int count)
{
    static std::map<int, juce::File> folders;
    auto& folder = folders[count];
    if (folder == juce::File())
    {
        folder = benchFolder ("folders-" + juce::String (count));
        for (int i = 0; i < count; ++i)
            folder.getChildFile (nameFor (i) + " " + juce::String (i)).createDirectory();
    }
    return folder;
}

void listFolderOfPresets (benchmark::State& state)
{
    const auto& folder = presetFolderOf ((int) state.range (0));
    MListBoxModel model;
    for (auto _ : state)
    {
        model.setFolder (folder);
        benchmark::DoNotOptimize (model.files.size());
    }
    state.SetComplexityN (state.range (0));
}

void openFolderOfSubFolders (benchmark::State& state)
{
    const auto& folder = subFolderTreeOf ((int) state.range (0));
    MTreeView tree;
    MTreeViewItem root (folder, {});
    tree.setRootItem (&root);
    for (auto _ : state)
    {
        root.setOpen (false);
        root.setOpen (true);
        benchmark::DoNotOptimize (root.getNumSubItems());
    }
    tree.setRootItem (nullptr);
    state.SetComplexityN (state.range (0));
}

void askWhetherARowHasSubFolders (benchmark::State& state)
{
    const auto& folder = subFolderTreeOf (1000);
    MTreeViewItem item (folder, {});
    for (auto _ : state)
        benchmark::DoNotOptimize (item.mightContainSubItems());
}
} // namespace

BENCHMARK (listFolderOfPresets)->Arg (100)->Arg (500)->Arg (2000)->Unit (benchmark::kMillisecond);
BENCHMARK (openFolderOfSubFolders)->Arg (100)->Arg (1000)->Unit (benchmark::kMillisecond);
BENCHMARK (askWhetherARowHasSubFolders)->Unit (benchmark::kMicrosecond);

void registerBenchmarks()
{
}
