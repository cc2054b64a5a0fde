#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

#include "presets/ButtonLAF.h"
#include "presets/FavoritesTreeItem.h"
#include "presets/LookAndFeel_MTree.h"
#include "presets/MListBox.h"
#include "presets/MListBoxModel.h"
#include "presets/MTreeView.h"
#include "presets/MTreeViewItem.h"
#include "presets/SaveAsInlinePanel.h"
#include "presets/SuperRootItem.h"
#include "presets/TreeEditorLAF.h"
#include "presets/WarningInlinePanel.h"
#include "theme/JuceCompat.h"
#include "theme/PhosphorTheme.h"

class PluginProcessor;

// The preset browser, owned by the editor over its upper middle. Closed, it
// shows only its title row: the current preset's name between a previous and
// a next arrow. A click on the title opens it over a dark backdrop: the folder
// tree on the left, the presets of the chosen folder (or the favourites) on
// the right, and a row of six buttons; questions and names are asked in
// inline panels over the middle. It also runs the dot that marks a preset as
// unchanged since its load or save. Clicks on its empty areas fall through to
// the editor below. Laid out in window pixels. Message thread only.
//
// The file operations behind the buttons live in
// MPresetManagerFileOperations.cpp, the navigation and keys of tree and list
// in MPresetManagerNavigation.cpp.
class MPresetManager : public juce::Component,
                       public juce::DragAndDropContainer,
                       public juce::Button::Listener,
                       public JuceCompat::SliderListener,
                       public juce::KeyListener,
                       public juce::MultiTimer
{
public:
    using SaveAsInlinePanel = InlinePanels::SaveAsInlinePanel;
    using WarningInlinePanel = InlinePanels::WarningInlinePanel;

    static constexpr int dotRepaintTimerId = 0;
    static constexpr int dotReturnTimerId = 3;
    static constexpr int dotRepaintIntervalMs = 500;
    static constexpr int dotReturnDelayMs = 1000;
    // The processor's timer that brings the dot back.
    static constexpr int processorDotTimerId = 0;
    static constexpr float openBackdropAlpha = 0.7f;

    explicit MPresetManager (PluginProcessor& processor);
    ~MPresetManager() override;

    //==========================================================================
    // What the editor calls.
    void setTheme (PhosphorTheme* newTheme);
    // Shows the preset name stored in the state ("-1" when there is none).
    void refreshPresetNameFromState();
    // The dot goes and comes back about two seconds later.
    void clearRedDot();
    // In an AAX host, on a state without "EXTRA" entries: creates the Default
    // preset when missing, loads it and shows its name.
    void loadDefaultPresetIfNewInstance();
    void setBrowserOpen (bool open);
    void toggleBrowserFromTitle();
    bool isBrowserOpen() const { return closeButton.isVisible(); }
    juce::String getPresetName() const { return titleButton.getButtonText(); }

    //==========================================================================
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider*) override {}
    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }
    void timerCallback (int timerID) override;

    void addChildWithLookAndFeel (juce::Button& button, LAFs::ButtonLAF& laf);
    void layoutScaledButton (int x, int y, int w, int h, juce::Button& button, LAFs::ButtonLAF& laf);

    // True while any inline panel shows: the tree and the list then take no
    // clicks and no keys, so a question is answered before anything else
    // changes the selection under it.
    bool isInlinePanelShowing() const;

    //==========================================================================
    // Navigation and keys (MPresetManagerNavigation.cpp).
    void showFolder (const juce::File& folder);
    void rebuildTree (const juce::File& folderToSelect);
    void forEachTreeItem (MTreeViewItem& item, const std::function<void (MTreeViewItem&)>& f);
    MTreeViewItem* findItemForFolder (MTreeViewItem* item, const juce::File& folder);
    void selectFolderInTree (const juce::File& folder);
    void selectPresetFile (const juce::File& file);
    bool handleTreeKey (const juce::KeyPress& key);
    bool handleListKey (const juce::KeyPress& key);

    //==========================================================================
    // File operations (MPresetManagerFileOperations.cpp).
    void loadPresetFile (const juce::File& file);
    void loadAdjacentPreset (int delta);
    void setCurrentPreset (const juce::File& file);
    void overwriteSelectedPreset();
    void saveCurrentAs (const juce::String& name);
    void renameSelected (const juce::String& newName);
    void deleteSelected();
    void createNewFolder();
    void beginRename();
    void showRenamePanel (const juce::String& name);
    void showSaveAsPanel();
    void onRenameClicked();
    void onDeleteClicked();
    void onSaveClicked();
    // Ctrl+S (any other modifiers too) while the panel or a button has focus.
    void onSaveShortcut();
    static juce::String sanitisePresetName (const juce::String& text);

    //==========================================================================
    // Raised whenever a current preset is recorded; the editor's paint reads
    // and clears it.
    bool sizeSaveRequested = false;

private:
    // Tests reach the parts below through this seam (tests/presets).
    friend struct PresetBrowserParts;

    juce::File currentPresetPath;
    PhosphorTheme* theme = nullptr;
    std::unique_ptr<juce::PropertiesFile> settingsFile;
    std::function<void (const juce::File&)> onFolderSelected;
    LookAndFeel_MTree treeLookAndFeel;
    juce::File presetRootFolder;
    // Names the favourites node of the tree; never created.
    juce::File favouritesFolder;
    MTreeView folderTree { {} };
    // Owned by the tree's root item (the super root), which the panel deletes.
    MTreeViewItem* presetRootItem = nullptr;
    FavoritesTreeItem* favouritesItem = nullptr;
    SuperRootItem* superRootItem = nullptr;
    MListBoxModel listModel;
    MListBox fileList { "File List" };

    // Each look-and-feel comes before its button, so the button goes first.
    LAFs::ButtonLAF newFolderLookAndFeel { LAFs::ButtonLAF::textStyle };
    juce::ToggleButton newFolderButton;
    LAFs::ButtonLAF deleteLookAndFeel { LAFs::ButtonLAF::textStyle };
    juce::ToggleButton deleteButton;
    LAFs::ButtonLAF renameLookAndFeel { LAFs::ButtonLAF::textStyle };
    juce::ToggleButton renameButton;
    LAFs::ButtonLAF closeLookAndFeel { LAFs::ButtonLAF::textStyle };
    juce::ToggleButton closeButton;
    LAFs::ButtonLAF prevLookAndFeel { LAFs::ButtonLAF::previousArrowStyle };
    juce::ToggleButton prevButton;
    LAFs::ButtonLAF nextLookAndFeel { LAFs::ButtonLAF::nextArrowStyle };
    juce::ToggleButton nextButton;

    PluginProcessor& processor;

    LAFs::ButtonLAF titleLookAndFeel { LAFs::ButtonLAF::textStyle };
    juce::ToggleButton titleButton;
    float backdropAlpha = 0.0f;
    LAFs::ButtonLAF saveLookAndFeel { LAFs::ButtonLAF::textStyle };
    juce::ToggleButton saveButton;
    WarningInlinePanel overwritePanel;
    WarningInlinePanel deletePanel;
    WarningInlinePanel renameWarningPanel;
    LAFs::ButtonLAF saveAsLookAndFeel { LAFs::ButtonLAF::textStyle };
    juce::ToggleButton saveAsButton;
    TreeEditorLAF editorLookAndFeel;
    SaveAsInlinePanel saveAsPanel;
    SaveAsInlinePanel renamePanel;

    //==========================================================================
    // File operations (MPresetManagerFileOperations.cpp). Each question takes
    // its target when it is shown (an empty file for a notice); the answer,
    // given while the panel shows, acts on that target, checked again.
    std::optional<juce::File> overwriteTarget;
    std::optional<juce::File> deleteTarget;
    std::optional<juce::File> renameTarget;
    bool renameTargetIsFolder = false;
    // What the trash refused, while the delete panel asks whether to delete
    // it permanently; cleared when the panel closes.
    std::optional<juce::File> permanentDeleteTarget;

    juce::File selectedFile() const;
    void overwritePreset (const juce::File& target);
    void renamePreset (const juce::File& file, const juce::String& newName);
    void renameFolder (const juce::File& folder, const juce::String& newName);
    void deletePreset (const juce::File& file);
    void deleteFolder (const juce::File& folder);
    // The trash first. When it refuses something that could be deleted, the
    // delete panel asks whether to delete it permanently (the answer finishes
    // the delete) and false is returned; false too, with a warning, when it
    // cannot be deleted at all. True when it is gone.
    bool moveToTrashOrAsk (const juce::File& target, const juce::String& what, const juce::String& name);
    void deletePermanently (const juce::File& target);
    // After a preset or folder is gone: favourites, list and tree follow.
    void presetRemoved (const juce::File& file);
    void folderRemoved (const juce::File& folder);
    // After a folder was made, renamed or deleted: lists that folder and
    // rebuilds the tree with it selected.
    void listFolderAfterChange (const juce::File& folder);
    // Lists the model's folder again (leaving the favourites view) and
    // refreshes the list's rows.
    void relistFolder();
    // Records target as the current preset and writes the state into it; a
    // failed write puts the previous current preset back and gives false.
    bool writeStateAsCurrentPreset (const juce::File& target);
    // Hands a preset file's state to the processor; a file that cannot be
    // read or is no state of this plug-in is reported and gives false.
    bool applyPresetFile (const juce::File& file);
    bool isPresetBelowRoot (const juce::File& file) const;
    bool isFolderBelowRoot (const juce::File& folder) const;
    // The preset root itself or a path inside it (a folder may not exist yet).
    bool isRootOrBelowIt (const juce::File& folder) const;

    void buildTreeItems();
    void destroyTreeItems();
    void wireListAndTree();
    void addButtonsAndPanels();
    void wireInlinePanels();
    void inlinePanelVisibilityChanged();
    // Every item one row high and as wide as the tree less its indent.
    void layoutTreeItems();
    void hideInlinePanels();
    int titleHeight() const { return titleButton.getHeight(); }
    juce::Rectangle<int> dotArea() const;
    void applyScrollBarColours (juce::Viewport* viewport);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MPresetManager)
};
