/*
 * Drops presets and folders on tree items while the file system refuses part of the work, and
 * checks that sources survive a failed drop and that no half-written copy remains. The fixture
 * writes a preset tree, builds a browser over it and calls the tree items' drop handlers directly;
 * warnings land in a recorder and are compared word for word. A size limit on files plays the full
 * disk, and a folder under /dev/shm, linked in as Stick, plays the second file system. Apart from
 * the includes, the code is built on Linux alone.
 */
#include <gtest/gtest.h>

#include "presets/PresetTreeTestSupport.h"
#include "support/FileFaults.h"

#include <cstdlib>
#include <functional>
#include <string>

#if JUCE_LINUX
 #include <sys/stat.h>

using namespace PresetTreeTestSupport;

namespace
{
using WidgetTestSupport::deliverPendingMessages;

// Larger than the room a test leaves on its "full disk".
const juce::String bigPreset = juce::String::repeatedString ("0123456789abcdef", 512);
// bigPreset is 16 x 512 = 8192 bytes, eight times this limit, while "small" (5 bytes) and "small
// in the pack" (17 bytes) fit under it. One drop can therefore hold a file that fails next to one
// that passes.
constexpr rlim_t roomOnAFullDisk = 1024;

// A new folder of a name no other test process can take at the same time
// (test processes run in parallel); no folder when the parent has no room.
juce::File madeFolderIn (const std::string& parent)
{
    // mkdtemp writes the final name over the six X's in place, so the pattern has to be a writable
    // buffer and holds the real path afterwards.
    std::string pattern = parent + "/k48-other-disk-XXXXXX";
    if (::mkdtemp (pattern.data()) == nullptr)
        return {};
    return juce::File (juce::String (pattern));
}

// A folder on a file system of its own (the shared-memory one), linked into
// the preset tree as "Stick": a USB stick mounted inside the presets.
struct OtherFileSystem
{
    explicit OtherFileSystem (const juce::File& presetRoot)
        : folder (madeFolderIn ("/dev/shm"))
    {
        // The struct keyword picks the type over the function of the same name; the braces zero
        // it.
        struct stat here
        {
        };
        struct stat there
        {
        };
        // The order matters: a folder that could not be made ends the chain before stat sees its
        // path, and the link comes last, so no Stick appears in the tree unless the two device
        // numbers differ. Tests skip themselves when this stays false.
        available = folder != juce::File() && folder.isDirectory()
            && ::stat (presetRoot.getFullPathName().toRawUTF8(), &here) == 0
            && ::stat (folder.getFullPathName().toRawUTF8(), &there) == 0 && here.st_dev != there.st_dev
            && juce::File::createSymbolicLink (presetRoot.getChildFile ("Stick"), folder.getFullPathName(), false);
    }

    // Links are not followed: a moved Pack holds Sub/up, which leads out of the folder being
    // deleted.
    ~OtherFileSystem() { folder.deleteRecursively (false); }

    const juce::File folder;
    bool available = false;
};

// Prints sizes rather than kilobytes of text when they differ.
::testing::AssertionResult holds (const juce::File& file, const juce::String& text)
{
    // A missing file loads as an empty string, so this tells missing from wrong only for a text
    // that is not empty.
    if (file.loadFileAsString() == text)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << file.getFullPathName() << " holds " << file.getSize() << " bytes (" << (file.exists() ? "exists" : "missing") << "), " << text.getNumBytesAsUTF8() << " expected";
}

// Members are destroyed in reverse order, so the browser goes before the warning recorder and the
// folders it shows.
struct DropFaultFixture : ::testing::Test
{
    TemporaryPresetTree files;
    TemporaryPresetTree desktop;
    WarningRecorder alerts;
    std::unique_ptr<TestBrowser> browser;

    juce::File beta, big, small, pack;

    void SetUp() override
    {
        beta = files.folder ("Beta");
        big = files.preset ("Big", bigPreset);
        small = files.preset ("Small", "small");
        pack = files.folder ("Pack");
        files.preset ("Pack/Small", "small in the pack");
        files.preset ("Pack/Sub/Deep", bigPreset);
        // Seen from Pack/Sub this leads to the preset root; seen from Beta/Pack/Sub it leads to
        // Beta. The link is relative, so a faithful copy keeps the text "../.." and not the place
        // it led to.
        ASSERT_TRUE (juce::File::createSymbolicLink (pack.getChildFile ("Sub/up"), "../..", false));
        browser = std::make_unique<TestBrowser> (files.root);
        deliverPendingMessages();
    }

    // Runs refreshes that drops have posted while the browser still exists; it is destroyed after
    // this.
    void TearDown() override { deliverPendingMessages(); }

    // The folder must be listed in the tree, as itemFor gives null for one that is not. Ask again
    // after a relist instead of keeping the reference.
    MTreeViewItem& item (const juce::File& folder) { return *browser->itemFor (folder); }

    // Closing and reopening the root lists its folders anew, so that item() finds one made after
    // the browser, such as Stick.
    void relistTree()
    {
        browser->presetRootItem->setOpen (false);
        browser->presetRootItem->setOpen (true);
    }

    // Calls the drop handler without asking isInterestedInDragSource first. Whether it moves or
    // copies depends on a ShiftHeld being alive during the call.
    void dropPresets (const juce::File& target, const juce::Array<juce::File>& presets)
    {
        item (target).itemDropped (browser->fromList (DragDescriptions::makeFilesDragDescription (presets)), 0);
    }

    void dropFolder (const juce::File& target, const juce::File& folder)
    {
        item (target).itemDropped (browser->fromTree (DragDescriptions::makeDirDragDescription (folder)), 0);
    }

    // The pack as it was written: its files' bytes and its link.
    void expectWholePack (const juce::File& folder) const
    {
        EXPECT_TRUE (holds (folder.getChildFile ("Small" + presetExtension), "small in the pack"));
        EXPECT_TRUE (holds (folder.getChildFile ("Sub/Deep" + presetExtension), bigPreset));
        EXPECT_EQ (folder.getChildFile ("Sub/up").getNativeLinkedTarget(), "../..");
    }
};
} // namespace

TEST_F (DropFaultFixture, CopiesAndImportsOntoAFullDiskLeaveNothingBehindAndSaySo)
{
    const auto fromDesktop = desktop.preset ("Imported", bigPreset);
    struct Case
    {
        const char* drop;
        // Runs twice, once under the limit and once without. It captures by reference and looks up
        // Beta's item on each run, since the tree is relisted in between.
        std::function<void()> perform;
        juce::File source;
        juce::File destination;
        juce::String warning;
    };
    const Case cases[] = {
        { "Shift-copy of a preset", [&] { ShiftHeld shift; dropPresets (beta, { big }); }, big,
          beta.getChildFile ("Big" + presetExtension), "Copy Preset: Some files could not be copied." },
        { "Shift-copy of a folder", [&] { ShiftHeld shift; dropFolder (beta, pack); }, pack,
          beta.getChildFile ("Pack"), "Copy Folder: Copy failed. Check permissions or disk." },
        { "import", [&] { item (beta).filesDropped ({ fromDesktop.getFullPathName() }, 0); }, fromDesktop,
          beta.getChildFile ("Imported" + presetExtension), "Import Preset: Some files could not be copied." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.drop);
        relistTree();
        alerts.warnings.clear();
        {
            // Covers the drop alone; the checks below run with the limit lifted.
            const FileFaults::ScopedFileSizeLimit full (roomOnAFullDisk);
            c.perform();
        }
        // The whole joined list is compared, so a second warning for the same drop would fail as
        // well.
        EXPECT_EQ (alerts.warnings.joinIntoString ("\n"), c.warning);
        // For the folder this means cleaning up: Pack/Small (17 bytes) can be written,
        // Pack/Sub/Deep (8192 bytes) cannot, and the part already copied has to go too.
        EXPECT_FALSE (c.destination.exists()); // no empty or short copy left
        deliverPendingMessages();
    }
    EXPECT_TRUE (holds (big, bigPreset));
    EXPECT_TRUE (holds (fromDesktop, bigPreset));
    expectWholePack (pack);
    EXPECT_EQ (TemporaryPresetTree::namesIn (beta).joinIntoString ("|"), "");

    // With room again the same drops go through, the sources staying.
    alerts.warnings.clear();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.drop);
        relistTree();
        c.perform();
        EXPECT_TRUE (c.source.exists());
        deliverPendingMessages();
    }
    EXPECT_TRUE (alerts.warnings.isEmpty()) << alerts.warnings.joinIntoString ("\n");
    EXPECT_TRUE (holds (beta.getChildFile ("Big" + presetExtension), bigPreset));
    EXPECT_TRUE (holds (beta.getChildFile ("Imported" + presetExtension), bigPreset));
    expectWholePack (beta.getChildFile ("Pack"));
}

// A move inside one file system is a rename and writes no file contents, so 8192 bytes pass under
// a limit of 1024. A move done as copy and delete would fail here.
TEST_F (DropFaultFixture, MovesWithinOneFileSystemNeedNoRoom)
{
    {
        const FileFaults::ScopedFileSizeLimit full (roomOnAFullDisk);
        dropPresets (beta, { big });
        // No messages are delivered between the two drops, so the tree is brought up to date by
        // hand.
        relistTree();
        dropFolder (beta, pack);
    }
    EXPECT_TRUE (alerts.warnings.isEmpty()) << alerts.warnings.joinIntoString ("\n");
    EXPECT_FALSE (big.exists());
    EXPECT_FALSE (pack.exists());
    EXPECT_TRUE (holds (beta.getChildFile ("Big" + presetExtension), bigPreset));
    expectWholePack (beta.getChildFile ("Pack"));
}

// A rename cannot cross devices, so here a move has to copy the contents and then remove the
// source.
TEST_F (DropFaultFixture, MovesToAnotherFileSystemArriveWhole)
{
    const OtherFileSystem other (files.root);
    if (! other.available)
        GTEST_SKIP() << "no second file system to move to (/dev/shm missing or on the same device)";
    // Stick was linked in after the browser was built; without this, item (stick) would have no
    // item to return.
    relistTree();
    const auto stick = files.root.getChildFile ("Stick");

    dropPresets (stick, { big, small });
    EXPECT_FALSE (big.exists());
    EXPECT_FALSE (small.exists());
    EXPECT_TRUE (holds (other.folder.getChildFile ("Big" + presetExtension), bigPreset));
    EXPECT_TRUE (holds (other.folder.getChildFile ("Small" + presetExtension), "small"));

    // A folder too, with its sub-folders and links.
    relistTree();
    dropFolder (stick, pack);
    EXPECT_FALSE (pack.exists());
    expectWholePack (other.folder.getChildFile ("Pack"));
    EXPECT_TRUE (alerts.warnings.isEmpty()) << alerts.warnings.joinIntoString ("\n");

    // And back again.
    deliverPendingMessages();
    relistTree();
    // The source path runs through the Stick link, and Pack returns to the very path it started
    // from.
    dropFolder (files.root, stick.getChildFile ("Pack"));
    expectWholePack (pack);
    EXPECT_FALSE (other.folder.getChildFile ("Pack").exists());
    EXPECT_TRUE (alerts.warnings.isEmpty()) << alerts.warnings.joinIntoString ("\n");
}

TEST_F (DropFaultFixture, MovesOntoAFullOtherFileSystemKeepTheSource)
{
    const OtherFileSystem other (files.root);
    if (! other.available)
        GTEST_SKIP() << "no second file system to move to (/dev/shm missing or on the same device)";
    relistTree();
    const auto stick = files.root.getChildFile ("Stick");

    {
        const FileFaults::ScopedFileSizeLimit full (roomOnAFullDisk);
        // File by file: the small one fits and moves, the big one stays.
        dropPresets (stick, { small, big });
        relistTree();
        dropFolder (stick, pack);
    }
    // One warning for each drop, in order, however many files of it failed.
    EXPECT_EQ (alerts.warnings.joinIntoString ("\n"), "Move Preset: Some files could not be moved.\nMove Folder: Move failed. Check permissions or disk.");
    EXPECT_FALSE (small.exists());
    EXPECT_TRUE (holds (other.folder.getChildFile ("Small" + presetExtension), "small"));
    EXPECT_TRUE (holds (big, bigPreset));
    expectWholePack (pack);
    // Pack/Small would have fitted by itself, but a folder moves whole or not at all, so no Pack
    // is left beside the preset that did move.
    EXPECT_EQ (TemporaryPresetTree::namesIn (other.folder).joinIntoString ("|"), "Small" + presetExtension);
}

TEST_F (DropFaultFixture, FolderThatCannotBeEmptiedIsNotMovedToAnotherFileSystem)
{
    const OtherFileSystem other (files.root);
    if (! other.available)
        GTEST_SKIP() << "no second file system to move to (/dev/shm missing or on the same device)";
    relistTree();

    {
        // Files in Sub can still be read and copied, but not removed, so the trouble shows only
        // when the source is to be deleted.
        const FileFaults::ScopedUnwritableFolder locked (pack.getChildFile ("Sub"));
        // A process running as root writes regardless of the folder's mode, and the case cannot be
        // set up.
        if (! locked.isUnwritable())
            GTEST_SKIP() << "this process can write into read-only folders";
        dropFolder (files.root.getChildFile ("Stick"), pack);
    }
    EXPECT_EQ (alerts.warnings.joinIntoString ("\n"), "Move Folder: Move failed. Check permissions or disk.");
    expectWholePack (pack);
    // The copy is gone again, so the folder does not end up in both places.
    EXPECT_EQ (TemporaryPresetTree::namesIn (other.folder).joinIntoString ("|"), "");
}
#endif
