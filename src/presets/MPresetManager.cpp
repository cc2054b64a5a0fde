/*
 * Puts the preset browser together, lays it out and paints it. The constructor builds the tree and
 * the list model, wires their callbacks and those of the buttons and inline panels, and from then
 * on user actions travel through these callbacks into the loading, saving and navigation methods.
 * Visibility doubles as state: the close button's tells whether the browser is open, and the
 * panels' tell whether a question is pending. The current preset's name and the dot's flag come
 * from the processor's state entries. All positions follow from the component's size in resized(),
 * which sets the title button first because the rest is measured by its height.
 */
#include "presets/MPresetManager.h"

#include "presets/FavouritesSettings.h"
#include "presets/RecordedPresetName.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetStore.h"

#include <type_traits>

namespace
{
// The title row is laid out on a reference canvas of 390 x 288.5 units whose
// x and width count half.
constexpr float referenceWidth = 390.0f;
constexpr float referenceHeight = 288.5f;
constexpr int titleRowReferenceHeight = 22;
} // namespace

MPresetManager::MPresetManager (PluginProcessor& processorToUse)
    : processor (processorToUse)
{
    // The root is created before the tree and the list are built on it. createDirectory() on a
    // folder that already exists does no harm, and its result is not looked at here.
    presetRootFolder = PresetStore::getPresetRoot();
    favouritesFolder = FavoritesTreeItem::favouritesFolder();
    presetRootFolder.createDirectory();

    folderTree.setRootItemVisible (true);
    folderTree.setDefaultOpenness (true);
    folderTree.setLookAndFeel (&treeLookAndFeel);

    // Set before buildTreeItems(), which passes this function to the favourites item and the
    // preset root item as it creates them.
    onFolderSelected = [this] (const juce::File& folder) { showFolder (folder); };
    buildTreeItems();

    listModel.setFolder (presetRootFolder);
    fileList.updateContent();

    wireListAndTree();

    // The panel owns the settings file and the model borrows a raw pointer to it. The pointer has
    // to be in place before loadFavourites(), and the destructor clears it before the file goes.
    settingsFile = FavouritesSettings::open();
    listModel.settingsFile = settingsFile.get();
    listModel.loadFavourites();

    addAndMakeVisible (folderTree);
    fileList.setModel (&listModel);
    addAndMakeVisible (fileList);
    folderTree.setColour (juce::TreeView::backgroundColourId, juce::Colours::black.withAlpha ((juce::uint8) 230));
    fileList.setColour (juce::ListBox::backgroundColourId, juce::Colours::black.withAlpha ((juce::uint8) 230));

    fileList.onKeyPress = [this] (const juce::KeyPress& key) { return handleListKey (key); };
    folderTree.onKeyPress = [this] (const juce::KeyPress& key) { return handleTreeKey (key); };
    // The drop reports the old and the new path, so the stars of a moved preset, or of the presets
    // in a moved folder, go along with it.
    folderTree.onMovedByDrop = [this] (const juce::File& from, const juce::File& to) {
        listModel.moveFavourites (from, to);
    };

    addButtonsAndPanels();
    wireInlinePanels();

    addKeyListener (this);

    // The panel itself takes no clicks while its children do, which lets clicks on empty areas
    // reach the editor behind it. inlinePanelVisibilityChanged() switches this while a question
    // shows.
    setOpaque (false);
    setInterceptsMouseClicks (false, true);

    startTimer (dotRepaintTimerId, dotRepaintIntervalMs);
    // Starts the same two-step wait as clearRedDot(), so a new panel leads to the dot's return
    // whatever flag the stored state gives below.
    startTimer (dotReturnTimerId, dotReturnDelayMs);

    // Runs after the tree, buttons and panels exist, since it hides them and ends in resized(),
    // which lays all of them out.
    setBrowserOpen (false);

    // The integer the stored text begins with (blanks skipped, an optional
    // sign, the leading digits; 0 when there are none). A state that never
    // held the entry reads "-1" and shows the dot at once.
    processor.redDotPending = processor.getStateEntry (redDotStateKey, extraTypeName).toString().getIntValue();
    refreshPresetNameFromState();
}

MPresetManager::~MPresetManager()
{
    stopTimer (dotRepaintTimerId);
    stopTimer (dotReturnTimerId);
    removeKeyListener (this);

    fileList.setModel (nullptr);
    listModel.onFileDoubleClicked = nullptr;
    folderTree.setLookAndFeel (nullptr);
    // A juce::TreeView does not delete its root item, so the items have to be freed here, while
    // the tree is still alive to let go of them.
    destroyTreeItems();

    // The properties file writes what is still unsaved as it goes.
    listModel.settingsFile = nullptr;
    settingsFile.reset();
}

//==============================================================================
void MPresetManager::buildTreeItems()
{
    // The hidden super root is there so that the favourites and the preset folder can stand side
    // by side as top rows. It owns both through addSubItem(); the three members set below are
    // plain pointers that stay valid until destroyTreeItems().
    auto* superRoot = new SuperRootItem();
    auto* favourites = new FavoritesTreeItem (onFolderSelected);
    auto* presetRoot = new MTreeViewItem (presetRootFolder, onFolderSelected);
    superRoot->addSubItem (favourites);
    superRoot->addSubItem (presetRoot);

    superRootItem = superRoot;
    favouritesItem = favourites;
    presetRootItem = presetRoot;

    // Sized before the tree lays them out: its layouts place the rows below
    // a hidden root by the root's height in the layout before.
    layoutTreeItems();
    folderTree.setRootItem (superRoot);
    folderTree.setRootItemVisible (false);

    superRoot->itemOpennessChanged (true);
    superRoot->setSelected (true, true);
    presetRoot->itemOpennessChanged (true);
}

void MPresetManager::destroyTreeItems()
{
    // Taken off the tree before it is deleted, so the tree never reaches a
    // deleted item.
    using RootItem = std::remove_pointer_t<decltype (folderTree.getRootItem())>;
    // Deleting the root deletes the items below it as well, which is why the three member pointers
    // are cleared together. With no root set, this holds null and the method changes nothing.
    std::unique_ptr<RootItem> oldRoot (folderTree.getRootItem());
    folderTree.setRootItem (nullptr);
    presetRootItem = nullptr;
    favouritesItem = nullptr;
    superRootItem = nullptr;
    oldRoot.reset();
}

void MPresetManager::wireListAndTree()
{
    // A single click already loads the preset and leaves the browser open for trying out others; a
    // double click also closes it.
    listModel.onFileClicked = [this] (const juce::File& file) {
        loadPresetFile (file);
        if (listModel.favouritesMode)
            deleteButton.setEnabled (true);
    };

    listModel.onFileDoubleClicked = [this] (const juce::File& file) {
        loadPresetFile (file);
        setBrowserOpen (false);
    };

    listModel.listBox = &fileList;

    // Outside the favourites view a changed star alters no row set, so nothing is rebuilt. Inside
    // it the folder is listed again, the tree rebuilt and the favourites node selected once more.
    // favouritesItem is read after rebuildTree(), not kept from before, because building the tree
    // assigns it anew.
    listModel.onFavouritesChanged = [this] (const juce::File&) {
        if (! listModel.favouritesMode)
            return;

        fileList.selectRow (fileList.getSelectedRow (0), true, true);
        fileList.repaint();
        listModel.setFolder (listModel.folder);
        rebuildTree ({});
        if (favouritesItem != nullptr)
            favouritesItem->setSelected (true, true);
    };
}

void MPresetManager::addChildWithLookAndFeel (juce::Button& button, LAFs::ButtonLAF& laf)
{
    // The panel listens to each button added here, so buttonClicked() hears them all and picks out
    // the two arrows. The other buttons act through their onClick.
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&laf);
    addAndMakeVisible (button);
    button.addListener (this);
}

void MPresetManager::addButtonsAndPanels()
{
    const auto addButton = [this] (juce::ToggleButton& button, LAFs::ButtonLAF& laf, const juce::String& text,
                                   std::function<void()> action) {
        button.setButtonText (text);
        button.onClick = std::move (action);
        addChildWithLookAndFeel (button, laf);
    };
    // Children added later lie in front. The tree and the list were added before this method runs,
    // so the panels cover them when shown.
    const auto addPanel = [this] (juce::Component& panel) {
        addAndMakeVisible (panel);
        panel.setVisible (false);
    };

    addButton (saveButton, saveLookAndFeel, "Save", [this] { onSaveClicked(); });
    addPanel (overwritePanel);
    addButton (newFolderButton, newFolderLookAndFeel, "New Folder", [this] { createNewFolder(); });
    addButton (deleteButton, deleteLookAndFeel, "Delete", [this] { onDeleteClicked(); });
    addPanel (deletePanel);

    setWantsKeyboardFocus (true);
    fileList.setMultipleSelectionEnabled (false);
    fileList.setRowSelectedOnMouseDown (true);
    fileList.setMouseMoveSelectsRows (false);

    addPanel (renameWarningPanel);
    addButton (renameButton, renameLookAndFeel, "Rename", [this] { onRenameClicked(); });
    addButton (closeButton, closeLookAndFeel, "Close", [this] { setBrowserOpen (false); });
    renamePanel.editor.setLookAndFeel (&editorLookAndFeel);
    addPanel (renamePanel);
    addButton (saveAsButton, saveAsLookAndFeel, "Save as", [this] { showSaveAsPanel(); });
    saveAsPanel.editor.setLookAndFeel (&editorLookAndFeel);
    addPanel (saveAsPanel);
    addButton (titleButton, titleLookAndFeel, {}, [this] { toggleBrowserFromTitle(); });
    // The arrows get no onClick action: buttonClicked() handles them, as both share the same steps
    // and differ in direction alone.
    addButton (prevButton, prevLookAndFeel, {}, {});
    addButton (nextButton, nextLookAndFeel, {}, {});

    prevLookAndFeel.highlightWhilePressed = true;
    nextLookAndFeel.highlightWhilePressed = true;
}

void MPresetManager::wireInlinePanels()
{
    const auto hideAndLayOut = [this] (juce::Component& panel) {
        if (panel.isEnabled())
            panel.setVisible (false);
        resized();
    };

    overwritePanel.onConfirm = [this] { overwriteSelectedPreset(); };
    overwritePanel.onCancel = [this, hideAndLayOut] { hideAndLayOut (overwritePanel); };

    // The panel may ask twice. If the trash refuses the target, deleteSelected() leaves
    // permanentDeleteTarget set and the panel stays up for the second answer; otherwise it closes.
    // Hiding it in between would drop that target through onVisibilityChanged.
    deletePanel.onConfirm = [this] {
        deleteSelected();
        // A trash that refused asks once more in this panel.
        if (! permanentDeleteTarget)
            deletePanel.setVisible (false);
    };
    deletePanel.onCancel = [this, hideAndLayOut] { hideAndLayOut (deletePanel); };

    // Both answers do the same: they close the warning and the rename panel under it, and no file
    // is touched.
    const auto closeRenameQuestion = [this] {
        renamePanel.setVisible (false);
        renameWarningPanel.setVisible (false);
    };
    renameWarningPanel.onConfirm = closeRenameQuestion;
    renameWarningPanel.onCancel = closeRenameQuestion;

    renamePanel.onSave = [this] (juce::String name) {
        renameSelected (name);
        renamePanel.setVisible (false);
    };
    renamePanel.onCancel = [this, hideAndLayOut] { hideAndLayOut (renamePanel); };

    saveAsPanel.onSave = [this] (juce::String name) { saveCurrentAs (name); };
    saveAsPanel.onCancel = [this, hideAndLayOut] { hideAndLayOut (saveAsPanel); };

    const auto blockUnderPanels = [this] { inlinePanelVisibilityChanged(); };
    // deletePanel gets the shared handler here, and the assignment further down replaces it. That
    // one therefore has to come after this loop and call blockUnderPanels itself, or an open
    // delete question would not block the tree and the list.
    for (auto* panel : { &overwritePanel, &deletePanel, &renameWarningPanel })
        panel->onVisibilityChanged = blockUnderPanels;
    for (auto* panel : { &saveAsPanel, &renamePanel })
        panel->onVisibilityChanged = blockUnderPanels;

    // A permanent delete is answered only while its question shows.
    deletePanel.onVisibilityChanged = [this, blockUnderPanels] {
        if (! deletePanel.isVisible())
            permanentDeleteTarget.reset();
        blockUnderPanels();
    };
}

//==============================================================================
bool MPresetManager::isInlinePanelShowing() const
{
    // isVisible() gives a component's own flag, not whether it is on screen, so the answer does
    // not depend on the editor window being shown.
    return overwritePanel.isVisible() || deletePanel.isVisible() || renameWarningPanel.isVisible()
        || saveAsPanel.isVisible() || renamePanel.isVisible();
}

void MPresetManager::inlinePanelVisibilityChanged()
{
    // While a question is open the tree and the list take no clicks; the
    // panel itself then catches the clicks over them, so none falls through
    // to the editor below.
    const bool blocked = isInlinePanelShowing();
    // The first argument covers the component itself, the second its children, so rows and scroll
    // bars are blocked too. The state is worked out afresh from all five panels, so closing one
    // while another is still open keeps the block.
    folderTree.setInterceptsMouseClicks (! blocked, ! blocked);
    fileList.setInterceptsMouseClicks (! blocked, ! blocked);
    setInterceptsMouseClicks (blocked, true);
}

void MPresetManager::hideInlinePanels()
{
    saveAsPanel.setVisible (false);
    overwritePanel.setVisible (false);
    renamePanel.setVisible (false);
    deletePanel.setVisible (false);
    renameWarningPanel.setVisible (false);
}

//==============================================================================
void MPresetManager::setTheme (PhosphorTheme* newTheme)
{
    // The theme is borrowed, not owned, and may be null. Null clears the pointers handed out here,
    // while colours and typefaces set from an earlier theme stay as they were.
    theme = newTheme;
    listModel.theme = newTheme;
    fileList.theme = newTheme;
    folderTree.setTheme (newTheme);

    if (theme != nullptr)
        applyScrollBarColours (folderTree.getViewport());

    treeLookAndFeel.theme = newTheme;

    if (theme != nullptr)
        applyScrollBarColours (fileList.getViewport());

    // The looks of all buttons, those inside the panels included. A new button's look has to be
    // added here, or it gets neither the theme nor its typeface.
    LAFs::ButtonLAF* const buttonLafs[] = {
        &newFolderLookAndFeel,
        &deleteLookAndFeel,
        &renameLookAndFeel,
        &closeLookAndFeel,
        &prevLookAndFeel,
        &nextLookAndFeel,
        &titleLookAndFeel,
        &saveLookAndFeel,
        &saveAsLookAndFeel,
        &overwritePanel.confirmLookAndFeel,
        &overwritePanel.cancelLookAndFeel,
        &deletePanel.confirmLookAndFeel,
        &deletePanel.cancelLookAndFeel,
        &renameWarningPanel.confirmLookAndFeel,
        &renameWarningPanel.cancelLookAndFeel,
        &saveAsPanel.confirmLookAndFeel,
        &saveAsPanel.cancelLookAndFeel,
        &renamePanel.confirmLookAndFeel,
        &renamePanel.cancelLookAndFeel,
    };
    for (auto* laf : buttonLafs)
        laf->theme = newTheme;

    if (theme != nullptr)
    {
        const auto typeface = theme->getTypeface();
        treeLookAndFeel.setDefaultSansSerifTypeface (typeface);
        editorLookAndFeel.setDefaultSansSerifTypeface (typeface);
        for (auto* laf : buttonLafs)
            laf->setDefaultSansSerifTypeface (typeface);
    }

    repaint();
}

void MPresetManager::applyScrollBarColours (juce::Viewport* viewport)
{
    if (viewport == nullptr)
        return;

    // theme is used unchecked from here on, so callers test it for null first. The track's alpha
    // of 102 out of 255 is 40 percent.
    const auto thumb = theme->colourForLevel (0.7f);
    const auto track = theme->getBackgroundColour().brighter (0.1f).withAlpha ((juce::uint8) 102);

    viewport->setColour (juce::ScrollBar::thumbColourId, thumb);
    viewport->setColour (juce::ScrollBar::trackColourId, track);
    for (auto* bar : { &viewport->getVerticalScrollBar(), &viewport->getHorizontalScrollBar() })
    {
        bar->setColour (juce::ScrollBar::thumbColourId, thumb);
        bar->setColour (juce::ScrollBar::trackColourId, track);
    }
}

void MPresetManager::refreshPresetNameFromState()
{
    // An entry without a usable base name returns early, and the title and currentPresetPath keep
    // their former values together.
    const auto recorded = processor.getStateEntry (presetNameKey, extraTypeName).toString();
    const auto base = RecordedPresetName::baseNameOf (recorded);
    if (base.isEmpty())
        return;

    titleButton.setButtonText (base);
    // A name that leads outside the preset root is no current preset: the
    // arrows then step through the root itself.
    currentPresetPath = RecordedPresetName::presetFileFor (recorded, presetRootFolder);
}

void MPresetManager::clearRedDot()
{
    // The flag is cleared in the state, so it is saved with it, and in the processor, where
    // painting reads it. Stopping the processor's timer cancels a return already under way, and
    // starting the timer here begins the wait again: 1000 ms until timerCallback(), then 1000 ms
    // on the processor's timer. A steady run of calls thus keeps the dot away.
    processor.setStateEntry (0, redDotStateKey, extraTypeName);
    processor.redDotPending = 0;
    processor.stopTimer (processorDotTimerId);
    startTimer (dotReturnTimerId, dotReturnDelayMs);
    repaint (dotArea());
}

void MPresetManager::loadDefaultPresetIfNewInstance()
{
    // A state that already has extra entries was saved or set up before, and loading the Default
    // preset would overwrite it.
    if (! processor.wrapperTypeName.equalsIgnoreCase ("AAX")
        || PluginProcessor::hasExtraEntries (processor.valueTreeState))
        return;

    auto& store = processor.presetStore;
    // The store is given the state and the undo manager before it loads. The name is refreshed
    // last, so that the title shows what the load recorded.
    store.setValueTreeState (&processor.valueTreeState);
    store.setUndoManager (&processor.undoManager);
    store.loadDefaultPreset (processor);
    refreshPresetNameFromState();
}

//==============================================================================
void MPresetManager::setBrowserOpen (bool open)
{
    // Opening makes the five inline panels visible along with the rest, so a caller that opens the
    // browser has to follow with hideInlinePanels(), as toggleBrowserFromTitle() does. The title
    // and the arrows are not in this list and stay visible when the browser is closed.
    for (auto* part : std::initializer_list<juce::Component*> {
             &folderTree, &fileList, &newFolderButton, &renameButton, &closeButton, &saveAsButton, &saveButton,
             &deleteButton, &saveAsPanel, &overwritePanel, &deletePanel, &renamePanel, &renameWarningPanel })
        part->setVisible (open);

    backdropAlpha = open ? openBackdropAlpha : 0.0f;
    repaint();
    resized();
}

void MPresetManager::toggleBrowserFromTitle()
{
    refreshPresetNameFromState();
    // The current preset is selected before the browser opens, so the list comes up on it and not
    // on the folder browsed last.
    selectPresetFile (currentPresetPath);
    setBrowserOpen (! closeButton.isVisible());
    hideInlinePanels();
    resized();

    // After a closing click the list is hidden and must not ask for the keyboard focus.
    if (fileList.isShowing())
        fileList.grabKeyboardFocus();
}

void MPresetManager::buttonClicked (juce::Button* button)
{
    const int delta = button == &prevButton ? -1 : button == &nextButton ? 1
                                                                         : 0;
    if (delta == 0)
        return;

    // The arrows step from the current preset, not from whatever folder is being browsed, so tree
    // and list are first brought back to its folder. Without a current preset the root is used.
    const auto folder = currentPresetPath == juce::File() ? presetRootFolder : currentPresetPath.getParentDirectory();
    rebuildTree (folder);

    listModel.setFolder (folder);
    fileList.updateContent();
    // A negative row means that the current preset is not in the listed folder, for instance
    // because its file was deleted. An old selection is then dropped before the step.
    const int row = listModel.indexOfFile (currentPresetPath);
    if (row >= 0)
        fileList.selectRow (row);
    else
        fileList.deselectAllRows();

    loadAdjacentPreset (delta);
    resized();
}

bool MPresetManager::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (key.getModifiers().isCtrlDown() && (code == 's' || code == 'S'))
    {
        // A shown panel is answered first (Return confirms it): saving under
        // it would write the preset it is asking about, or drop a typed name.
        if (! isInlinePanelShowing())
            onSaveShortcut();
        // The shortcut counts as handled even when a panel kept it from saving, so it is not
        // passed on to a parent component.
        return true;
    }
    return false;
}

//==============================================================================
void MPresetManager::timerCallback (int timerID)
{
    if (timerID == dotRepaintTimerId)
    {
        // The flag can change in the processor without a call to this panel, so the dot's area is
        // repainted every 500 ms to pick that up.
        repaint (dotArea());
    }
    else if (timerID == dotReturnTimerId)
    {
        // Timers repeat until stopped, so this one stops itself to fire once. The processor's
        // timer id is also 0, like dotRepaintTimerId, but ids count per timer object, so the two
        // do not clash.
        stopTimer (dotReturnTimerId);
        processor.startTimer (processorDotTimerId, dotReturnDelayMs);
    }
}

// With a title height of 22 the dot is 22 / 2.5 = 8.8 pixels wide, and the area is 9 x 9. Rounding
// down would leave a strip of the old dot behind.
juce::Rectangle<int> MPresetManager::dotArea() const
{
    // The whole circle, whose diameter is rarely a whole number of pixels.
    const int d = (int) std::ceil ((float) titleHeight() / 2.5f);
    return { titleButton.getX(), titleButton.getY(), d, d };
}

//==============================================================================
void MPresetManager::layoutScaledButton (int x, int y, int w, int h, juce::Button& button, LAFs::ButtonLAF& laf)
{
    const float width = (float) getWidth(), height = (float) getHeight();
    juce::ignoreUnused (y);

    // At 780 x 577 pixels the title button (x 240, width 300, height 22) lands at x = 240 * 0.5 *
    // 780 / 390 = 240, is 300 wide and 22 * 577 / 288.5 = 44 high. The row sits at the top edge
    // whatever y is passed.
    const int scaledX = (int) ((float) x * 0.5f * width / referenceWidth);
    const int scaledW = (int) ((float) w * 0.5f * width / referenceWidth);
    const int scaledH = (int) ((float) h * height / referenceHeight);
    button.setBounds (scaledX, 0, scaledW, scaledH);
    laf.setGeometry ((float) scaledW, (float) scaledH);
}

void MPresetManager::resized()
{
    const int W = getWidth(), H = getHeight();
    const float w = (float) W, h = (float) H;

    layoutScaledButton (240, 0, 300, titleRowReferenceHeight, titleButton, titleLookAndFeel);
    layoutScaledButton (208, 0, 30, titleRowReferenceHeight, prevButton, prevLookAndFeel);
    layoutScaledButton (543, 0, 30, titleRowReferenceHeight, nextButton, nextLookAndFeel);
    // Valid only after the title button has been laid out above, because titleHeight() reads that
    // button's height.
    const int TH = titleHeight();

    for (auto* panel : std::initializer_list<juce::Component*> { &overwritePanel, &deletePanel, &renameWarningPanel,
                                                                 &saveAsPanel, &renamePanel })
        panel->setBounds ((int) (w * 0.1f), (int) ((double) H * 0.3), (int) (w * 0.8f), (int) (h * 0.4f));

    // With H = 577 and TH = 44, top is 52 and the list is 577 - 110 = 467 high. It ends at 519,
    // leaving 14 pixels above the bottom row, which starts at 533.
    const int top = (int) ((double) TH * 1.2);
    const int listHeight = (int) (h - (float) TH * 2.5f);
    folderTree.setBounds (0, top, (int) (w * 0.4f), listHeight);
    fileList.setBounds ((int) (w * 0.4f), top, (int) (w * 0.6f), listHeight);

    const int indent = (int) (w * 0.03f);
    if (folderTree.getIndentSize() != indent)
        folderTree.setIndentSize (indent);

    // Has to follow the tree's new bounds and indent, since the item widths are computed from
    // both.
    layoutTreeItems();

    // Below a height of 17 pixels, as before the first real layout, 6 percent rounds down to 0;
    // the row height is kept at 1 or more.
    fileList.setRowHeight (juce::jmax (1, (int) (h * 0.06f)));
    fileList.updateContent();

    juce::ToggleButton* const bottomRow[] = { &newFolderButton, &saveButton, &saveAsButton,
                                              &renameButton, &deleteButton, &closeButton };
    LAFs::ButtonLAF* const bottomLafs[] = { &newFolderLookAndFeel, &saveLookAndFeel, &saveAsLookAndFeel,
                                            &renameLookAndFeel, &deleteLookAndFeel, &closeLookAndFeel };
    const int buttonWidth = W / 6;
    for (int i = 0; i < 6; ++i)
    {
        // The x comes from the exact sixth, so rounding does not add up along the row: at W = 800
        // the last button starts at 666, where five whole widths of 133 would give 665.
        bottomRow[i]->setBounds ((int) ((w / 6.0f) * (float) i), H - TH, buttonWidth, TH);
        bottomLafs[i]->setGeometry ((float) buttonWidth, (float) TH, (float) buttonWidth, (float) TH,
                                    (float) buttonWidth * 0.5f, (float) TH * 0.5f);
    }
}

void MPresetManager::layoutTreeItems()
{
    if (superRootItem == nullptr)
        return;

    // A negative indent size is replaced by 8, so the widths below do not grow with depth.
    const int treeIndent = folderTree.getIndentSize() < 0 ? 8 : folderTree.getIndentSize();
    const int itemHeight = (int) ((float) getHeight() * 0.06f);
    const int treeWidth = folderTree.getWidth();
    // Depth counts the parents: 0 for the super root, 1 for the favourites and the preset root, 2
    // for a folder directly inside it. With a tree 312 wide and an indent of 23, such a folder
    // gets 312 - 46 = 266. Very deep items keep a width of 1.
    forEachTreeItem (*superRootItem, [&] (MTreeViewItem& item) {
        int depth = 0;
        for (auto* parent = item.getParentItem(); parent != nullptr; parent = parent->getParentItem())
            ++depth;
        item.itemHeight = itemHeight;
        item.itemWidth = juce::jmax (1, treeWidth - treeIndent * depth);
    });
    // Called once after all items have their sizes, so the tree lays itself out from the new
    // values.
    superRootItem->treeHasChanged();
}

//==============================================================================
void MPresetManager::paint (juce::Graphics& g)
{
    const auto alpha = backdropAlpha <= 0.0f ? 0 : backdropAlpha >= 1.0f ? 255
                                                                         : juce::roundToInt (backdropAlpha * 255.0f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) alpha));
    // Starts a tenth of the way down, below the title row, which takes about 7.6 percent of the
    // height (22 of 288.5). The part that runs past the bottom edge is clipped.
    g.fillRect (0, (int) ((float) getHeight() * 0.1f), getWidth(), getHeight());
}

void MPresetManager::paintOverChildren (juce::Graphics& g)
{
    const float TH = (float) titleHeight();

    // Drawn here and not in paint(), because the tree, the list and the title button would
    // otherwise cover the frame and the dot.
    if (closeButton.isVisible())
    {
        const auto frame = theme != nullptr ? theme->colourForLevel (0.7f) : juce::Colours::lightgrey;
        g.setColour (frame.withAlpha ((juce::uint8) 178));
        g.drawRect (juce::Rectangle<float> (0.0f, TH, (float) getWidth(), (float) getHeight()), 1.0f);
    }

    // Any value but 0 shows the dot, including the -1 read from a state that never held the entry.
    // It is drawn with the browser open or closed, but not before a theme is set.
    if (processor.redDotPending != 0 && theme != nullptr)
    {
        g.setColour (theme->colourForLevel (0.7f));
        g.fillEllipse ((float) titleButton.getX(), (float) titleButton.getY(), TH / 2.5f, TH / 2.5f);
    }
}
