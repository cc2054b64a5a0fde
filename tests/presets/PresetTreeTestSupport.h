#pragma once

// What the list, tree and drop tests share: a preset tree of plain files in a
// fresh folder of the test's temporary home, a recorder for the browser's
// warnings, the Shift key held for a scope, and a small browser of its own
// (the drag-and-drop container of one tree and one list) without a window.

#include <gtest/gtest.h>

#include <memory>

#include "editor/WidgetTestSupport.h"
#include "presets/BrowserAlerts.h"
#include "presets/DragDescriptions.h"
#include "presets/FavoritesTreeItem.h"
#include "presets/MListBox.h"
#include "presets/MListBoxModel.h"
#include "presets/MTreeView.h"
#include "presets/MTreeViewItem.h"
#include "presets/SuperRootItem.h"
#include "processor/Identifiers.h"

namespace PresetTreeTestSupport
{
// A folder of its own below the temporary home, removed with the object
// (links inside are removed, never followed).
struct TemporaryPresetTree
{
    TemporaryPresetTree()
        : root (juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                    .getChildFile ("preset-trees")
                    .getNonexistentChildFile ("tree", ""))
    {
        root.createDirectory();
    }

    ~TemporaryPresetTree() { root.deleteRecursively (false); }

    // A file at the relative path holding `content`; folders on the way made.
    juce::File file (const juce::String& relativePath, const juce::String& content = "preset") const
    {
        const auto f = root.getChildFile (relativePath);
        f.getParentDirectory().createDirectory();
        EXPECT_TRUE (f.replaceWithText (content));
        return f;
    }

    juce::File preset (const juce::String& relativePathWithoutExtension, const juce::String& content = "preset") const
    {
        return file (relativePathWithoutExtension + presetExtension, content);
    }

    juce::File folder (const juce::String& relativePath) const
    {
        const auto f = root.getChildFile (relativePath);
        EXPECT_TRUE (f.createDirectory());
        return f;
    }

    // Names of the entries of a folder, sorted, for comparing trees on disk.
    static juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }

    const juce::File root;
};

struct WarningRecorder
{
    WarningRecorder()
        : previous (BrowserAlerts::setWarningHandler (
            [this] (const juce::String& title, const juce::String& text) { warnings.add (title + ": " + text); }))
    {
    }

    ~WarningRecorder() { BrowserAlerts::setWarningHandler (previous); }

    juce::StringArray warnings;
    BrowserAlerts::WarningHandler previous;
};

// Shift held while the object lives, as the drop rules read it.
struct ShiftHeld
{
    ShiftHeld() : previous (juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    }
    ~ShiftHeld() { juce::ModifierKeys::currentModifiers = previous; }

    const juce::ModifierKeys previous;
};

// The browser's tree and list as the panel holds them: an invisible root with
// the favourites node and the preset root below it, the list beside the tree,
// both in one drag-and-drop container. Never on screen.
struct TestBrowser : juce::Component,
                     juce::DragAndDropContainer
{
    explicit TestBrowser (const juce::File& presetRoot)
    {
        onFolderSelected = [this] (const juce::File& folder) { selections.add (folder.getFullPathName()); };
        rootItem = std::make_unique<SuperRootItem>();
        favouritesItem = new FavoritesTreeItem ([this] (const juce::File& f) { onFolderSelected (f); });
        presetRootItem = new MTreeViewItem (presetRoot, [this] (const juce::File& f) { onFolderSelected (f); });
        rootItem->addSubItem (favouritesItem);
        rootItem->addSubItem (presetRootItem);

        tree.setRootItem (rootItem.get());
        tree.setRootItemVisible (false);
        tree.setDefaultOpenness (true);
        presetRootItem->itemOpennessChanged (true);

        list.setModel (&model);
        model.listBox = &list;
        addAndMakeVisible (tree);
        addAndMakeVisible (list);
        setSize (400, 300);
        tree.setBounds (0, 0, 160, 300);
        list.setBounds (160, 0, 240, 300);
    }

    ~TestBrowser() override
    {
        tree.setRootItem (nullptr);
        list.setModel (nullptr);
    }

    // The item of that folder (opening items on the way), or null.
    MTreeViewItem* itemFor (const juce::File& folder)
    {
        return MTreeViewItem::findItemByPath (*presetRootItem, folder);
    }

    juce::DragAndDropTarget::SourceDetails fromTree (const juce::var& description)
    {
        return { description, &tree, {} };
    }

    juce::DragAndDropTarget::SourceDetails fromList (const juce::var& description)
    {
        return { description, &list, {} };
    }

    std::function<void (const juce::File&)> onFolderSelected;
    juce::StringArray selections;
    MTreeView tree;
    MListBoxModel model;
    MListBox list { "File List" };
    std::unique_ptr<SuperRootItem> rootItem;
    FavoritesTreeItem* favouritesItem = nullptr;
    MTreeViewItem* presetRootItem = nullptr;
};

inline juce::StringArray subFolderNames (const juce::TreeViewItem& item)
{
    juce::StringArray names;
    for (int i = 0; i < item.getNumSubItems(); ++i)
        if (auto* sub = dynamic_cast<const MTreeViewItem*> (item.getSubItem (i)))
            names.add (sub->folder.getFileName());
    return names;
}
} // namespace PresetTreeTestSupport
