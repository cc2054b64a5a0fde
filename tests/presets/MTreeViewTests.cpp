#include <gtest/gtest.h>

#include "presets/PresetTreeTestSupport.h"

using namespace PresetTreeTestSupport;

namespace
{
using WidgetTestSupport::deliverPendingMessages;

// A look-and-feel that asks for connecting lines and a wide indent: the tree
// must take neither.
struct LinesAndWideIndentLookAndFeel : juce::LookAndFeel_V4
{
    bool areLinesDrawnForTreeView (juce::TreeView&) override { return true; }
    int getTreeViewIndentSize (juce::TreeView&) override { return 30; }
};

// Presses the tree's row at y as the framework's mouse handling does.
void clickRowAt (MTreeView& tree, int x, int y)
{
    auto& content = *tree.getViewport()->getViewedComponent();
    const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
    content.mouseDown (WidgetTestSupport::mouseAt (content, { x, y }, left));
    content.mouseUp (WidgetTestSupport::mouseAt (content, { x, y }, left));
}

juce::Image snapshotOf (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

struct TreeFixture : ::testing::Test
{
    TemporaryPresetTree files;
    std::unique_ptr<TestBrowser> browser;

    void SetUp() override
    {
        files.folder ("folder 10");
        files.folder ("Folder 2");
        files.folder ("Bank 9");
        files.folder ("bank 10");
        files.folder ("Alpha");
        files.folder ("Alpha/Inner");
        files.folder ("Alpha/Inner/Deepest");
        files.folder (".dot");
        files.folder ("Only Dots/.git");
        files.preset ("Alpha/Preset");
        browser = std::make_unique<TestBrowser> (files.root);
        deliverPendingMessages();
    }

    MTreeView& tree() { return browser->tree; }
    MTreeViewItem& presetRoot() { return *browser->presetRootItem; }
    MTreeViewItem& item (const juce::String& relativePath) { return *browser->itemFor (files.root.getChildFile (relativePath)); }
};
} // namespace

TEST_F (TreeFixture, ListsSubFoldersInNaturalOrderWithoutDotOrHiddenNames)
{
    EXPECT_EQ (subFolderNames (presetRoot()).joinIntoString ("|"), "Alpha|Bank 9|bank 10|Folder 2|folder 10|Only Dots");
    EXPECT_TRUE (item ("Alpha").mightContainSubItems());
    EXPECT_FALSE (item ("Only Dots").mightContainSubItems());
    EXPECT_FALSE (item ("Bank 9").mightContainSubItems());
    EXPECT_TRUE (presetRoot().mightContainSubItems());

    // The favourites node and the invisible root.
    EXPECT_EQ (browser->rootItem->getUniqueName(), "superRoot");
    EXPECT_EQ (browser->favouritesItem->getUniqueName(), "virtual:FAVORITES");
    EXPECT_FALSE (browser->favouritesItem->mightContainSubItems());
    EXPECT_EQ (presetRoot().getUniqueName(), files.root.getFullPathName());
}

TEST_F (TreeFixture, ClosingAndReopeningGivesFreshClosedSubItems)
{
    auto& alpha = item ("Alpha");
    alpha.setOpen (true);
    ASSERT_EQ (alpha.getNumSubItems(), 1);
    auto* inner = dynamic_cast<MTreeViewItem*> (alpha.getSubItem (0));
    ASSERT_NE (inner, nullptr);
    inner->setOpen (true);
    inner->itemHeight = 33;

    // Closing keeps the items as they are.
    alpha.setOpen (false);
    EXPECT_EQ (alpha.getSubItem (0), inner);
    EXPECT_TRUE (inner->isOpen());

    // Opening lists the folder again, and picks up what changed on disk.
    files.folder ("Alpha/Added");
    alpha.setOpen (true);
    EXPECT_EQ (subFolderNames (alpha).joinIntoString ("|"), "Added|Inner");
    for (int i = 0; i < alpha.getNumSubItems(); ++i)
    {
        auto* fresh = dynamic_cast<MTreeViewItem*> (alpha.getSubItem (i));
        ASSERT_NE (fresh, nullptr);
        EXPECT_FALSE (fresh->isOpen()) << fresh->folder.getFileName();
        EXPECT_EQ (fresh->itemHeight, 20);
        EXPECT_EQ (fresh->itemWidth, 50);
        EXPECT_EQ (fresh->getNumSubItems(), 0);
    }
}

TEST_F (TreeFixture, ListingAFolderAgainKeepsTheFavouritesNodeAmongItsItems)
{
    auto& alpha = item ("Alpha");
    auto* favourites = new FavoritesTreeItem ({});
    alpha.addSubItem (favourites, 0);
    files.folder ("Alpha/Added");
    alpha.itemOpennessChanged (true);

    // The node is kept (not made anew) and sorts after the existing folders.
    EXPECT_EQ (subFolderNames (alpha).joinIntoString ("|"), "Added|Inner|FAV");
    EXPECT_EQ (alpha.getSubItem (2), favourites);
}

TEST_F (TreeFixture, IndentIsEightUntilTheOwnerSetsItWhateverTheLookAndFeelSays)
{
    LinesAndWideIndentLookAndFeel lookAndFeel;
    tree().setLookAndFeel (&lookAndFeel);
    EXPECT_EQ (tree().getIndentSize(), 8);

    tree().setBounds (0, 0, 200, 300);
    deliverPendingMessages();
    // The root is hidden and the open/close buttons show: one indent per
    // ancestor.
    auto& alpha = item ("Alpha");
    alpha.setOpen (true);
    deliverPendingMessages();
    EXPECT_EQ (presetRoot().getItemPosition (false).getX(), 8);
    EXPECT_EQ (alpha.getItemPosition (false).getX(), 16);
    EXPECT_EQ (alpha.getSubItem (0)->getItemPosition (false).getX(), 24);

    tree().setIndentSize (12);
    deliverPendingMessages();
    EXPECT_EQ (alpha.getItemPosition (false).getX(), 24);
    tree().setIndentSize (-1);
    EXPECT_EQ (tree().getIndentSize(), 8);

    tree().setLookAndFeel (nullptr);
}

TEST_F (TreeFixture, ItemHeightsAreTheFieldsTheOwnerWrites)
{
    tree().setBounds (0, 0, 200, 300);
    deliverPendingMessages();

    // Until the owner writes them, every row is 20 high.
    EXPECT_EQ (browser->favouritesItem->getItemPosition (false), juce::Rectangle<int> (8, 0, 50, 20));
    EXPECT_EQ (presetRoot().getItemPosition (false).getY(), 20);
    EXPECT_EQ (item ("Alpha").getItemPosition (false).getY(), 40);

    // What the panel's layout does: write the fields, then ask for a layout.
    std::function<void (MTreeViewItem&)> setSizes = [&] (MTreeViewItem& i) {
        i.itemHeight = 17;
        i.itemWidth = 120;
        for (int n = 0; n < i.getNumSubItems(); ++n)
            if (auto* sub = dynamic_cast<MTreeViewItem*> (i.getSubItem (n)))
                setSizes (*sub);
    };
    setSizes (*browser->rootItem);
    browser->rootItem->treeHasChanged();
    deliverPendingMessages();

    EXPECT_EQ (browser->favouritesItem->getItemPosition (false), juce::Rectangle<int> (8, 0, 120, 17));
    EXPECT_EQ (item ("Alpha").getItemPosition (false).getY(), 34);
    EXPECT_EQ (tree().getItemAt (35), &item ("Alpha"));
    EXPECT_EQ (tree().getNumRowsInTree(), 8);
}

TEST_F (TreeFixture, DragsNearAnEdgeNeverScrollTheRowsSideways)
{
    // Rows as wide as the tree less their indent, as the panel lays them out:
    // the framework still makes its content wider than the widest row.
    tree().setBounds (0, 0, 160, 60);
    std::function<void (MTreeViewItem&, int)> setWidths = [&] (MTreeViewItem& i, int depth) {
        i.itemWidth = 160 - 8 * depth;
        for (int n = 0; n < i.getNumSubItems(); ++n)
            if (auto* sub = dynamic_cast<MTreeViewItem*> (i.getSubItem (n)))
                setWidths (*sub, depth + 1);
    };
    setWidths (*browser->rootItem, 0);
    browser->rootItem->treeHasChanged();
    deliverPendingMessages();
    auto& viewport = *tree().getViewport();
    auto* content = viewport.getViewedComponent();
    ASSERT_NE (content, nullptr);
    ASSERT_GT (content->getWidth(), viewport.getViewWidth());

    // A folder dragged along the right edge and down to the bottom edge: the
    // rows may scroll down, never sideways (there is no bar to scroll back).
    const auto dragged = browser->fromTree (DragDescriptions::makeDirDragDescription (files.root.getChildFile ("Alpha")));
    for (const auto& at : { juce::Point<int> (158, 30), juce::Point<int> (158, 58), juce::Point<int> (1, 58) })
    {
        auto details = dragged;
        details.localPosition = at;
        tree().itemDragMove (details);
        EXPECT_EQ (viewport.getViewPositionX(), 0) << at.toString();
    }
    EXPECT_GT (viewport.getViewPositionY(), 0);
    tree().itemDragExit (dragged);
}

TEST_F (TreeFixture, SelectionReportsTheFolderAsOftenAsTheBrowserExpects)
{
    tree().setBounds (0, 0, 200, 300);
    deliverPendingMessages();
    browser->selections.clear();

    // A click on an unselected folder: selected on mouse-down, then the click
    // deselects and selects it again and reports it once more.
    clickRowAt (tree(), 60, 50); // "Alpha", the third row
    EXPECT_EQ (browser->selections.size(), 3);
    EXPECT_EQ (browser->selections[0], files.root.getChildFile ("Alpha").getFullPathName());
    EXPECT_TRUE (item ("Alpha").isSelected());
    EXPECT_EQ (tree().getNumSelectedItems(), 1);

    browser->selections.clear();
    clickRowAt (tree(), 60, 50);
    EXPECT_EQ (browser->selections.size(), 2);

    // Another folder takes the selection over.
    browser->selections.clear();
    clickRowAt (tree(), 60, 70); // "Bank 9"
    EXPECT_FALSE (item ("Alpha").isSelected());
    EXPECT_EQ (browser->selections[0], files.root.getChildFile ("Bank 9").getFullPathName());

    // The favourites node reports the favourites folder.
    browser->selections.clear();
    clickRowAt (tree(), 60, 10);
    ASSERT_FALSE (browser->selections.isEmpty());
    EXPECT_EQ (browser->selections[0], FavoritesTreeItem::favouritesFolder().getFullPathName());
    EXPECT_FALSE (FavoritesTreeItem::favouritesFolder().exists());

    // A click on the open/close area opens without selecting.
    browser->selections.clear();
    clickRowAt (tree(), 11, 50);
    EXPECT_TRUE (item ("Alpha").isOpen());
    EXPECT_TRUE (browser->selections.isEmpty());
}

TEST_F (TreeFixture, KeysAreHandedToTheOwnerAndAlwaysConsumed)
{
    tree().setBounds (0, 0, 200, 300);
    deliverPendingMessages();
    item ("Alpha").setSelected (true, true);

    EXPECT_TRUE (tree().keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (item ("Alpha").isSelected());

    juce::Array<int> keys;
    tree().onKeyPress = [&] (const juce::KeyPress& key) { keys.add (key.getKeyCode()); return false; };
    EXPECT_TRUE (tree().keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    // The viewport hands its keys to the tree first, so it never scrolls.
    EXPECT_TRUE (tree().getViewport()->keyPressed (juce::KeyPress (juce::KeyPress::pageDownKey)));
    EXPECT_EQ (keys, juce::Array<int> ({ juce::KeyPress::returnKey, juce::KeyPress::pageDownKey }));
    EXPECT_FALSE (item ("Alpha").isOpen());
}

TEST_F (TreeFixture, RowsFillTheSelectionAcrossTheIndentAndDrawNoLinesOrBackground)
{
    LinesAndWideIndentLookAndFeel lookAndFeel;
    tree().setLookAndFeel (&lookAndFeel);
    tree().setColour (juce::TreeView::linesColourId, juce::Colours::red);
    tree().setColour (juce::TreeView::backgroundColourId, juce::Colours::blue);
    tree().setBounds (0, 0, 200, 150);
    item ("Alpha").setOpen (true);
    item ("Alpha/Inner").setSelected (true, true);
    deliverPendingMessages();

    const auto image = snapshotOf (tree());
    const int innerRowY = item ("Alpha/Inner").getItemPosition (true).getCentreY();
    const int unselectedRowY = item ("Bank 9").getItemPosition (true).getCentreY();

    // Light grey at alpha 0x80 from the row's left edge, indent included.
    for (const int x : { 3, 12, 15, 150 })
    {
        const auto pixel = image.getPixelAt (x, innerRowY);
        EXPECT_NEAR (pixel.getAlpha(), 0x80, 2) << x;
        EXPECT_NEAR (pixel.getRed(), 0xd3, 3) << x;
    }
    // No background, and the empty part of an unselected row stays clear.
    EXPECT_TRUE (image.getPixelAt (150, unselectedRowY).isTransparent());
    EXPECT_TRUE (image.getPixelAt (100, 140).isTransparent());

    // No connecting line anywhere (the look-and-feel would draw red ones).
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            ASSERT_FALSE (pixel.getRed() > 0xc0 && pixel.getGreen() < 0x40 && pixel.getAlpha() > 0x40) << x << "," << y;
        }

    // The frame: left edge drawn, right edge outside the tree.
    EXPECT_GT (image.getPixelAt (0, 140).getAlpha(), 0x60);
    EXPECT_TRUE (image.getPixelAt (199, 140).isTransparent());

    // With a theme the selection fill takes alpha 0x59.
    PhosphorTheme theme;
    tree().setTheme (&theme);
    const auto themed = snapshotOf (tree()).getPixelAt (150, innerRowY);
    EXPECT_NEAR (themed.getAlpha(), 0x59, 2);
    EXPECT_EQ (tree().getViewport()->getVerticalScrollBar().findColour (juce::ScrollBar::thumbColourId),
               theme.colourForLevel (0.7f));
    tree().setTheme (nullptr);
    tree().setLookAndFeel (nullptr);
}

TEST_F (TreeFixture, OpennessXmlRestoresByFolderPath)
{
    item ("Alpha").setOpen (true);
    item ("Alpha/Inner").setOpen (true);
    const auto state = presetRoot().getOpennessState();
    ASSERT_NE (state, nullptr);

    presetRoot().setOpen (false);
    presetRoot().setOpen (true); // listed afresh: everything closed
    EXPECT_FALSE (item ("Alpha").isOpen());

    presetRoot().restoreOpennessState (*state);
    EXPECT_TRUE (item ("Alpha").isOpen());
    EXPECT_TRUE (item ("Alpha/Inner").isOpen());
    EXPECT_EQ (subFolderNames (item ("Alpha/Inner")).joinIntoString ("|"), "Deepest");
}

TEST_F (TreeFixture, DragDescriptionNamesAnExistingFolderOnly)
{
    juce::File dragged;
    ASSERT_TRUE (DragDescriptions::parseDirDragDescription (item ("Alpha").getDragSourceDescription(), dragged));
    EXPECT_EQ (dragged, files.root.getChildFile ("Alpha"));

    EXPECT_TRUE (browser->favouritesItem->getDragSourceDescription().isVoid());
    EXPECT_TRUE (browser->rootItem->getDragSourceDescription().isVoid());
    presetRoot().isPresetRoot = true;
    EXPECT_TRUE (presetRoot().getDragSourceDescription().isVoid());
}
