#pragma once

#include "presets/MPresetManager.h"

// What tests reach inside a preset browser beyond its public calls: the tree,
// the list and the buttons they click and key, the inline panels they answer,
// and the few facts nothing outside shows. Holds references: valid while the
// browser lives (the item pointers follow each rebuild of the tree).
struct PresetBrowserParts
{
    explicit PresetBrowserParts (MPresetManager& b)
        : folderTree (b.folderTree),
          fileList (b.fileList),
          listModel (b.listModel),
          presetRootItem (b.presetRootItem),
          favouritesItem (b.favouritesItem),
          superRootItem (b.superRootItem),
          titleButton (b.titleButton),
          prevButton (b.prevButton),
          nextButton (b.nextButton),
          newFolderButton (b.newFolderButton),
          saveButton (b.saveButton),
          saveAsButton (b.saveAsButton),
          renameButton (b.renameButton),
          deleteButton (b.deleteButton),
          closeButton (b.closeButton),
          overwritePanel (b.overwritePanel),
          deletePanel (b.deletePanel),
          renameWarningPanel (b.renameWarningPanel),
          saveAsPanel (b.saveAsPanel),
          renamePanel (b.renamePanel),
          currentPresetPath (b.currentPresetPath),
          backdropAlpha (b.backdropAlpha)
    {
    }

    // A button's look-and-feel, as the browser gave it.
    static LAFs::ButtonLAF& lookOf (juce::Button& button)
    {
        return dynamic_cast<LAFs::ButtonLAF&> (button.getLookAndFeel());
    }

    MTreeView& folderTree;
    MListBox& fileList;
    MListBoxModel& listModel;
    MTreeViewItem* const& presetRootItem;
    FavoritesTreeItem* const& favouritesItem;
    SuperRootItem* const& superRootItem;

    juce::ToggleButton& titleButton;
    juce::ToggleButton& prevButton;
    juce::ToggleButton& nextButton;
    juce::ToggleButton& newFolderButton;
    juce::ToggleButton& saveButton;
    juce::ToggleButton& saveAsButton;
    juce::ToggleButton& renameButton;
    juce::ToggleButton& deleteButton;
    juce::ToggleButton& closeButton;

    MPresetManager::WarningInlinePanel& overwritePanel;
    MPresetManager::WarningInlinePanel& deletePanel;
    MPresetManager::WarningInlinePanel& renameWarningPanel;
    MPresetManager::SaveAsInlinePanel& saveAsPanel;
    MPresetManager::SaveAsInlinePanel& renamePanel;

    const juce::File& currentPresetPath;
    const float& backdropAlpha;
};
