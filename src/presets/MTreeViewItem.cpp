/*
 * Runs the folder rows of the browser's tree: how they list sub-folders, paint, select, and take
 * drags and drops. Opening an item deletes its listed sub-items and makes new ones, so pointers to
 * sub-items do not outlive a relisting, and openness is carried across by path. New rows get their
 * sizes from the tree's parent component, whose layout is requested after a listing and must run
 * before scrolling. Drops change the disk first, then refresh the tree: later for drags within the
 * browser, at once for imports.
 */
#include "presets/MTreeViewItem.h"

#include "presets/BrowserAlerts.h"
#include "presets/DragDescriptions.h"
#include "presets/MListBox.h"
#include "presets/MTreeView.h"
#include "presets/NaturalCompare.h"
#include "presets/PresetDrops.h"
#include "presets/PresetFolders.h"
#include "theme/JuceCompat.h"

namespace
{
// Shift is read at the moment of the call, so what counts is the key's state at the drop, not at
// the start of the drag.
PresetDrops::Transfer transferFromModifiers()
{
    return juce::ModifierKeys::currentModifiers.isShiftDown() ? PresetDrops::Transfer::copy
                                                              : PresetDrops::Transfer::move;
}

// White stands in while the item is in no tree or the tree has no theme.
juce::Colour itemColour (const MTreeView* tree)
{
    return tree != nullptr && tree->theme != nullptr ? tree->theme->colourForLevel (0.85f) : juce::Colours::white;
}

// Existing folders first, then by natural order of their names.
struct SubFolderOrder
{
    // An item of another type is compared as an empty path, which is no directory, so it sorts
    // after the existing folders. Between two folders that both exist the names decide: "Bank 9"
    // comes before "bank 10".
    static int compareElements (juce::TreeViewItem* first, juce::TreeViewItem* second)
    {
        const auto* a = dynamic_cast<MTreeViewItem*> (first);
        const auto* b = dynamic_cast<MTreeViewItem*> (second);
        const auto folderA = a != nullptr ? a->folder : juce::File();
        const auto folderB = b != nullptr ? b->folder : juce::File();

        const bool existsA = folderA.isDirectory();
        const bool existsB = folderB.isDirectory();
        if (existsA != existsB)
            return existsA ? -1 : 1;
        return naturalCompare (folderA.getFileName(), folderB.getFileName());
    }
};

// Unselecting sends no folder to the owner, because itemSelectionChanged reports gained selections
// and ignores lost ones.
void deselectRecursively (juce::TreeViewItem& item)
{
    if (item.isSelected())
        item.setSelected (false, false);
    for (int i = 0; i < item.getNumSubItems(); ++i)
        deselectRecursively (*item.getSubItem (i));
}

// Which folders of a branch are open, by path. The framework's openness XML
// leaves out fully open items when the tree opens items by default, and
// listed items start closed here, so it would close what was open; this
// keeps every open folder open and every other one closed.
struct OpenFolders
{
    explicit OpenFolders (const MTreeViewItem& branch) { collect (branch); }

    void restore (MTreeViewItem& branch) const
    {
        // Paths are matched with letter case counting. The branch must be opened before its
        // sub-items are visited, since opening a closed item is what lists them; a folder that was
        // closed ends the descent there.
        const bool wasOpen = paths.contains (branch.folder.getFullPathName());
        branch.setOpen (wasOpen);
        if (! wasOpen)
            return;
        for (int i = 0; i < branch.getNumSubItems(); ++i)
            if (auto* sub = dynamic_cast<MTreeViewItem*> (branch.getSubItem (i)))
                restore (*sub);
    }

private:
    void collect (const MTreeViewItem& item)
    {
        // Open folders below a closed one are not recorded: reopening the closed one lists its
        // sub-folders anew, and closed, in any case.
        if (! item.isOpen())
            return;
        paths.add (item.folder.getFullPathName());
        for (int i = 0; i < item.getNumSubItems(); ++i)
            if (auto* sub = dynamic_cast<const MTreeViewItem*> (item.getSubItem (i)))
                collect (*sub);
    }

    juce::StringArray paths;
};

// The work of refreshFolderItemsAsync once its turn has come.
void refreshPresetRootBranch (MTreeView& tree, const juce::File& folderToShow)
{
    auto* root = tree.getRootItem();
    // The branch to refresh sits at index 1, so the root needs at least two sub-items.
    if (root == nullptr || root->getNumSubItems() <= 1)
        return;

    auto* presetRoot = dynamic_cast<MTreeViewItem*> (root->getSubItem (1));
    if (presetRoot == nullptr)
        return;

    // Taken before the sub-items are cleared, because the openness lives in the items about to be
    // deleted.
    const OpenFolders openBefore (*presetRoot);

    // setOpen calls itemOpennessChanged only when the state changes, so a branch that was already
    // open would keep its old rows. Clearing and then calling itemOpennessChanged directly forces
    // a new listing in both cases.
    presetRoot->setOpen (true);
    presetRoot->clearSubItems();
    presetRoot->itemOpennessChanged (true);
    presetRoot->treeHasChanged();

    // The search opens the folders on its way down, and the restore below closes those that were
    // closed before. A null result leaves the selection alone, and scrollToShowItem then returns
    // without scrolling.
    auto* found = MTreeViewItem::findItemByPath (*presetRoot, folderToShow);
    if (found != nullptr)
    {
        found->setOpen (true);
        found->setSelected (true, true);
    }

    // What was closed before closes again, the found folder included.
    openBefore.restore (*presetRoot);

    if (auto* parent = tree.getParentComponent())
        parent->resized();
    // After the layout that gave the new rows their sizes.
    tree.scrollToShowItem (found);
}
} // namespace

MTreeViewItem::MTreeViewItem (const juce::File& folderToShow, std::function<void (const juce::File&)> onSelected)
    : folder (folderToShow), onFolderSelected (std::move (onSelected))
{
    // No connecting lines, whatever the look-and-feel says.
    setLinesDrawnForSubItems (false);
    // The row's clip (and so the selection fill) spans the whole row, indent
    // included; paintItem still gets itemWidth.
    setDrawsInLeftMargin (true);
    setDrawsInRightMargin (true);
}

MTreeViewItem::~MTreeViewItem() = default;

// Null while the item is in no tree, or in a tree view of another type.
MTreeView* MTreeViewItem::getOwnerTree() const
{
    return dynamic_cast<MTreeView*> (getOwnerView());
}

// Asked with the same chain of folders that relistSubFolders passes, so both judge links back up
// the branch from the same list.
bool MTreeViewItem::mightContainSubItems()
{
    return PresetFolders::hasListableSubfolder (folder, openFolderChain());
}

// The full path keeps folders of the same name in different places apart.
juce::String MTreeViewItem::getUniqueName() const
{
    return folder.getFullPathName();
}

// This item's folder comes first, then its ancestors' up to the root; items with an empty path are
// skipped. For an item at /P/A/B under /P/A and /P the chain is /P/A/B, /P/A, /P.
juce::Array<juce::File> MTreeViewItem::openFolderChain() const
{
    juce::Array<juce::File> chain;
    for (const juce::TreeViewItem* item = this; item != nullptr; item = item->getParentItem())
        if (const auto* folderItem = dynamic_cast<const MTreeViewItem*> (item))
            if (folderItem->folder.getFullPathName().isNotEmpty())
                chain.add (folderItem->folder);
    return chain;
}

// Closing keeps the sub-items; they are replaced at the next opening.
void MTreeViewItem::itemOpennessChanged (bool isNowOpen)
{
    if (isNowOpen)
        relistSubFolders();
}

// The loop runs from the last index down, so a removal does not shift the items still to be
// checked.
void MTreeViewItem::relistSubFolders()
{
    // Every listed folder item is made anew; the others stay where they are.
    for (int i = getNumSubItems(); --i >= 0;)
        if (const auto* sub = dynamic_cast<const MTreeViewItem*> (getSubItem (i)); sub == nullptr || sub->isListedFolder())
            removeSubItem (i, true);

    for (const auto& subFolder : PresetFolders::listSubfolders (folder, openFolderChain()))
    {
        // The parent takes ownership in addSubItem. The selection callback is handed down, so
        // folders at any depth report to the same owner.
        auto* item = new MTreeViewItem (subFolder, onFolderSelected);
        // With the default openness the item would follow the tree's own setting, and could count
        // as open without having been listed.
        item->setOpenness (Openness::opennessClosed);
        addSubItem (item);
    }

    // This only posts the layout, which therefore runs after the sort below.
    requestOwnerLayout();
    sortSubFolders();
}

void MTreeViewItem::sortSubFolders()
{
    if (getNumSubItems() < 2)
        return;

    SubFolderOrder order;
    sortSubItems (order);
}

// The call is posted, and the owner may be deleted before its turn comes, hence the SafePointer.
// resized is called directly because the owner's bounds have not changed and nothing else would
// trigger its layout.
void MTreeViewItem::requestOwnerLayout() const
{
    auto* tree = getOwnerView();
    if (tree == nullptr || tree->getParentComponent() == nullptr)
        return;

    // The owner gives the new items their height and width in its layout.
    juce::Component::SafePointer<juce::Component> owner (tree->getParentComponent());
    juce::MessageManager::callAsync ([owner] {
        if (owner != nullptr)
            owner->resized();
    });
}

// With an indent of 8 and a height of 20, the vertical line is at x = 4, the name starts at x = 13
// and the font height is 16.
void MTreeViewItem::paintItem (juce::Graphics& g, int width, int height)
{
    auto* tree = getOwnerTree();
    const int indent = tree != nullptr ? tree->getIndentSize() : MTreeView::defaultIndentSize;
    const auto c = itemColour (tree);

    const int lineX = (int) ((float) indent * 0.5f);
    g.setColour (c.withAlpha ((juce::uint8) 0x66));
    g.drawLine ((float) lineX, 0.0f, (float) lineX, (float) height);

    g.setColour (c);
    g.setFont (JuceCompat::makeDefaultFont ((float) height * 0.8f));
    g.drawText (isPresetRoot ? juce::String ("Presets") : folder.getFileName(),
                juce::Rectangle<int> (indent + 5, 0, juce::jmax (width, 0), height), juce::Justification::centredLeft,
                true);
}

// A click on a row that is already selected changes no state, so itemSelectionChanged stays
// silent; the direct call at the end still reports the folder.
void MTreeViewItem::itemClicked (const juce::MouseEvent&)
{
    if (auto* parent = getParentItem())
    {
        for (int i = 0; i < parent->getNumSubItems(); ++i)
            if (auto* sibling = parent->getSubItem (i); sibling->isSelected())
                sibling->setSelected (false, false);
    }
    else if (auto* tree = getOwnerView(); tree != nullptr && tree->getRootItem() != nullptr)
    {
        // A top-level item has no siblings to go through, so the whole tree is cleared instead.
        deselectRecursively (*tree->getRootItem());
    }

    setSelected (true, true);

    // A copy: the callback may rebuild the tree, and this item with it.
    if (auto callback = onFolderSelected)
        callback (folder);
}

// Covers selections made in code too, such as the one refreshPresetRootBranch makes after a drop.
void MTreeViewItem::itemSelectionChanged (bool isNowSelected)
{
    if (isNowSelected && onFolderSelected)
    {
        auto callback = onFolderSelected;
        callback (folder);
    }
}

// An empty description tells the framework not to start a drag, so the preset root and folders
// gone from disk stay put.
juce::var MTreeViewItem::getDragSourceDescription()
{
    if (isPresetRoot || ! folder.isDirectory())
        return {};
    return DragDescriptions::makeDirDragDescription (folder);
}

bool MTreeViewItem::isOwnBrowserSource (const juce::DragAndDropTarget::SourceDetails& details) const
{
    auto* source = details.sourceComponent.get();
    auto* tree = getOwnerView();
    if (source == nullptr || tree == nullptr)
        return false;

    if (source == tree || tree->isParentOf (source))
        return true;

    // The drag may start from the list itself or from a component inside it.
    auto* list = dynamic_cast<MListBox*> (source);
    if (list == nullptr)
        list = source->findParentComponentOfClass<MListBox>();
    if (list == nullptr)
        return false;

    // A list in another browser has a different container. The null check matters: without it, a
    // tree and a list that both lack a container would compare equal.
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (tree);
    return container != nullptr && container == juce::DragAndDropContainer::findParentDragContainerFor (list);
}

bool MTreeViewItem::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details)
{
    if (! isOwnBrowserSource (details))
        return false;

    juce::File dragged;
    if (DragDescriptions::parseDirDragDescription (details.description, dragged))
        return PresetDrops::acceptsFolder (folder, dragged);

    juce::Array<juce::File> files;
    if (DragDescriptions::parseFilesDragDescription (details.description, files))
        return PresetDrops::acceptsPresetFiles (folder, files);

    return false;
}

void MTreeViewItem::reportMoved (const juce::File& from, const juce::File& to) const
{
    if (auto* tree = getOwnerTree(); tree != nullptr && tree->onMovedByDrop)
        tree->onMovedByDrop (from, to);
}

void MTreeViewItem::itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int)
{
    // The full check runs again, since the disk may have changed while the drag hovered.
    if (! isInterestedInDragSource (details))
        return;

    // Read once, so the transfer, the report and the alert's title agree even if Shift is released
    // meanwhile.
    const auto transfer = transferFromModifiers();
    const auto target = folder;
    const auto callback = onFolderSelected;

    juce::File dragged;
    if (DragDescriptions::parseDirDragDescription (details.description, dragged))
    {
        // A taken name or a failure warns and stops, a refusal stops silently, and only a finished
        // drop goes on to the refresh.
        switch (PresetDrops::dropFolder (target, dragged, transfer))
        {
            case PresetDrops::FolderResult::nameTaken:
                BrowserAlerts::showWarning ("Move Folder", PresetDrops::folderNameTakenText());
                return;
            case PresetDrops::FolderResult::failed:
                BrowserAlerts::showWarning (PresetDrops::transferTitle (transfer, "Folder"),
                                            PresetDrops::folderFailedText (transfer));
                return;
            case PresetDrops::FolderResult::refused:
                return;
            case PresetDrops::FolderResult::done:
                break;
        }

        // A copy leaves the old path valid, so there is nothing to follow. Moving /P/A/Kick onto
        // /P/B reports /P/A/Kick and /P/B/Kick.
        if (transfer == PresetDrops::Transfer::move)
            reportMoved (dragged, target.getChildFile (dragged.getFileName()));

        // Posted rather than run here, because the refresh deletes the preset root's sub-items,
        // which may include this one while its method is still running.
        refreshFolderItemsAsync (target);
        if (callback)
            callback (target);
        return;
    }

    juce::Array<juce::File> files;
    if (! DragDescriptions::parseFilesDragDescription (details.description, files))
        return;

    const int failed = PresetDrops::dropPresetFiles (
        target, files, transfer, [this] (const juce::File& from, const juce::File& to) { reportMoved (from, to); });
    // Refreshed even when some files failed, since others may have arrived.
    refreshFolderItemsAsync (target);
    if (failed > 0)
        BrowserAlerts::showWarning (PresetDrops::transferTitle (transfer, "Preset"),
                                    PresetDrops::someFilesFailedText (transfer));
    if (callback)
        callback (target);
}

bool MTreeViewItem::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (! folder.isDirectory() || files.isEmpty())
        return false;

    // One unsuitable path refuses the whole drag. The absolute-path test comes first because
    // juce::File asserts in debug builds when given a relative path.
    for (const auto& path : files)
        if (! juce::File::isAbsolutePath (path) || ! PresetFolders::isDroppablePresetFile (juce::File (path)))
            return false;
    return true;
}

void MTreeViewItem::filesDropped (const juce::StringArray& files, int)
{
    if (! folder.isDirectory())
        return;

    const int failed = PresetDrops::importPresetFiles (folder, files);
    // This can run at once because it replaces the sub-items and keeps this item. The warning
    // comes afterwards, over a tree that already shows what was imported.
    refreshAndSelectFolder (folder);
    if (failed > 0)
        BrowserAlerts::showWarning ("Import Preset", PresetDrops::someFilesFailedText (PresetDrops::Transfer::copy));
}

void MTreeViewItem::refreshFolderItemsAsync (const juce::File& folderToShow)
{
    auto* tree = getOwnerTree();
    if (tree == nullptr)
        return;

    // The lambda holds the tree and a copy of the path, not this item, which may be gone by then.
    juce::Component::SafePointer<MTreeView> safeTree (tree);
    juce::MessageManager::callAsync ([safeTree, folderToShow] {
        if (safeTree != nullptr)
            refreshPresetRootBranch (*safeTree, folderToShow);
    });
}

void MTreeViewItem::refreshAndSelectFolder (const juce::File&)
{
    // The same forced relisting as in refreshPresetRootBranch, starting from this item.
    const OpenFolders openBefore (*this);
    setOpen (true);
    clearSubItems();
    itemOpennessChanged (true);
    openBefore.restore (*this);
    treeHasChanged();

    // The restore closes this item again if it was closed before, so it is opened once more to
    // show its contents.
    setOpen (true);
    setSelected (true, true);
    if (auto* tree = getOwnerTree())
    {
        if (auto* parent = tree->getParentComponent())
            parent->resized();
        tree->scrollToShowItem (this);
    }
}

// Looking for /P/A/B from /P opens /P, passes over /P/C unopened, opens /P/A and returns the item
// for B. An item with an empty path is searched whatever the target. Null means no listed item
// matches; folders opened on the way stay open.
MTreeViewItem* MTreeViewItem::findItemByPath (MTreeViewItem& start, const juce::File& folderToFind)
{
    if (start.folder.getFullPathName() == folderToFind.getFullPathName())
        return &start;

    // Sub-items' paths extend their parent's, so only a branch whose path
    // leads to the folder can hold it; the others are not opened.
    if (start.folder.getFullPathName().isNotEmpty() && ! folderToFind.isAChildOf (start.folder))
        return nullptr;

    if (! start.isOpen())
        start.setOpen (true);

    for (int i = 0; i < start.getNumSubItems(); ++i)
        if (auto* sub = dynamic_cast<MTreeViewItem*> (start.getSubItem (i)))
            if (auto* found = findItemByPath (*sub, folderToFind))
                return found;

    return nullptr;
}
