/*
 * Checks that removing a preset or folder first tries the desktop trash and falls back to a
 * permanent delete when the trash refuses. The fixture starts each test with an empty folder and
 * no trash directory, and the tests then look at the "files" and "info" folders the trash is made
 * of. A replaceable mover stands in for the real trash where a refusal is needed. It stays set
 * beyond a single call, so TearDown resets it.
 */
#include <gtest/gtest.h>

#include "presets/PresetTrash.h"
#include "support/FileFaults.h"

#include <cstdlib>

namespace
{
// A folder of files to delete below the test's temporary home, and that
// home's desktop trash.
class PresetTrashTest : public ::testing::Test
{
protected:
    const juce::File home { juce::File::getSpecialLocation (juce::File::userHomeDirectory) };
    // Built from home, which therefore has to be declared before it: members are initialised in
    // the order of their declaration.
    const juce::File folder { home.getChildFile ("to delete") };
    const juce::File trash { juce::File (juce::CharPointer_UTF8 (std::getenv ("XDG_DATA_HOME"))).getChildFile ("Trash") };

    void SetUp() override
    {
        ASSERT_TRUE (home.getFullPathName().contains ("k48vorl-test-home"));
        ASSERT_TRUE (trash.isAChildOf (home));
        ASSERT_TRUE (folder.deleteRecursively());
        // deleteRecursively() also succeeds when nothing is there. The trash is not created again,
        // because one test needs it to be missing at first.
        ASSERT_TRUE (trash.deleteRecursively());
        ASSERT_TRUE (folder.createDirectory());
    }
    void TearDown() override
    {
        // An empty function removes a mover set by the test, which could otherwise refer to locals
        // of a test body that has already ended.
        PresetTrash::setTrashMover ({});
        folder.deleteRecursively();
        trash.deleteRecursively();
    }

    juce::File write (const juce::String& relativePath, const juce::String& text)
    {
        const auto file = folder.getChildFile (relativePath);
        // EXPECT is used because an ASSERT can only stand in a function that returns void.
        EXPECT_TRUE (file.getParentDirectory().createDirectory());
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    juce::StringArray trashed() const
    {
        juce::StringArray names;
        // Looks at the top level only, so a trashed folder counts as one entry. A missing trash
        // gives an empty list.
        for (const auto& entry : trash.getChildFile ("files").findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (entry.getFileName());
        // The file system promises no order, so the names are sorted before they are compared.
        names.sort (false);
        return names;
    }

    juce::String trashInfoFor (const juce::String& trashedName) const
    {
        // A missing info file reads as an empty string, which makes the callers' checks on its
        // contents fail.
        return trash.getChildFile ("info").getChildFile (trashedName + ".trashinfo").loadFileAsString();
    }
};
} // namespace

#if JUCE_LINUX
TEST_F (PresetTrashTest, DeletedPresetsAndFoldersCanBeRestoredFromTheDesktopTrash)
{
    const auto preset = write ("Live Set/Bass.K48Preset", "bass");
    // Shares its file name with the preset in "Live Set", so the two collide once both are in the
    // trash.
    const auto otherBass = write ("Bass.K48Preset", "other bass");

    EXPECT_EQ (PresetTrash::remove (preset), PresetTrash::Outcome::movedToTrash);
    EXPECT_FALSE (preset.exists());
    ASSERT_EQ (trashed(), juce::StringArray { "Bass.K48Preset" });
    EXPECT_EQ (trash.getChildFile ("files/Bass.K48Preset").loadFileAsString(), "bass");

    // The desktop restores a file to the place its .trashinfo names.
    const auto info = trashInfoFor ("Bass.K48Preset");
    EXPECT_TRUE (info.startsWith ("[Trash Info]"));
    const auto path = info.fromFirstOccurrenceOf ("\nPath=", false, false).upToFirstOccurrenceOf ("\n", false, false);
    // The path is stored with escapes, and both "to delete" and "Live Set" contain a space, so it
    // is decoded before the comparison.
    EXPECT_EQ (juce::URL::removeEscapeChars (path), preset.getFullPathName()) << info;
    EXPECT_TRUE (info.contains ("DeletionDate="));

    // A second file of the same name gets a name of its own in the trash.
    EXPECT_EQ (PresetTrash::remove (otherBass), PresetTrash::Outcome::movedToTrash);
    const auto names = trashed();
    // The second name is left open: what counts is that there are two entries, each with its own
    // info file.
    ASSERT_EQ (names.size(), 2);
    for (const auto& name : names)
        EXPECT_TRUE (trash.getChildFile ("info").getChildFile (name + ".trashinfo").existsAsFile()) << name;

    // Folders go whole, with what they hold.
    const auto liveSet = folder.getChildFile ("Live Set");
    // Bass has already left this folder, so a new file gives it contents to take along.
    write ("Live Set/Keys.K48Preset", "keys");
    EXPECT_EQ (PresetTrash::remove (liveSet), PresetTrash::Outcome::movedToTrash);
    EXPECT_FALSE (liveSet.exists());
    EXPECT_EQ (trash.getChildFile ("files/Live Set/Keys.K48Preset").loadFileAsString(), "keys");
    EXPECT_TRUE (trashInfoFor ("Live Set").contains ("DeletionDate="));
}

TEST_F (PresetTrashTest, TrashMissingAtFirstIsCreated)
{
    ASSERT_FALSE (trash.exists());
    const auto preset = write ("Pad.K48Preset", "pad");
    EXPECT_TRUE (PresetTrash::moveToTrash (preset));
    EXPECT_EQ (trashed(), juce::StringArray { "Pad.K48Preset" });
}

TEST_F (PresetTrashTest, RefusingTrashLeadsToAPermanentDeleteAndSaysSo)
{
    juce::StringArray asked;
    // This mover refuses without touching the file and notes what it was asked to move.
    PresetTrash::setTrashMover ([&asked] (const juce::File& f) { asked.add (f.getFileName()); return false; });

    const auto preset = write ("Lead.K48Preset", "lead");
    const auto sub = folder.getChildFile ("Sub");
    write ("Sub/Deeper/A.K48Preset", "a");

    EXPECT_EQ (PresetTrash::remove (preset), PresetTrash::Outcome::deletedPermanently);
    EXPECT_EQ (PresetTrash::remove (sub), PresetTrash::Outcome::deletedPermanently);
    EXPECT_FALSE (preset.exists());
    EXPECT_FALSE (sub.exists());
    // The trash is asked once per removal, and for "Sub" as a whole instead of for its contents.
    // The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ (asked, (juce::StringArray { "Lead.K48Preset", "Sub" }));
    EXPECT_TRUE (trashed().isEmpty());

    // A mover that claims success while the file stays is not believed.
    PresetTrash::setTrashMover ([] (const juce::File&) { return true; });
    const auto stubborn = write ("Stubborn.K48Preset", "x");
    // The result depends on whether the file is really gone, not on what the mover returns.
    EXPECT_FALSE (PresetTrash::moveToTrash (stubborn));

    // Nothing there: nothing removed.
    EXPECT_EQ (PresetTrash::remove (folder.getChildFile ("missing.K48Preset")), PresetTrash::Outcome::failed);
}

TEST_F (PresetTrashTest, PresetInAReadOnlyFolderStaysWhereItIs)
{
    const auto sub = folder.getChildFile ("Locked");
    const auto preset = write ("Locked/Keys.K48Preset", "keys");
    // Comes after the file is written, which needs a writable folder, and ends with the test body,
    // before TearDown deletes the folder.
    const FileFaults::ScopedUnwritableFolder locked (sub);
    if (! locked.isUnwritable())
        GTEST_SKIP() << "this process can write into read-only folders";

    // On Linux, taking a file out of a folder needs write permission on that folder, so both the
    // move to the trash and the permanent delete fail.
    EXPECT_EQ (PresetTrash::remove (preset), PresetTrash::Outcome::failed);
    EXPECT_EQ (preset.loadFileAsString(), "keys");
}
#endif
