/*
 * Checks what the browser's tree items accept, refuse and do when folders, presets or desktop
 * files are dropped on them. Most tests share a fixture that writes a small preset tree, builds a
 * browser over it and hands drag descriptions straight to the items, asking the interest test and
 * the drop handler separately because each has to refuse by itself. Results are read from disk,
 * from the recorded warnings and from the browser's list of reported selections. Drops inside the
 * browser refresh the tree on a later message, so tests deliver pending messages before looking at
 * it; desktop imports refresh at once.
 */
#include <gtest/gtest.h>

#include "presets/PresetFolders.h"
#include "presets/PresetTreeTestSupport.h"

using namespace PresetTreeTestSupport;

namespace
{
using WidgetTestSupport::deliverPendingMessages;

struct DropFixture : ::testing::Test
{
    TemporaryPresetTree files;
    TemporaryPresetTree desktop;
    WarningRecorder alerts;
    std::unique_ptr<TestBrowser> browser;

    juce::File alpha, alphaSub, beta, one, betaOne, rootDefault;

    // One exists both in the root and in Beta with different texts, so an overwrite in either
    // direction would show in the contents. The files come before the browser, which lists them as
    // it is built.
    void SetUp() override
    {
        alpha = files.folder ("Alpha");
        alphaSub = files.folder ("Alpha/Sub");
        files.preset ("Alpha/Sub/Deep");
        beta = files.folder ("Beta");
        one = files.preset ("One", "one at the root");
        betaOne = files.preset ("Beta/One", "one in beta");
        rootDefault = files.preset ("Default");
        browser = std::make_unique<TestBrowser> (files.root);
        deliverPendingMessages();
    }

    // Valid for folders in the current listing; a refresh can replace the items, so tests ask
    // again after delivering messages.
    MTreeViewItem& item (const juce::File& folder) { return *browser->itemFor (folder); }

    // The description alone is not enough: the source component that comes with it must belong to
    // this browser for an item to take the drag.
    juce::DragAndDropTarget::SourceDetails folderFromTree (const juce::File& folder)
    {
        return browser->fromTree (DragDescriptions::makeDirDragDescription (folder));
    }

    juce::DragAndDropTarget::SourceDetails presetsFromList (const juce::Array<juce::File>& presets)
    {
        return browser->fromList (DragDescriptions::makeFilesDragDescription (presets));
    }
};
} // namespace

TEST_F (DropFixture, FolderMovesWithoutShiftAndCopiesWithIt)
{
    auto& target = item (beta);
    ASSERT_TRUE (target.isInterestedInDragSource (folderFromTree (alpha)));
    // Leaves just the selections this drop reports, so the comparison below also proves that Beta
    // is reported once.
    browser->selections.clear();
    target.itemDropped (folderFromTree (alpha), 0);

    EXPECT_FALSE (alpha.exists());
    EXPECT_TRUE (beta.getChildFile ("Alpha/Sub/Deep" + presetExtension).existsAsFile());
    EXPECT_TRUE (alerts.warnings.isEmpty());
    EXPECT_EQ (browser->selections, juce::StringArray (beta.getFullPathName()));

    // The tree follows on the next message-loop turn: the target folder is
    // found in a fresh listing and selected.
    deliverPendingMessages();
    EXPECT_EQ (subFolderNames (*browser->presetRootItem).joinIntoString ("|"), "Beta");
    auto& freshBeta = item (beta);
    EXPECT_TRUE (freshBeta.isSelected());
    EXPECT_EQ (subFolderNames (freshBeta).joinIntoString ("|"), "Alpha");

    // Back again, copied this time: both stay.
    const auto moved = beta.getChildFile ("Alpha");
    {
        // Held over both the interest test and the drop, as in a real drag.
        ShiftHeld shift;
        auto& root = *browser->presetRootItem;
        ASSERT_TRUE (root.isInterestedInDragSource (folderFromTree (moved)));
        root.itemDropped (folderFromTree (moved), 0);
    }
    EXPECT_TRUE (moved.getChildFile ("Sub/Deep" + presetExtension).existsAsFile());
    EXPECT_TRUE (alpha.getChildFile ("Sub/Deep" + presetExtension).existsAsFile());
    EXPECT_TRUE (alerts.warnings.isEmpty());
    deliverPendingMessages();
}

TEST_F (DropFixture, FolderIntoItselfOrItsSubFoldersIsRefusedWithAndWithoutShift)
{
    for (const bool shift : { false, true })
    {
        // A pointer makes holding Shift conditional: it is null on the first turn, and on the
        // second the key is released at the end of the loop body.
        std::unique_ptr<ShiftHeld> held (shift ? new ShiftHeld() : nullptr);
        for (const auto& target : { alpha, alphaSub })
        {
            auto& targetItem = item (target);
            EXPECT_FALSE (targetItem.isInterestedInDragSource (folderFromTree (alpha))) << target.getFullPathName();
            // Even a drop that goes past the interest test changes nothing.
            targetItem.itemDropped (folderFromTree (alpha), 0);
        }
    }
    // Sub is still the sole entry, so no Alpha/Alpha was begun. Unlike a name clash, this refusal
    // gives no warning.
    EXPECT_EQ (TemporaryPresetTree::namesIn (alpha), juce::StringArray ("Sub"));
    EXPECT_EQ (TemporaryPresetTree::namesIn (alphaSub), juce::StringArray ("Deep" + presetExtension));
    EXPECT_TRUE (alerts.warnings.isEmpty());
}

TEST_F (DropFixture, FolderOntoItsOwnParentFindsItsNameTaken)
{
    for (const bool shift : { false, true })
    {
        std::unique_ptr<ShiftHeld> held (shift ? new ShiftHeld() : nullptr);
        auto& root = *browser->presetRootItem;
        // The parent does accept the drag. The refusal comes at the drop, where the destination
        // path, root plus "Alpha", is the dragged folder itself.
        ASSERT_TRUE (root.isInterestedInDragSource (folderFromTree (alpha)));
        root.itemDropped (folderFromTree (alpha), 0);
    }
    // The title reads Move Folder both times, also on the turn with Shift held.
    EXPECT_EQ (alerts.warnings, juce::StringArray ({ "Move Folder: A folder with the same name already exists here.", "Move Folder: A folder with the same name already exists here." }));
    EXPECT_TRUE (alphaSub.isDirectory());
}

TEST_F (DropFixture, NothingAtTheDestinationIsEverReplaced)
{
    // A file, an empty folder or a dangling link of the dragged folder's name
    // all count as taken.
    const auto gamma = files.folder ("Gamma");
    const auto delta = files.folder ("Delta");
    const auto epsilon = files.folder ("Epsilon");
    files.file ("Gamma/Alpha", "a file named like the folder");
    files.folder ("Delta/Alpha");
    // exists() follows links and returns false for a dangling one, so the check for a taken name
    // has to look at the link itself.
    ASSERT_TRUE (juce::File::createSymbolicLink (epsilon.getChildFile ("Alpha"), "/nowhere/at/all", false));
    // A name that differs only in letter case is another name.
    const auto zeta = files.folder ("Zeta");
    files.folder ("Zeta/alpha");

    for (const auto& target : { gamma, delta, epsilon })
    {
        // The target folders were made after the browser listed the root; reopening it gives them
        // items.
        browser->presetRootItem->setOpen (false);
        browser->presetRootItem->setOpen (true);
        item (target).itemDropped (folderFromTree (alpha), 0);
        EXPECT_TRUE (alphaSub.isDirectory()) << target.getFileName();
    }
    EXPECT_EQ (alerts.warnings.size(), 3);
    EXPECT_EQ (gamma.getChildFile ("Alpha").loadFileAsString(), "a file named like the folder");
    EXPECT_TRUE (epsilon.getChildFile ("Alpha").isSymbolicLink());
    // Still empty: the dragged folder is not merged into an empty one of the same name.
    EXPECT_TRUE (TemporaryPresetTree::namesIn (delta.getChildFile ("Alpha")).isEmpty());

    browser->presetRootItem->setOpen (false);
    browser->presetRootItem->setOpen (true);
    item (zeta).itemDropped (folderFromTree (alpha), 0);
    // Both names stand side by side, which needs a file system that tells letter case apart.
    EXPECT_EQ (TemporaryPresetTree::namesIn (zeta), juce::StringArray ({ "Alpha", "alpha" }));
    EXPECT_EQ (alerts.warnings.size(), 3);
    deliverPendingMessages();
}

TEST_F (DropFixture, PresetsMoveOrCopyAndNeverOverwrite)
{
    const auto two = files.preset ("Two");
    auto& alphaItem = item (alpha);
    ASSERT_TRUE (alphaItem.isInterestedInDragSource (presetsFromList ({ one, two })));
    alphaItem.itemDropped (presetsFromList ({ one, two }), 0);
    EXPECT_FALSE (one.exists());
    EXPECT_EQ (alpha.getChildFile ("One" + presetExtension).loadFileAsString(), "one at the root");
    EXPECT_TRUE (alpha.getChildFile ("Two" + presetExtension).existsAsFile());
    EXPECT_TRUE (alerts.warnings.isEmpty());
    deliverPendingMessages();

    // Copies keep the source; a name taken in the target is skipped, the
    // other files still go, and the folder is shown all the same.
    const auto movedOne = alpha.getChildFile ("One" + presetExtension);
    const auto movedTwo = alpha.getChildFile ("Two" + presetExtension);
    browser->selections.clear();
    {
        ShiftHeld shift;
        // One is taken in Beta and is skipped, while Two is copied; the drop ends with a single
        // warning for the whole list.
        item (beta).itemDropped (presetsFromList ({ movedOne, movedTwo }), 0);
    }
    EXPECT_EQ (betaOne.loadFileAsString(), "one in beta");
    EXPECT_TRUE (movedOne.existsAsFile());
    EXPECT_TRUE (beta.getChildFile ("Two" + presetExtension).existsAsFile());
    EXPECT_TRUE (movedTwo.existsAsFile());
    EXPECT_EQ (alerts.warnings, juce::StringArray ("Copy Preset: Some files could not be copied."));
    EXPECT_EQ (browser->selections, juce::StringArray (beta.getFullPathName()));
    deliverPendingMessages();

    // A preset dropped on its own folder finds its own name there.
    item (beta).itemDropped (presetsFromList ({ betaOne }), 0);
    // The earlier warning was not cleared, so this is the second entry. An index past the end
    // would give an empty string and fail the comparison.
    EXPECT_EQ (alerts.warnings[1], "Move Preset: Some files could not be moved.");
    EXPECT_EQ (betaOne.loadFileAsString(), "one in beta");
    deliverPendingMessages();
}

TEST_F (DropFixture, DefaultPresetsAndNonPresetsAreRefusedAsAWhole)
{
    // The name Default is matched without regard to letter case, and in sub-folders as well as in
    // the root.
    const auto lowerDefault = files.file ("Alpha/DEFAULT.k48preset");
    const auto text = files.file ("notes.txt");
    auto& betaItem = item (beta);

    EXPECT_FALSE (betaItem.isInterestedInDragSource (presetsFromList ({ rootDefault })));
    EXPECT_FALSE (betaItem.isInterestedInDragSource (presetsFromList ({ one, lowerDefault })));
    EXPECT_FALSE (betaItem.isInterestedInDragSource (presetsFromList ({ one, text })));
    // One is a good preset in each of these lists; a single bad entry, here a file that does not
    // exist, turns the whole drag down.
    EXPECT_FALSE (betaItem.isInterestedInDragSource (presetsFromList ({ one, files.root.getChildFile ("Gone" + presetExtension) })));
    EXPECT_FALSE (betaItem.isInterestedInFileDrag ({ rootDefault.getFullPathName() }));
    EXPECT_FALSE (betaItem.isInterestedInFileDrag ({ one.getFullPathName(), text.getFullPathName() }));
    // A path from outside has to be absolute to be considered.
    EXPECT_FALSE (betaItem.isInterestedInFileDrag ({ "relative" + presetExtension }));

    // The handler checks the list again and gives up silently. Had it gone on to One, whose name
    // is taken in Beta, there would be a Move Preset warning among those compared at the end of
    // the test.
    betaItem.itemDropped (presetsFromList ({ rootDefault, one }), 0);
    EXPECT_TRUE (rootDefault.existsAsFile());
    EXPECT_TRUE (one.existsAsFile());

    // Files of a drop that got past the interest test one by one: each
    // Default preset fails, the rest go.
    betaItem.filesDropped ({ rootDefault.getFullPathName(), files.preset ("Three").getFullPathName() }, 0);
    EXPECT_FALSE (beta.getChildFile ("Default" + presetExtension).exists());
    EXPECT_TRUE (beta.getChildFile ("Three" + presetExtension).existsAsFile());
    EXPECT_EQ (alerts.warnings, juce::StringArray ("Import Preset: Some files could not be copied."));
}

TEST_F (DropFixture, OnlyThisBrowsersTreeAndListAreAcceptedAsSources)
{
    auto& betaItem = item (beta);
    const auto folderDescription = DragDescriptions::makeDirDragDescription (alpha);
    const auto presetDescription = DragDescriptions::makeFilesDragDescription ({ one });

    TemporaryPresetTree otherFiles;
    TestBrowser other (otherFiles.root);
    juce::Label stranger;
    // The descriptions are valid ones, so the source component is the sole reason to refuse:
    // another browser's tree and list, an unrelated component, and none at all.
    const juce::DragAndDropTarget::SourceDetails foreign[] = {
        { folderDescription, &other.tree, {} },
        { presetDescription, &other.list, {} },
        { presetDescription, &stranger, {} },
        { presetDescription, nullptr, {} },
    };
    for (const auto& details : foreign)
    {
        EXPECT_FALSE (betaItem.isInterestedInDragSource (details));
        // The drop handler has to check the source itself, as it is called here despite the
        // refusal.
        betaItem.itemDropped (details, 0);
    }
    EXPECT_TRUE (alpha.isDirectory());
    EXPECT_TRUE (one.existsAsFile());

    // A row component inside this browser's own list counts as the list.
    juce::Component row;
    browser->list.addChildComponent (row);
    EXPECT_TRUE (betaItem.isInterestedInDragSource ({ presetDescription, &row, {} }));
    EXPECT_TRUE (betaItem.isInterestedInDragSource ({ folderDescription, browser->tree.getViewport(), {} }));
    // addChildComponent does not take ownership; the row lives on the stack and is taken out once
    // it has served.
    browser->list.removeChildComponent (&row);

    // Descriptions of other shapes or kinds.
    auto* oddKind = new juce::DynamicObject();
    oddKind->setProperty ("kind", "Dir");
    oddKind->setProperty ("path", alpha.getFullPathName());
    auto* noPaths = new juce::DynamicObject();
    noPaths->setProperty ("kind", "files");
    noPaths->setProperty ("paths", "not an array");
    // In turn: a kind with a capital letter despite a real path, paths that are not an array, a
    // plain string, and an empty var. Each comes from the browser's own list, so the shape alone
    // decides.
    for (const auto& description : { juce::var (oddKind), juce::var (noPaths), juce::var ("dir"), juce::var() })
        EXPECT_FALSE (betaItem.isInterestedInDragSource (browser->fromList (description)));
}

TEST_F (DropFixture, ImportCopiesFromTheDesktopAndLeavesAClashUntouched)
{
    const auto fresh = desktop.preset ("Fresh", "from the desktop");
    const auto clash = desktop.preset ("One", "a different one");
    auto& betaItem = item (beta);
    // A name clash does not spoil the interest test; it is found file by file during the import.
    ASSERT_TRUE (betaItem.isInterestedInFileDrag ({ fresh.getFullPathName(), clash.getFullPathName() }));

    browser->selections.clear();
    betaItem.filesDropped ({ fresh.getFullPathName(), clash.getFullPathName() }, 0);

    EXPECT_EQ (beta.getChildFile ("Fresh" + presetExtension).loadFileAsString(), "from the desktop");
    EXPECT_EQ (betaOne.loadFileAsString(), "one in beta");
    EXPECT_TRUE (fresh.existsAsFile());
    EXPECT_EQ (alerts.warnings, juce::StringArray ("Import Preset: Some files could not be copied."));
    // Refreshed and selected at once.
    EXPECT_TRUE (betaItem.isSelected());
    EXPECT_TRUE (betaItem.isOpen());
    EXPECT_EQ (browser->selections, juce::StringArray (beta.getFullPathName()));

    // Into the folder that is already selected: no new report.
    browser->selections.clear();
    betaItem.filesDropped ({ desktop.preset ("Another").getFullPathName() }, 0);
    EXPECT_TRUE (beta.getChildFile ("Another" + presetExtension).existsAsFile());
    EXPECT_TRUE (browser->selections.isEmpty());

    // The favourites node and the invisible root take nothing.
    EXPECT_FALSE (browser->favouritesItem->isInterestedInFileDrag ({ fresh.getFullPathName() }));
    EXPECT_FALSE (browser->rootItem->isInterestedInFileDrag ({ fresh.getFullPathName() }));
    EXPECT_FALSE (browser->favouritesItem->isInterestedInDragSource (presetsFromList ({ one })));
    // Called past the interest test, it still does nothing, not even warn: the count stays at the
    // one from the clash.
    browser->rootItem->filesDropped ({ fresh.getFullPathName() }, 0);
    EXPECT_EQ (alerts.warnings.size(), 1);
}

TEST_F (DropFixture, RefreshAfterADropKeepsWhatWasOpenAndClosed)
{
    item (alpha).setOpen (true);
    item (alphaSub).setOpen (true);
    item (beta).setOpen (false);

    // Beta already has a One, so no file moves here; the refresh follows all the same, and it is
    // what this test is about.
    item (beta).itemDropped (presetsFromList ({ one }), 0);
    deliverPendingMessages();

    EXPECT_TRUE (item (alpha).isOpen());
    EXPECT_TRUE (item (alphaSub).isOpen());
    // The target was closed before, so it is closed again, but selected.
    auto* betaItem = browser->itemFor (beta);
    EXPECT_TRUE (betaItem->isSelected());
    EXPECT_EQ (browser->tree.getNumSelectedItems(), 1);

    // A tree that is gone by the time the refresh runs is left alone.
    browser->presetRootItem->refreshFolderItemsAsync (beta);
    browser.reset();
    deliverPendingMessages();
}

TEST_F (DropFixture, LinksThatLeadBackUpEndEveryWalk)
{
    const auto loop = files.folder ("Loop");
    // Loop/up leads to the preset root and Loop/self to Loop, so a walk that followed them would
    // not end.
    ASSERT_TRUE (juce::File::createSymbolicLink (loop.getChildFile ("up"), files.root.getFullPathName(), false));
    ASSERT_TRUE (juce::File::createSymbolicLink (loop.getChildFile ("self"), ".", false));
    // Two folders linking to each other.
    ASSERT_TRUE (juce::File::createSymbolicLink (alpha.getChildFile ("toBeta"), beta.getFullPathName(), false));
    ASSERT_TRUE (juce::File::createSymbolicLink (beta.getChildFile ("toAlpha"), alpha.getFullPathName(), false));
    browser->presetRootItem->setOpen (false);
    browser->presetRootItem->setOpen (true);

    // Opening everything ends (as the browser does when it searches a path).
    int items = 0;
    // A std::function, since the lambda has to call itself by name. The depth check leaves just
    // the current call when it fails, but as it does so before opening anything, it still stops an
    // endless descent.
    std::function<void (MTreeViewItem&, int)> openAll = [&] (MTreeViewItem& i, int depth) {
        ASSERT_LT (depth, 10);
        ++items;
        i.setOpen (true);
        for (int n = 0; n < i.getNumSubItems(); ++n)
            if (auto* sub = dynamic_cast<MTreeViewItem*> (i.getSubItem (n)))
                openAll (*sub, depth + 1);
    };
    openAll (*browser->presetRootItem, 0);
    // With links back up the chain left out, the walk meets the root, Alpha, its Sub and toBeta,
    // Beta, its toAlpha with Sub inside, and Loop: 8 items, the deepest at depth 3.
    EXPECT_LT (items, 20);

    // A link down into a sibling is listed; links back up the open chain are not.
    EXPECT_TRUE (subFolderNames (item (loop)).isEmpty());
    // Both links in Loop lead to folders already open above or at it, so the item must not offer
    // to open either.
    EXPECT_FALSE (item (loop).mightContainSubItems());
    EXPECT_EQ (subFolderNames (item (alpha)).joinIntoString ("|"), "Sub|toBeta");
    auto& linkedBeta = item (alpha.getChildFile ("toBeta"));
    EXPECT_EQ (subFolderNames (linkedBeta), juce::StringArray()); // toAlpha leads back to Alpha
    EXPECT_EQ (browser->itemFor (files.root.getChildFile ("Nowhere")), nullptr);

    // A folder may not go into a folder that is itself through a link.
    EXPECT_FALSE (linkedBeta.isInterestedInDragSource (folderFromTree (beta)));

    // Copying a folder that holds links copies the links, never what they lead to.
    {
        ShiftHeld shift;
        // The root that Loop/up leads to contains Alpha/Sub, the very target; following the link
        // would copy the growing copy into itself.
        item (alphaSub).itemDropped (folderFromTree (loop), 0);
    }
    const auto copied = alphaSub.getChildFile ("Loop");
    EXPECT_TRUE (copied.getChildFile ("up").isSymbolicLink());
    // The link text is kept as it was, so the copied "self" now leads to the copied folder.
    EXPECT_EQ (copied.getChildFile ("self").getNativeLinkedTarget(), ".");
    EXPECT_EQ (TemporaryPresetTree::namesIn (copied), juce::StringArray ({ "self", "up" }));
    EXPECT_TRUE (alerts.warnings.isEmpty());
    deliverPendingMessages();
}

TEST (PresetFolders, ExactChecksAndDefaultNames)
{
    TemporaryPresetTree files;
    const auto preset = files.preset ("Mix");
    EXPECT_TRUE (PresetFolders::existsAtDestination (preset));
    EXPECT_FALSE (PresetFolders::existsAtDestination (files.root.getChildFile ("mix" + presetExtension)));
    // An empty File counts as not there, so callers may pass one.
    EXPECT_FALSE (PresetFolders::existsAtDestination ({}));

    // The name is compared without its extension and without regard to letter case, and the file
    // has to exist: a folder called Default does not count, nor does a path with no file behind
    // it.
    EXPECT_TRUE (PresetFolders::isDefaultPresetFile (files.preset ("Sub/default")));
    EXPECT_TRUE (PresetFolders::isDefaultPresetFile (files.file ("Default.txt")));
    EXPECT_FALSE (PresetFolders::isDefaultPresetFile (files.folder ("Default")));
    EXPECT_FALSE (PresetFolders::isDefaultPresetFile (files.root.getChildFile ("Default" + presetExtension)));
    EXPECT_FALSE (PresetFolders::isDefaultPresetFile ({}));

    EXPECT_FALSE (PresetFolders::folderHasSubfolders (files.root.getChildFile ("missing")));
    // True thanks to the folders Sub and Default made by the checks above; the order of these
    // lines matters.
    EXPECT_TRUE (PresetFolders::folderHasSubfolders (files.root));
}
