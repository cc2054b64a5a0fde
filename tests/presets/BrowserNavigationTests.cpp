// Navigation and the keys of tree and list, driven with key presses on a
// browser that is not on screen: showing folders and the favourites,
// rebuilding the tree, finding folders and presets.

#include <gtest/gtest.h>

#include "presets/PresetBrowserFixture.h"

namespace
{
struct BrowserNavigation : PresetBrowserFixture
{
    void SetUp() override
    {
        PresetBrowserFixture::SetUp();
        writePresetTree();
        makeBrowser();
        browser->toggleBrowserFromTitle();
        ASSERT_TRUE (browser->isBrowserOpen());
    }

    juce::File preset (const juce::String& relative) const { return root.getChildFile (relative + presetExtension); }

    void treeKey (int code, juce::ModifierKeys mods = {})
    {
        EXPECT_TRUE (parts().folderTree.keyPressed (juce::KeyPress (code, mods, 0)));
    }

    void listKey (int code, juce::ModifierKeys mods = {})
    {
        EXPECT_TRUE (parts().fileList.keyPressed (juce::KeyPress (code, mods, 0)));
    }

    void addFavourites (std::initializer_list<const char*> relatives)
    {
        for (const auto* relative : relatives)
            parts().listModel.addFavourite (preset (relative));
    }
};

const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
} // namespace

TEST_F (BrowserNavigation, ShowingAFolderOrTheFavourites)
{
    auto& b = *browser;
    addFavourites ({ "Live/Keys", "A" });

    b.showFolder (root.getChildFile ("Live"));
    EXPECT_EQ (listed(), "Bass, Keys");
    EXPECT_EQ (parts().fileList.getNumSelectedRows(), 0);
    EXPECT_TRUE (parts().newFolderButton.isEnabled() && parts().deleteButton.isEnabled());

    // The favourites node's path in other letter case still counts.
    b.showFolder (juce::File (root.getChildFile ("fav").getFullPathName()));
    EXPECT_TRUE (parts().listModel.favouritesMode);
    EXPECT_EQ (listed().length(), juce::String ("Keys, A").length());
    EXPECT_FALSE (parts().newFolderButton.isEnabled());
    EXPECT_FALSE (parts().deleteButton.isEnabled());

    b.showFolder (root);
    EXPECT_FALSE (parts().listModel.favouritesMode);
    EXPECT_TRUE (parts().deleteButton.isEnabled());
    EXPECT_EQ (listed(), "Default, A, B, C");

    // Nothing of this loads a preset.
    EXPECT_FLOAT_EQ (drive(), 0.0f);
}

TEST_F (BrowserNavigation, RebuildingAndSelectingFolders)
{
    auto& b = *browser;

    b.rebuildTree ({});
    EXPECT_EQ (parts().folderTree.getSelectedItem (0), parts().superRootItem);
    ASSERT_NE (parts().presetRootItem, nullptr);
    EXPECT_EQ (parts().presetRootItem->folder, root);
    EXPECT_EQ (parts().favouritesItem->folder, root.getChildFile ("FAV"));
    EXPECT_FALSE (root.getChildFile ("FAV").exists());
    EXPECT_EQ (parts().superRootItem->getSubItem (0), parts().favouritesItem);
    EXPECT_EQ (parts().superRootItem->getSubItem (1), parts().presetRootItem);
    EXPECT_FALSE (parts().folderTree.isRootItemVisible());

    b.rebuildTree (root.getChildFile ("Live/Deep"));
    EXPECT_EQ (selectedTreeFolder(), root.getChildFile ("Live/Deep"));
    EXPECT_EQ (listed(), "Pad");
    EXPECT_EQ (parts().listModel.folder, root.getChildFile ("Live/Deep"));

    // The search finds folders only by their exact path text.
    EXPECT_EQ (b.findItemForFolder (parts().superRootItem, juce::File (root.getFullPathName() + "/live")), nullptr);
    EXPECT_NE (b.findItemForFolder (parts().superRootItem, root.getChildFile ("Live")), nullptr);

    // Every item is walked once, depth first.
    juce::StringArray walked;
    b.forEachTreeItem (*parts().superRootItem, [&walked] (MTreeViewItem& item) { walked.add (item.folder.getFileName()); });
    EXPECT_EQ (walked.joinIntoString ("|"), "|FAV|Presets|Live|Deep");
}

TEST_F (BrowserNavigation, SelectingAPresetFileShowsItWithoutLoading)
{
    auto& b = *browser;

    b.selectPresetFile (preset ("Live/Deep/Pad"));
    EXPECT_EQ (selectedTreeFolder(), root.getChildFile ("Live/Deep"));
    EXPECT_EQ (selectedListFile(), preset ("Live/Deep/Pad"));
    EXPECT_FLOAT_EQ (drive(), 0.0f);

    // A folder is shown with no row selected.
    b.selectPresetFile (root.getChildFile ("Live"));
    EXPECT_EQ (selectedTreeFolder(), root.getChildFile ("Live"));
    EXPECT_EQ (listed(), "Bass, Keys");

    // Outside the root, or missing: nothing changes.
    const auto outside = root.getParentDirectory().getChildFile ("Elsewhere" + presetExtension);
    ASSERT_TRUE (outside.replaceWithText ("x"));
    for (const auto& file : { outside, preset ("Live/Missing"), juce::File() })
    {
        b.selectPresetFile (file);
        EXPECT_EQ (selectedTreeFolder(), root.getChildFile ("Live"));
        EXPECT_EQ (listed(), "Bass, Keys");
    }
}

TEST_F (BrowserNavigation, TreeKeysMoveTheSelectionAndShowTheFolder)
{
    auto& b = *browser;
    b.rebuildTree (root.getChildFile ("Live"));
    // Rows: Favorites, Presets, Live, Deep.
    ASSERT_EQ (selectedTreeFolder(), root.getChildFile ("Live"));

    treeKey (juce::KeyPress::downKey);
    EXPECT_EQ (selectedTreeFolder(), root.getChildFile ("Live/Deep"));
    EXPECT_EQ (listed(), "Pad");

    treeKey (juce::KeyPress::upKey);
    treeKey (juce::KeyPress::upKey);
    EXPECT_EQ (selectedTreeFolder(), root);
    EXPECT_EQ (listed(), "Default, A, B, C");

    treeKey (juce::KeyPress::homeKey);
    EXPECT_TRUE (parts().listModel.favouritesMode);
    treeKey (juce::KeyPress::endKey);
    EXPECT_EQ (selectedTreeFolder(), root.getChildFile ("Live/Deep"));

    // With a modifier, or another key: nothing.
    treeKey (juce::KeyPress::upKey, shift);
    treeKey (juce::KeyPress::leftKey);
    treeKey ('a');
    EXPECT_EQ (selectedTreeFolder(), root.getChildFile ("Live/Deep"));

    // Page keys: a page is the tree's height, here more than the whole tree.
    WidgetTestSupport::deliverPendingMessages();
    treeKey (juce::KeyPress::pageUpKey);
    EXPECT_TRUE (parts().listModel.favouritesMode);
    treeKey (juce::KeyPress::pageDownKey);
    EXPECT_EQ (selectedTreeFolder(), root.getChildFile ("Live/Deep"));

    // No key opens or loads anything.
    EXPECT_FLOAT_EQ (drive(), 0.0f);
}

TEST_F (BrowserNavigation, PageKeysMoveByTheTreesHeight)
{
    auto& b = *browser;
    for (int i = 0; i < 30; ++i)
        root.getChildFile ("F" + juce::String (i).paddedLeft ('0', 2)).createDirectory();

    // Rows of 17 in a tree 235 high: a page from F00 (y 34) reaches y 252,
    // first met by F13 (y 255); a page up from there comes back to F00.
    b.rebuildTree (root.getChildFile ("F00"));
    WidgetTestSupport::deliverPendingMessages();
    ASSERT_EQ (parts().folderTree.getSelectedItem (0)->getItemPosition (false).getY(), 34);

    treeKey (juce::KeyPress::pageDownKey);
    EXPECT_EQ (selectedTreeFolder().getFileName(), "F13");
    treeKey (juce::KeyPress::pageUpKey);
    EXPECT_EQ (selectedTreeFolder().getFileName(), "F00");
    treeKey (juce::KeyPress::pageUpKey);
    EXPECT_TRUE (parts().listModel.favouritesMode);
}

TEST_F (BrowserNavigation, ReturnInTheTreeTogglesOpennessOnlyWhereThereAreSubFolders)
{
    auto& b = *browser;
    b.rebuildTree (root);
    ASSERT_EQ (parts().folderTree.getSelectedItem (0), parts().presetRootItem);

    const bool wasOpen = parts().presetRootItem->isOpen();
    treeKey (juce::KeyPress::returnKey);
    EXPECT_NE (parts().presetRootItem->isOpen(), wasOpen);
    treeKey (juce::KeyPress::returnKey);
    EXPECT_EQ (parts().presetRootItem->isOpen(), wasOpen);

    // The favourites node has nothing to open.
    parts().favouritesItem->setSelected (true, true);
    const bool favouritesOpen = parts().favouritesItem->isOpen();
    treeKey (juce::KeyPress::returnKey);
    EXPECT_EQ (parts().favouritesItem->isOpen(), favouritesOpen);
}

TEST_F (BrowserNavigation, RightInTheTreeGoesIntoTheListAndLoadsItsRow)
{
    auto& b = *browser;
    b.rebuildTree (root.getChildFile ("Live"));

    treeKey (juce::KeyPress::rightKey);
    EXPECT_EQ (selectedListFile(), preset ("Live/Bass"));
    EXPECT_EQ (b.getPresetName(), "Bass");
    EXPECT_FLOAT_EQ (drive(), 4.0f);

    // An empty list: nothing selected, nothing loaded.
    root.getChildFile ("Empty").createDirectory();
    b.rebuildTree (root.getChildFile ("Empty"));
    treeKey (juce::KeyPress::rightKey);
    EXPECT_EQ (parts().fileList.getNumSelectedRows(), 0);
    EXPECT_EQ (b.getPresetName(), "Bass");

    // In the favourites the row's preset is loaded and Delete enabled.
    addFavourites ({ "Live/Keys" });
    parts().favouritesItem->setSelected (true, true);
    EXPECT_FALSE (parts().deleteButton.isEnabled());
    treeKey (juce::KeyPress::rightKey);
    EXPECT_EQ (b.getPresetName(), "Keys");
    EXPECT_FLOAT_EQ (drive(), 5.0f);
    EXPECT_TRUE (parts().deleteButton.isEnabled());
}

TEST_F (BrowserNavigation, ListUpAndDownSelectAndLoadWithoutWrapping)
{
    auto& b = *browser;
    b.showFolder (root); // Default A B C, none selected

    struct Step
    {
        int key;
        juce::ModifierKeys mods;
        const char* loaded;
    };
    const Step steps[] = {
        { juce::KeyPress::downKey, {}, "Default" }, // no selection: the first row
        { juce::KeyPress::downKey, shift, "A" }, // modifiers are not examined
        { juce::KeyPress::downKey, {}, "B" },
        { juce::KeyPress::downKey, {}, "C" },
        { juce::KeyPress::downKey, {}, "C" }, // the last row again
        { juce::KeyPress::upKey, {}, "B" },
        { juce::KeyPress::upKey, {}, "A" },
        { juce::KeyPress::upKey, {}, "Default" },
        { juce::KeyPress::upKey, {}, "Default" }, // the first row again
    };
    for (const auto& step : steps)
    {
        listKey (step.key, step.mods);
        EXPECT_EQ (selectedListFile().getFileNameWithoutExtension(), step.loaded);
        EXPECT_EQ (b.getPresetName(), step.loaded);
        EXPECT_EQ (recordedName(), step.loaded);
    }

    // No selection: Up selects and loads the first row too.
    parts().fileList.deselectAllRows();
    listKey (juce::KeyPress::downKey);
    listKey (juce::KeyPress::downKey);
    parts().fileList.deselectAllRows();
    listKey (juce::KeyPress::upKey);
    EXPECT_EQ (b.getPresetName(), "Default");

    // An empty list: Down selects and loads nothing.
    root.getChildFile ("Empty").createDirectory();
    b.showFolder (root.getChildFile ("Empty"));
    listKey (juce::KeyPress::downKey);
    EXPECT_EQ (parts().fileList.getNumSelectedRows(), 0);
    EXPECT_EQ (b.getPresetName(), "Default");
}

TEST_F (BrowserNavigation, ListLeftReturnAndOtherKeys)
{
    auto& b = *browser;
    addFavourites ({ "B" });
    parts().favouritesItem->setSelected (true, true);
    listKey (juce::KeyPress::downKey);
    EXPECT_EQ (b.getPresetName(), "B");
    parts().deleteButton.setEnabled (true);

    // Left leaves the list: no selection, Delete off in the favourites.
    listKey (juce::KeyPress::leftKey);
    EXPECT_EQ (parts().fileList.getNumSelectedRows(), 0);
    EXPECT_FALSE (parts().deleteButton.isEnabled());

    listKey ('x');
    listKey (juce::KeyPress::pageDownKey);
    EXPECT_EQ (parts().fileList.getNumSelectedRows(), 0);
    EXPECT_TRUE (b.isBrowserOpen());

    // Return closes the browser.
    listKey (juce::KeyPress::returnKey);
    EXPECT_FALSE (b.isBrowserOpen());
}

TEST_F (BrowserNavigation, ListClicksLoadAndADoubleClickCloses)
{
    auto& b = *browser;
    b.showFolder (root);

    parts().listModel.onFileClicked (preset ("B"));
    EXPECT_EQ (b.getPresetName(), "B");
    EXPECT_TRUE (b.isBrowserOpen());
    EXPECT_TRUE (b.sizeSaveRequested);

    parts().listModel.onFileDoubleClicked (preset ("C"));
    EXPECT_EQ (b.getPresetName(), "C");
    EXPECT_FLOAT_EQ (drive(), 3.0f);
    EXPECT_FALSE (b.isBrowserOpen());
}
