// The browser's moves between folders and presets: showing a folder or the
// favourites in the list, rebuilding the tree, finding a folder or a preset
// in tree and list, and the keys of the tree and of the list (both hand every
// key here and consume it).

#include "presets/MPresetManager.h"

namespace
{
// Large enough to reach either end of the tree in one step, while adding it to a row number still
// fits in an int. The tree itself stops the move at its first or last row.
constexpr int farAway = 0x3fffffff;

bool hasNoModifier (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
}
} // namespace

void MPresetManager::showFolder (const juce::File& folder)
{
    const bool favourites = folder.getFullPathName().equalsIgnoreCase (favouritesFolder.getFullPathName());
    if (favourites)
    {
        listModel.setFavouritesMode (true);
    }
    else
    {
        listModel.setFavouritesMode (false);
        listModel.setFolder (folder);
    }

    newFolderButton.setEnabled (! favourites);
    // With no row selected, delete acts on the listed folder, so the button is off for the
    // favourites. handleTreeKey turns it on again once the list is entered, and handleListKey
    // turns it off when the list is left.
    deleteButton.setEnabled (! favourites);

    fileList.updateContent();
    // Rename, delete and save look at the selected row first. A row left selected would make them
    // act on a preset instead of the folder just shown.
    fileList.deselectAllRows();
    resized();
    repaint();
}

void MPresetManager::rebuildTree (const juce::File& folderToSelect)
{
    destroyTreeItems();
    // createNewFolder calls this too, to show the folder it has just made.
    onFolderSelected = [this] (const juce::File& folder) { showFolder (folder); };
    buildTreeItems();

    if (folderToSelect.getFullPathName().isNotEmpty())
        selectFolderInTree (folderToSelect);

    // New items take the rows' size at once, not at the next layout.
    layoutTreeItems();
}

void MPresetManager::forEachTreeItem (MTreeViewItem& item, const std::function<void (MTreeViewItem&)>& f)
{
    // The item is handled before its children are counted, so children that f adds to it are
    // visited as well.
    f (item);
    for (int i = 0; i < item.getNumSubItems(); ++i)
        if (auto* sub = dynamic_cast<MTreeViewItem*> (item.getSubItem (i)))
            forEachTreeItem (*sub, f);
}

MTreeViewItem* MPresetManager::findItemForFolder (MTreeViewItem* item, const juce::File& folder)
{
    if (item == nullptr)
        return nullptr;

    // Only the branch that leads to the folder is opened: opening every
    // folder before it would list them all and push the target far down.
    return MTreeViewItem::findItemByPath (*item, folder);
}

void MPresetManager::selectFolderInTree (const juce::File& folder)
{
    auto* root = dynamic_cast<MTreeViewItem*> (folderTree.getRootItem());
    if (root == nullptr)
        return;

    if (auto* item = findItemForFolder (root, folder))
    {
        item->setOpen (true);
        item->setSelected (true, true);
        // Folders that were just listed get their rows' sizes first.
        layoutTreeItems();
        folderTree.scrollToShowItem (item);
    }
}

// Shows an existing folder or preset in tree and list without itself loading anything. A path that
// is empty, gone or outside the preset root leaves both as they are.
void MPresetManager::selectPresetFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.exists())
        return;
    // The root is not a child of itself, so it needs its own comparison.
    if (! file.getFullPathName().equalsIgnoreCase (presetRootFolder.getFullPathName())
        && ! file.isAChildOf (presetRootFolder))
        return;

    if (file.isDirectory())
    {
        selectFolderInTree (file);
        listModel.setFolder (file);
        fileList.updateContent();
        return;
    }

    const auto parent = file.getParentDirectory();
    if (parent.getFullPathName().isEmpty() || ! parent.exists())
        return;

    selectFolderInTree (parent);
    listModel.setFolder (parent);
    fileList.updateContent();

    // A negative index means the folder does not list the file; the folder is then shown without a
    // row being picked.
    const int row = listModel.indexOfFile (file);
    if (row >= 0)
    {
        fileList.selectRow (row, true, true);
        fileList.scrollToEnsureRowIsOnscreen (row);
    }
}

//==============================================================================
bool MPresetManager::handleTreeKey (const juce::KeyPress& key)
{
    if (superRootItem == nullptr || isInlinePanelShowing() || ! hasNoModifier (key))
        return false;

    const int code = key.getKeyCode();

    if (code == juce::KeyPress::upKey)
        folderTree.moveSelectedRow (-1);
    else if (code == juce::KeyPress::downKey)
        folderTree.moveSelectedRow (1);
    else if (code == juce::KeyPress::homeKey)
        folderTree.moveSelectedRow (-farAway);
    else if (code == juce::KeyPress::endKey)
        folderTree.moveSelectedRow (farAway);
    else if (code == juce::KeyPress::pageUpKey || code == juce::KeyPress::pageDownKey)
    {
        const int delta = code == juce::KeyPress::pageUpKey ? -1 : 1;
        auto* item = folderTree.getSelectedItem (0);
        if (item == nullptr)
            return true;

        const auto start = item->getItemPosition (false);
        // Positions count from the top of the tree's content, so scrolling during the loop does
        // not shift them. In a view 400 high with rows of 20, page down from y 100 aims at 100 +
        // 380 = 480, and page up at -280, which the first row ends.
        const int target = start.getY() + delta * (folderTree.getHeight() - start.getHeight());
        int row = item->getRowNumberInTree();

        for (;;)
        {
            folderTree.moveSelectedRow (delta);
            auto* selected = folderTree.getSelectedItem (0);
            if (selected == nullptr)
                break;

            const int y = selected->getItemPosition (false).getY();
            if (delta < 0 ? y <= target : y >= target)
                break;

            // An unchanged row number means the end of the tree was reached. Without this test a
            // target beyond the end would keep the loop running forever.
            const int newRow = selected->getRowNumberInTree();
            if (newRow == row)
                break;
            row = newRow;
        }
    }
    else if (code == juce::KeyPress::returnKey)
    {
        if (auto* item = folderTree.getSelectedItem (0); item != nullptr && item->mightContainSubItems())
            item->setOpen (! item->isOpen());
    }
    else if (code == juce::KeyPress::rightKey)
    {
        // Without a selection the last row is -1, which becomes row 0, so the list is entered at
        // its top.
        const int row = juce::jmax (0, fileList.getLastRowSelected());
        fileList.selectRow (row, false, true);

        if (listModel.favouritesMode)
        {
            if (fileList.getNumSelectedRows() > 0)
                loadPresetFile (listModel.getFileForRow (fileList.getSelectedRow (0)));
            deleteButton.setEnabled (true);
        }
        else
        {
            // A step of 0 loads the selected row itself and then lists the folder again. The
            // favourites branch loads the file directly and skips that relisting.
            loadAdjacentPreset (0);
        }

        if (fileList.isShowing())
            fileList.grabKeyboardFocus();
    }
    else
    {
        return false;
    }

    return true;
}

// Modifiers are not looked at here, so Shift+Down moves like Down, whereas handleTreeKey refuses
// such keys.
bool MPresetManager::handleListKey (const juce::KeyPress& key)
{
    if (isInlinePanelShowing())
        return false;

    const int code = key.getKeyCode();

    if (code == juce::KeyPress::leftKey)
    {
        if (folderTree.isShowing())
            folderTree.grabKeyboardFocus();
        fileList.deselectAllRows();
        if (listModel.favouritesMode)
            deleteButton.setEnabled (false);
        return true;
    }

    if (code == juce::KeyPress::returnKey)
    {
        // Nothing is loaded here, because the arrow keys load each row as they reach it.
        setBrowserOpen (false);
        repaint();
        return true;
    }

    if (code != juce::KeyPress::upKey && code != juce::KeyPress::downKey)
        return false;

    // With nothing selected (-1), both arrows lead to row 0. In a list of five, Down from row 4
    // gives 5 and is held at 4, so that preset is read again. In an empty list Down gives -1, no
    // row is selected and nothing is loaded.
    int row = fileList.getLastRowSelected();
    row = code == juce::KeyPress::upKey ? row - 1 : row + 1;
    row = juce::jmax (0, row);
    if (code == juce::KeyPress::downKey)
        row = juce::jmin (row, listModel.getNumRows() - 1);

    fileList.selectRow (row, false, true);

    if (listModel.favouritesMode)
    {
        if (fileList.getNumSelectedRows() > 0)
            loadPresetFile (listModel.getFileForRow (fileList.getSelectedRow (0)));
    }
    else
    {
        loadAdjacentPreset (0);
    }

    return true;
}
