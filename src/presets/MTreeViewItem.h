#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "editor/ToastMessage.h"

class MTreeView;

// One folder of the browser's tree. Opening it lists its sub-folders afresh
// (by natural order, hidden and dot names left out, links that lead back up
// the open chain left out); selecting it reports its folder. It is a drop
// target for folders and preset files dragged inside this browser (Shift
// copies, otherwise they move) and for preset files from the desktop (always
// copied). A drop never writes over an existing file or folder. The owner sets
// `itemHeight` and `itemWidth` directly. Message thread only.
class MTreeViewItem : public juce::TreeViewItem
{
public:
    MTreeViewItem (const juce::File& folderToShow, std::function<void (const juce::File&)> onSelected);
    ~MTreeViewItem() override;

    bool mightContainSubItems() override;
    juce::String getUniqueName() const override;
    void itemOpennessChanged (bool isNowOpen) override;
    int getItemWidth() const override { return itemWidth; }
    int getItemHeight() const override { return itemHeight; }
    void paintItem (juce::Graphics& g, int width, int height) override;
    void itemClicked (const juce::MouseEvent& e) override;
    void itemSelectionChanged (bool isNowSelected) override;
    juce::var getDragSourceDescription() override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int insertIndex) override;
    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details) override;
    void itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int insertIndex) override;

    // True for an item made by listing its parent's folder, which the
    // parent's next listing replaces; false for an item that stays.
    virtual bool isListedFolder() const { return true; }

    // After a drop inside the browser: on the next message-loop turn the
    // preset-root item (the root's second sub-item) is listed afresh, `folder`
    // is found, opened, selected and scrolled to, and the openness the
    // preset-root branch had is restored.
    void refreshFolderItemsAsync (const juce::File& folderToShow);

    // After an import into this item's folder, at once: this item listed
    // afresh with its openness kept, then opened, selected and scrolled to.
    void refreshAndSelectFolder (const juce::File& folderToShow);

    // The item for that exact path (letter case counts) at or below `start`,
    // depth first; items on the way are opened, which lists them.
    static MTreeViewItem* findItemByPath (MTreeViewItem& start, const juce::File& folderToFind);

    MTreeView* getOwnerTree() const;

    juce::File folder;
    std::function<void (const juce::File&)> onFolderSelected;
    bool isPresetRoot = false;
    int itemHeight = 20;
    int itemWidth = 50;
    ToastMessage toast;

protected:
    // A drag from this browser's own tree or list: the tree this item is in,
    // or a preset list under the same drag-and-drop container.
    bool isOwnBrowserSource (const juce::DragAndDropTarget::SourceDetails& details) const;

private:
    void relistSubFolders();
    void sortSubFolders();
    juce::Array<juce::File> openFolderChain() const;
    void requestOwnerLayout() const;
    // Tells the owner tree what a drop moved, so that what names it follows.
    void reportMoved (const juce::File& from, const juce::File& to) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MTreeViewItem)
};
