/*
 * Checks that a new window size reaches the Default presets on disk and changes nothing else in
 * them. writeToDefaultPresets takes a list of files and reports them as rewritten, skipped or
 * failed, while withWindowSize makes the same kind of change on a state in memory. The tests build
 * states with the StateFiles helpers, rewrite them, then read them back as XML, as raw bytes or
 * through a real PluginProcessor, whose own saved state is the yardstick for the result.
 */
#include <gtest/gtest.h>

#include "processor/DefaultPresetSize.h"
#include "support/StateFiles.h"

using namespace StateFiles;

TEST (DefaultPresetSize, EveryDefaultFileKeepsItsOwnContent)
{
    // Used for its unique path; nothing exists there until createDirectory makes it a folder.
    const juce::TemporaryFile tree;
    const auto root = tree.getFile();
    ASSERT_TRUE (root.createDirectory());

    // The name matches in whatever case it is written and at any of these folder depths. The next
    // two files have the right name but unusable content, and the last has usable content under
    // another name.
    const auto top = root.getChildFile ("Default.K48Preset");
    const auto lower = root.getChildFile ("Live/default.k48preset");
    const auto upper = root.getChildFile ("Mix/Old/DEFAULT.K48PRESET");
    const auto damaged = root.getChildFile ("Broken/Default.K48Preset");
    const auto foreign = root.getChildFile ("Other/Default.K48Preset");
    const auto ordinary = root.getChildFile ("Loud.K48Preset");

    write (top, stateBlob (3.0f, { { "qv_k48_presetname", "Default" }, { "qv_k48_wwidth", 780.0 }, { "qv_k48_wheight", 577.0 } }));
    // Holds neither size entry, so both have to be appended.
    write (lower, stateBlob (7.0f, { { "qv_k48_presetname", "Live/default" } }));
    // Height stands before width, width occurs twice and there is no preset name, so a rewrite
    // that stops at the first match or relies on the order shows up here.
    write (upper, stateBlob (11.0f, { { "qv_k48_wheight", 500 }, { "qv_k48_wwidth", 700 }, { "qv_k48_wwidth", 701 } }));
    const char junk[] = "not a state at all";
    write (damaged, juce::MemoryBlock (junk, sizeof (junk)));
    // It has a width entry of its own, so it is skipped for being foreign and not for lacking
    // something to change.
    write (foreign, stateBlob (5.0f, { { "qv_k48_wwidth", 780 } }, "SomethingElse"));
    write (ordinary, stateBlob (1.0f, { { "qv_k48_wwidth", 780 } }));

    // Taken before the rewrite, as the files are compared byte for byte afterwards.
    juce::MemoryBlock damagedBefore, foreignBefore, ordinaryBefore;
    ASSERT_TRUE (damaged.loadFileAsData (damagedBefore));
    ASSERT_TRUE (foreign.loadFileAsData (foreignBefore));
    ASSERT_TRUE (ordinary.loadFileAsData (ordinaryBefore));

    const juce::Array<juce::File> files { top, lower, upper, damaged, foreign, ordinary };
    const auto outcome = DefaultPresetSize::writeToDefaultPresets (files, 1000.0f, 740.0f);

    // The lists keep the order of the input. The ordinary preset appears in none of them: of six
    // files, three are rewritten, two skipped and none failed.
    EXPECT_EQ (outcome.rewritten, (juce::Array<juce::File> { top, lower, upper }));
    EXPECT_EQ (outcome.skipped, (juce::Array<juce::File> { damaged, foreign }));
    EXPECT_TRUE (outcome.failed.isEmpty());

    // The differing drive values show that each file kept its own state instead of receiving a
    // copy of another. "(missing)" stands for an absent entry: the rewrite must not invent a
    // preset name.
    struct Expected
    {
        juce::File file;
        const char* drive;
        const char* name;
    };
    for (const auto& x : { Expected { top, "3.0", "Default" }, Expected { lower, "7.0", "Live/default" },
                           Expected { upper, "11.0", "(missing)" } })
    {
        const auto xml = readXml (x.file);
        ASSERT_NE (xml, nullptr) << x.file.getFullPathName();
        EXPECT_EQ (driveOf (*xml), x.drive) << x.file.getFullPathName();
        EXPECT_EQ (extraValue (*xml, "qv_k48_presetname"), x.name);
        EXPECT_EQ (extraValue (*xml, "qv_k48_wwidth"), "1000.0");
        EXPECT_EQ (extraValue (*xml, "qv_k48_wheight"), "740.0");
    }

    // Entries appended where missing, "id" first, then "value".
    const auto lowerXml = readXml (lower);
    // The width was appended too, but ahead of the height, which is therefore the last child. Both
    // orders matter for the byte comparison with the processor's own state further down.
    auto* appended = lowerXml->getChildElement (lowerXml->getNumChildElements() - 1);
    EXPECT_EQ (appended->getAttributeName (0), "id");
    EXPECT_EQ (appended->getAttributeName (1), "value");
    EXPECT_EQ (appended->getStringAttribute ("id"), "qv_k48_wheight");

    // Every matching entry changes, and nothing is appended when one matched.
    const auto upperXml = readXml (upper);
    // The former 700 and 701 must both read 1000.0; a count of 3 would mean an entry was appended
    // despite the matches.
    int widths = 0;
    for (auto* child : upperXml->getChildWithTagNameIterator ("EXTRA"))
        if (child->getStringAttribute ("id") == "qv_k48_wwidth")
        {
            ++widths;
            EXPECT_EQ (child->getStringAttribute ("value"), "1000.0");
        }
    EXPECT_EQ (widths, 2);

    // Unreadable, foreign and ordinary presets keep their bytes.
    auto bytesOf = [] (const juce::File& file) {
        juce::MemoryBlock data; // loadFileAsData appends
        // An ASSERT cannot stand here, because it returns without a value and this lambda returns
        // the data.
        EXPECT_TRUE (file.loadFileAsData (data));
        return data;
    };
    EXPECT_EQ (bytesOf (damaged), damagedBefore);
    EXPECT_EQ (bytesOf (foreign), foreignBefore);
    EXPECT_EQ (bytesOf (ordinary), ordinaryBefore);

    // No temporary file is left beside any of them.
    EXPECT_EQ (root.findChildFiles (juce::File::findFiles, true, ".*").size(), 0);

    ASSERT_TRUE (root.deleteRecursively());
}

TEST (DefaultPresetSize, EmptyOrMissingFilesAreSkipped)
{
    const juce::TemporaryFile tree;
    const auto root = tree.getFile();
    const auto empty = root.getChildFile ("Default.K48Preset");
    ASSERT_TRUE (root.createDirectory());
    ASSERT_TRUE (empty.create());

    // One file exists with no bytes, the other path does not exist. Both count as skipped, not
    // failed, and the empty one must stay empty.
    const auto outcome = DefaultPresetSize::writeToDefaultPresets ({ empty, root.getChildFile ("Gone/Default.K48Preset") },
                                                                   900.0f, 666.0f);
    EXPECT_TRUE (outcome.rewritten.isEmpty());
    EXPECT_EQ (outcome.skipped.size(), 2);
    EXPECT_EQ (empty.getSize(), 0);
    // An empty state gives an empty result; no new state is made up around the size.
    EXPECT_TRUE (DefaultPresetSize::withWindowSize ({}, 1.0f, 1.0f).isEmpty());
    ASSERT_TRUE (root.deleteRecursively());
}

TEST (DefaultPresetSize, RewriteIsWhatTheProcessorSavesWithThatSize)
{
    // With size entries to change and without any: the rewritten preset is
    // byte for byte the state the processor saves after storing that size.
    for (const auto& blob : { stateBlob (4.0f, { { "qv_k48_presetname", "Default" }, { "qv_k48_wwidth", 780.0 }, { "qv_k48_wheight", 577.0 } }),
                              stateBlob (-2.5f, { { "qv_k48_intensity_s", 40.0 } }) })
    {
        PluginProcessor processor;
        loadState (processor, blob);
        // Saved by the processor itself instead of using the blob, so the two sides compared below
        // can differ in the size entries alone.
        const auto before = saveState (processor);

        // Width goes first, as in the rewrite, because the second blob has no size entries and the
        // order of storing them shows in the bytes.
        processor.setStateEntry (1000.0, windowWidthKey, extraTypeName);
        processor.setStateEntry (740.0, windowHeightKey, extraTypeName);
        EXPECT_EQ (DefaultPresetSize::withWindowSize (before, 1000.0f, 740.0f), saveState (processor));
    }
}

TEST (DefaultPresetSize, EntriesMatchAsTheLoadedPresetReadsThem)
{
    // Entries a hand-edited preset may hold: an id in capitals, the value
    // written before the id, the type in lower case. The rewrite changes
    // them where they stand, so the size that a loaded preset reads back is
    // the new one and no second entry appears.
    juce::XmlElement root ("K48Vorl");
    auto* width = root.createNewChildElement ("EXTRA");
    width->setAttribute ("id", "QV_K48_WWIDTH");
    width->setAttribute ("value", "780.0");
    auto* height = root.createNewChildElement ("extra");
    height->setAttribute ("value", "577.0");
    height->setAttribute ("id", windowHeightKey);
    juce::MemoryBlock blob;
    // Wraps the XML in the binary form that withWindowSize takes and setStateInformation reads.
    juce::AudioProcessor::copyXmlToBinary (root, blob);

    const auto rewritten = DefaultPresetSize::withWindowSize (blob, 1000.0f, 740.0f);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (rewritten.getData(), static_cast<int> (rewritten.getSize()));
    ASSERT_NE (xml, nullptr);
    // Both entries were matched in place; a missed one would have been joined by an appended
    // third.
    EXPECT_EQ (xml->getNumChildElements(), 2);

    // Reading back through the processor proves that the rewrite and the loader agree on what
    // matches. Otherwise the old 780.0 or 577.0 could still win.
    PluginProcessor processor;
    loadState (processor, rewritten);
    EXPECT_EQ (processor.getStateEntry (windowWidthKey, extraTypeName).toString(), "1000.0");
    EXPECT_EQ (processor.getStateEntry (windowHeightKey, "extra").toString(), "740.0");
}
