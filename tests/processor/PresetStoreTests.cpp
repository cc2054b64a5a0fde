/*
 * Runs the preset store against real files below a temporary home and checks both the folder's
 * contents and the processor's live state. The fixture empties the root, strips the extra entries
 * from the state and hands the store the processor's tree and undo manager; this has to happen
 * before any store call. Most tests give Drive one value in the live state and another in a file,
 * so the value found afterwards tells whether a preset was loaded. Others cover failed writes,
 * which must leave neither partial files nor damaged presets, and the handling of hidden
 * temporaries.
 */
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/ProcessorParameters.h"
#include "processor/PresetFiles.h"
#include "processor/PresetStore.h"
#include "support/FileFaults.h"

#include <cstdlib>

namespace
{
// Parameters and extra entries are both children with an id and a value, so one pair of property
// names serves for either.
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };

// Keeps the order of the children in the tree, which the check of the default entries relies on.
juce::Array<juce::ValueTree> extraEntries (const juce::ValueTree& tree)
{
    juce::Array<juce::ValueTree> entries;
    for (const auto& child : tree)
        if (child.hasType (extraTypeName))
            entries.add (child);
    return entries;
}

juce::ValueTree readState (const juce::File& file)
{
    juce::MemoryBlock data;
    // A missing or unreadable file gives an invalid tree, so callers see empty properties and no
    // crash.
    if (! file.loadFileAsData (data))
        return {};
    const auto xml = juce::AudioProcessor::getXmlFromBinary (data.getData(), static_cast<int> (data.getSize()));
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

float driveIn (const juce::ValueTree& state)
{
    // If the file or its Drive child is missing, the property is empty and converts to 0. The
    // tests therefore expect values other than 0 from here, such as 6 or 9.
    return static_cast<float> (state.getChildWithProperty (idProperty, driveParamId).getProperty (valueProperty));
}

// Relative paths, sorted and joined, for readable comparisons.
juce::String namesBelow (const juce::File& folder, const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& file : files)
        names.add (file.getRelativePathFrom (folder));
    // Folder searches promise no order, so the names are sorted, with regard to case, before they
    // are compared.
    names.sort (false);
    return names.joinIntoString (", ");
}

// Everything in a folder, hidden files and subfolders included.
juce::String contentsOf (const juce::File& folder)
{
    // Hidden files count too, so a comparison with this text also catches a temporary left behind
    // by a write. An empty folder gives an empty text.
    return namesBelow (folder, folder.findChildFiles (juce::File::findFilesAndDirectories, true));
}

// Every test starts on an empty preset root below the temporary home, with a
// processor whose state holds no "EXTRA" entries, and leaves no preset behind
// for the next processor to load.
class PresetStoreTest : public ::testing::Test
{
protected:
    PluginProcessor processor;
    // The store is given the addresses of the processor's tree and undo manager. Declared after
    // the processor, it is destroyed before it.
    PresetStore store;
    const juce::File root { PresetStore::getPresetRoot() };

    void SetUp() override { startClean(); }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp has failed, so the path is checked again before
        // anything is deleted.
        if (root.getFullPathName().contains ("k48vorl-test-home"))
            root.deleteRecursively();
    }

    // An empty root and a state without "EXTRA" entries; cases of one test
    // call it again between them.
    void startClean()
    {
        // The root is wiped: never anywhere but below the test's own home.
        ASSERT_TRUE (root.getFullPathName().contains ("k48vorl-test-home")) << root.getFullPathName();
        // Deleting a folder that does not exist counts as success, so this also holds on a first
        // run.
        ASSERT_TRUE (root.deleteRecursively());
        ASSERT_TRUE (root.createDirectory());

        // The entries are removed from a copy, which then replaces the live state. They are
        // gathered in an array first, so that removing them does not disturb a walk over the
        // children.
        auto fresh = processor.valueTreeState.copyState();
        for (auto& entry : extraEntries (fresh))
            fresh.removeChild (entry, nullptr);
        processor.valueTreeState.replaceState (fresh);
        ASSERT_FALSE (PluginProcessor::hasExtraEntries (processor.valueTreeState));

        store.setValueTreeState (&processor.valueTreeState);
        store.setUndoManager (&processor.undoManager);
    }

    // A preset file holding the processor's state with Drive set to `drive`
    // and the recorded name `name`.
    void writePreset (const juce::File& file, float drive, const juce::String& name)
    {
        // Only the copy is changed. The live Drive keeps its value, so a test can tell a loaded
        // preset from an untouched state.
        auto state = processor.valueTreeState.copyState();
        state.getChildWithProperty (idProperty, driveParamId).setProperty (valueProperty, drive, nullptr);
        juce::ValueTree entry (extraTypeName);
        entry.setProperty (idProperty, presetNameKey, nullptr);
        entry.setProperty (valueProperty, name, nullptr);
        state.appendChild (entry, nullptr);

        juce::MemoryBlock bytes;
        // The same binary form that getXmlFromBinary reads, which lets readState open these files
        // too.
        juce::AudioProcessor::copyXmlToBinary (*state.createXml(), bytes);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    }

    // An absent entry reads as "-1", not as an empty text.
    juce::String entry (const juce::String& key) { return processor.getStateEntry (key, extraTypeName).toString(); }

    void expectTheThreeDefaultEntries (const juce::ValueTree& state)
    {
        // The order is part of the check: name, width, height. The sizes are converted to double
        // because they are numbers in a live tree but text once read from a file.
        const auto entries = extraEntries (state);
        ASSERT_EQ (entries.size(), 3);
        EXPECT_EQ (entries[0]["id"].toString(), presetNameKey);
        EXPECT_EQ (entries[0]["value"].toString(), "Default");
        EXPECT_EQ (entries[1]["id"].toString(), windowWidthKey);
        EXPECT_DOUBLE_EQ (static_cast<double> (entries[1]["value"]), 780.0);
        EXPECT_EQ (entries[2]["id"].toString(), windowHeightKey);
        EXPECT_DOUBLE_EQ (static_cast<double> (entries[2]["value"]), 577.0);
    }
};
} // namespace

#if JUCE_LINUX
TEST_F (PresetStoreTest, RootLiesInTheUsersDocumentsFolder)
{
    // The rest of the test is only meaningful when HOME already points to the temporary home.
    const juce::File home (juce::CharPointer_UTF8 (std::getenv ("HOME")));
    ASSERT_TRUE (home.getFileName().startsWith ("k48vorl-test-home"));

    EXPECT_EQ (PresetStore::getPresetRoot(), home.getChildFile ("Documents/Quorvan/K48 Vorl/Presets"));
    EXPECT_EQ (store.getPresetFolder(), PresetStore::getPresetRoot());
}
#endif

TEST_F (PresetStoreTest, MissingOrEmptyRootGetsADefaultPresetThatIsLoaded)
{
    // Both cases must end the same way, so startClean resets the root and the entries between
    // them.
    for (const bool rootExists : { true, false })
    {
        SCOPED_TRACE (rootExists ? "empty root" : "missing root");
        startClean();
        if (! rootExists)
        {
            ASSERT_TRUE (root.deleteRecursively());
        }
        // A root that does not exist has to list as empty, just like one without files.
        EXPECT_TRUE (store.listPresetFiles().isEmpty());
        // Set before the load, because the new Default preset is written from the current state: 6
        // dB must turn up in the file and still be there after loading it.
        setParameter (processor, driveParamId, 6.0f);

        store.loadDefaultPreset (processor);

        EXPECT_EQ (contentsOf (root), "Default.K48Preset");
        const auto written = readState (root.getChildFile ("Default.K48Preset"));
        EXPECT_NEAR (driveIn (written), 6.0f, 0.01f);
        expectTheThreeDefaultEntries (written);

        expectTheThreeDefaultEntries (processor.valueTreeState.copyState());
        EXPECT_NEAR (parameterValue (processor, driveParamId), 6.0f, 0.01f);
        // Creating and loading the preset must not leave a step that the user could undo.
        EXPECT_FALSE (processor.undoManager.canUndo());
    }
}

TEST_F (PresetStoreTest, DefaultPresetNameInAnyLetterCaseIsLoadedAndNotRewritten)
{
    for (const auto* name : { "DEFAULT.K48PRESET", "default.k48preset", "deFAULT.K48Preset" })
    {
        SCOPED_TRACE (name);
        startClean();
        // Neither 9 dB nor "Mine" could come from a newly created preset, so finding them proves
        // that this file was loaded.
        writePreset (root.getChildFile (name), 9.0f, "Mine");

        store.loadDefaultPreset (processor);

        // The exact spelling is compared, so a second file beside it or a renamed one would fail.
        EXPECT_EQ (contentsOf (root), name);
        EXPECT_NEAR (parameterValue (processor, driveParamId), 9.0f, 0.01f);
        EXPECT_EQ (entry (presetNameKey), "Mine");
        // The file holds just a name entry. Loading it replaces the state and adds no default
        // window size.
        EXPECT_EQ (entry (windowWidthKey), "-1");
    }
}

TEST_F (PresetStoreTest, DefaultPresetOnlyInASubfolderDoesNotCount)
{
    const auto nested = root.getChildFile ("Live/Default.K48Preset");
    // The nested file holds 9 dB and the live state 2 dB. Ending at 2 shows that the subfolder's
    // preset was passed over and a new one was written to the root.
    writePreset (nested, 9.0f, "Live/Default");
    setParameter (processor, driveParamId, 2.0f);

    store.loadDefaultPreset (processor);

    EXPECT_NEAR (parameterValue (processor, driveParamId), 2.0f, 0.01f);
    EXPECT_EQ (entry (presetNameKey), "Default");
    EXPECT_TRUE (root.getChildFile ("Default.K48Preset").existsAsFile());
    EXPECT_NEAR (driveIn (readState (nested)), 9.0f, 0.01f);
}

TEST_F (PresetStoreTest, ZeroByteDefaultPresetLeavesTheStateAlone)
{
    const auto empty = root.getChildFile ("Default.K48Preset");
    // An empty file still counts as an existing Default preset, so none is written over it. It
    // holds nothing to load either, which is why the state gains no entries.
    ASSERT_TRUE (empty.create());
    setParameter (processor, driveParamId, 3.0f);

    store.loadDefaultPreset (processor);

    EXPECT_NEAR (parameterValue (processor, driveParamId), 3.0f, 0.01f);
    EXPECT_FALSE (PluginProcessor::hasExtraEntries (processor.valueTreeState));
    EXPECT_EQ (contentsOf (root), "Default.K48Preset");
    EXPECT_EQ (empty.getSize(), 0);
}

TEST_F (PresetStoreTest, CreateReportsOnlyAFileItWrote)
{
    // A Default preset in the list: nothing written, the state untouched.
    const juce::Array<juce::File> existing { root.getChildFile ("Sub/DEFAULT.K48PRESET") };
    // The list alone decides: this file was never written, lies in a subfolder and is spelled in
    // capitals, yet it counts as a Default preset.
    EXPECT_EQ (store.createDefaultPresetIfMissing (existing), existing);
    EXPECT_FALSE (PluginProcessor::hasExtraEntries (processor.valueTreeState));
    EXPECT_EQ (contentsOf (root), "");

    const juce::Array<juce::File> other { root.getChildFile ("Other.K48Preset") };
    // One file goes in and two come out, with the new one added at the end.
    const auto result = store.createDefaultPresetIfMissing (other);
    ASSERT_EQ (result.size(), 2);
    EXPECT_EQ (result[1], root.getChildFile ("Default.K48Preset"));
    expectTheThreeDefaultEntries (readState (result[1]));
}

#if JUCE_LINUX
TEST_F (PresetStoreTest, UnwritableRootKeepsTheStateApartFromTheDefaultEntries)
{
    setParameter (processor, driveParamId, 4.0f);
    const FileFaults::ScopedUnwritableFolder locked (root);
    // Some accounts, such as root on Linux, can write despite read-only permissions, and the
    // failure cannot be provoked there.
    if (! locked.isUnwritable())
    {
        GTEST_SKIP() << "this process can write into read-only folders";
    }

    store.loadDefaultPreset (processor);

    EXPECT_EQ (contentsOf (root), "");
    EXPECT_NEAR (parameterValue (processor, driveParamId), 4.0f, 0.01f);
    // The default entries go into the live state even though no file could be written.
    expectTheThreeDefaultEntries (processor.valueTreeState.copyState());

    // The write that failed is not reported as a new file.
    EXPECT_TRUE (store.createDefaultPresetIfMissing ({}).isEmpty());
    EXPECT_EQ (contentsOf (root), "");
}

TEST_F (PresetStoreTest, ShortWriteIsNeverTakenForASavedPreset)
{
    // Room for far fewer bytes than any state holds.
    {
        // The limit sits in its own block so that it is gone before the checks and writes that
        // follow.
        const FileFaults::ScopedFileSizeLimit limit (64);
        EXPECT_TRUE (store.createDefaultPresetIfMissing ({}).isEmpty());
    }
    // Nothing at all may remain, neither a cut-off preset nor a hidden temporary.
    EXPECT_EQ (contentsOf (root), "");

    // A good preset stays as it was when its rewrite falls short.
    const auto preset = root.getChildFile ("Default.K48Preset");
    writePreset (preset, 9.0f, "Default");
    juce::MemoryBlock before;
    // Read from disk before the failed rewrite, so the comparison is byte for byte with what the
    // preset really held.
    ASSERT_TRUE (preset.loadFileAsData (before));

    juce::MemoryBlock replacement;
    processor.getStateInformation (replacement);
    {
        const FileFaults::ScopedFileSizeLimit limit (64);
        EXPECT_FALSE (PresetFiles::replaceContent (preset, replacement));
    }

    juce::MemoryBlock afterShortWrite;
    ASSERT_TRUE (preset.loadFileAsData (afterShortWrite));
    EXPECT_EQ (afterShortWrite.getSize(), before.getSize());
    EXPECT_TRUE (afterShortWrite == before);
    EXPECT_EQ (contentsOf (root), "Default.K48Preset");

    // The same data goes through once the limit is lifted, so the earlier refusal came from the
    // short write and not from the content.
    EXPECT_TRUE (PresetFiles::replaceContent (preset, replacement));
    juce::MemoryBlock afterGoodWrite;
    ASSERT_TRUE (preset.loadFileAsData (afterGoodWrite));
    EXPECT_TRUE (afterGoodWrite == replacement);
}
#endif

TEST_F (PresetStoreTest, EmptyDataIsRefusedAndDeletesNothing)
{
    const auto preset = root.getChildFile ("A.K48Preset");
    writePreset (preset, 1.0f, "A");

    // An empty block must return false and leave the old file in place, since writing it would
    // lose the preset.
    EXPECT_FALSE (PresetFiles::replaceContent (preset, {}));
    EXPECT_GT (preset.getSize(), 0);
}

TEST_F (PresetStoreTest, HiddenTemporariesAreNeverListedAndRemovedOnlyWhenStale)
{
    const auto anHourAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1.0);
    // All four names start with a dot and end in the preset extension in some letter case, so only
    // the dot sets them apart from real presets. Each age is tested both in the root and in a
    // subfolder.
    const auto fresh = root.getChildFile (".Default_temp1a2b3c.K48Preset");
    const auto freshNested = root.getChildFile ("Live/.Bass_temp99.k48preset");
    const auto stale = root.getChildFile ("._Default.K48Preset");
    const auto staleNested = root.getChildFile ("Live/Deep/.Old_temp7.K48Preset");

    for (const auto& file : { fresh, freshNested, stale, staleNested })
        writePreset (file, 9.0f, "hidden");
    // The time is set after writing, because writing a file makes it fresh again.
    for (const auto& file : { stale, staleNested })
        ASSERT_TRUE (file.setLastModificationTime (anHourAgo));

    writePreset (root.getChildFile ("A.K48Preset"), 1.0f, "A");
    writePreset (root.getChildFile ("Live/B.K48PRESET"), 2.0f, "Live/B");
    ASSERT_TRUE (root.getChildFile ("Live/notes.txt").replaceWithText ("not a preset"));

    // This call lists the presets and also clears out the stale temporaries, so the four checks
    // below depend on it. It accepts the extension in any letter case and leaves out the text
    // file.
    EXPECT_EQ (namesBelow (root, store.listPresetFiles()), "A.K48Preset, Live/B.K48PRESET");

    EXPECT_TRUE (fresh.existsAsFile());
    EXPECT_TRUE (freshNested.existsAsFile());
    EXPECT_FALSE (stale.exists());
    EXPECT_FALSE (staleNested.exists());

    // A hidden Default-like temporary is no Default preset: a real one is
    // written, the temporary is neither loaded nor touched.
    setParameter (processor, driveParamId, 2.0f);
    // The hidden files hold 9 dB, so a Drive still at 2 shows that none of them was loaded.
    store.loadDefaultPreset (processor);
    EXPECT_TRUE (root.getChildFile ("Default.K48Preset").existsAsFile());
    EXPECT_NEAR (parameterValue (processor, driveParamId), 2.0f, 0.01f);
    EXPECT_TRUE (fresh.existsAsFile());
}
