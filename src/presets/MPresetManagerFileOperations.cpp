// The browser's file work: loading and stepping through presets, saving,
// renaming, deleting and creating folders, and the questions asked before.
// Runs synchronously on the message thread.

#include "presets/MPresetManager.h"

#include "presets/BrowserAlerts.h"
#include "presets/RecordedPresetName.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetFiles.h"

namespace
{
int selectedRow (const juce::ListBox& list)
{
    return list.getSelectedRow (0);
}
} // namespace

juce::String MPresetManager::sanitisePresetName (const juce::String& text)
{
    return juce::File::createLegalFileName (text.trim()).trimCharactersAtEnd (". ");
}

void MPresetManager::setCurrentPreset (const juce::File& file)
{
    processor.setStateEntry (RecordedPresetName::forPresetFile (file, presetRootFolder), presetNameKey, extraTypeName);
    sizeSaveRequested = true;
    clearRedDot();
    currentPresetPath = file;
    titleButton.setButtonText (file.getFileNameWithoutExtension());
}

void MPresetManager::loadPresetFile (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    processor.setStateEntry (0, versionKey, extraTypeName);
    processor.setStateInformation (data.getData(), (int) data.getSize());
    setCurrentPreset (file);
    repaint();
}

void MPresetManager::loadAdjacentPreset (int delta)
{
    const int row = selectedRow (fileList) + delta;
    if (row < 0 || row > listModel.getNumRows() - 1)
        return;

    const auto file = listModel.getFileForRow (row);
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    processor.setStateEntry (0, versionKey, extraTypeName);
    processor.setStateInformation (data.getData(), (int) data.getSize());

    listModel.setFolder (listModel.folder);
    fileList.updateContent();
    if (const int index = listModel.indexOfFile (file); index >= 0)
    {
        fileList.selectRow (index, true, true);
        fileList.scrollToEnsureRowIsOnscreen (index);
    }

    setCurrentPreset (file);
    repaint();
}

void MPresetManager::overwriteSelectedPreset()
{
    const int row = selectedRow (fileList);
    if (row < 0)
    {
        overwritePanel.setVisible (false);
        return;
    }

    const auto file = listModel.getFileForRow (row);
    if (! file.existsAsFile())
        return;

    clearRedDot();
    setCurrentPreset (file);

    juce::MemoryBlock data;
    processor.getStateInformation (data);
    if (! PresetFiles::replaceContent (file, data))
    {
        BrowserAlerts::showWarning (TRANS ("Error whilst saving"), TRANS ("Couldn't overwrite the selected preset!"));
        return;
    }

    listModel.setFolder (listModel.folder);
    fileList.updateContent();
    if (const int index = listModel.indexOfFile (file); index >= 0)
    {
        fileList.selectRow (index);
    }
    setBrowserOpen (false);
}

void MPresetManager::saveCurrentAs (const juce::String& name)
{
    const auto folder = listModel.folder;
    if (! folder.isDirectory())
    {
        BrowserAlerts::showWarning ("Save Preset", "Destination folder is invalid.");
        return;
    }

    const auto clean = sanitisePresetName (name);
    if (clean.isEmpty())
    {
        BrowserAlerts::showWarning ("Save Preset", "Please enter a name.");
        return;
    }

    auto file = folder.getChildFile (clean).withFileExtension (presetExtension);
    if (file.existsAsFile())
        file = folder.getNonexistentChildFile (clean, presetExtension, true);

    clearRedDot();
    setCurrentPreset (file);

    juce::MemoryBlock data;
    processor.getStateInformation (data);
    if (! PresetFiles::replaceContent (file, data))
    {
        BrowserAlerts::showWarning ("Save Preset", "Couldn't write the preset file.");
        return;
    }

    listModel.setFolder (folder);
    fileList.updateContent();
    if (const int index = listModel.indexOfFile (file); index >= 0)
        fileList.selectRow (index);
    setBrowserOpen (false);
    if (saveAsPanel.isEnabled())
        saveAsPanel.setVisible (false);
    resized();
}

void MPresetManager::renameSelected (const juce::String& newName)
{
    const int row = selectedRow (fileList);
    const auto clean = sanitisePresetName (newName);

    if (row >= 0)
    {
        const auto file = listModel.getFileForRow (row);
        if (! file.existsAsFile() || PresetFiles::isDefaultPreset (file) || clean.isEmpty())
            return;

        const auto target = file.getParentDirectory().getChildFile (clean).withFileExtension (presetExtension);
        if (target.getFullPathName() == file.getFullPathName())
            return;

        if (target.exists() && ! target.getFullPathName().equalsIgnoreCase (file.getFullPathName()))
        {
            BrowserAlerts::showWarning ("Rename Preset", "A file with that name already exists.");
            return;
        }

        if (! file.moveFileTo (target))
        {
            BrowserAlerts::showWarning ("Rename Preset", "Could not rename preset.");
            return;
        }

        if (listModel.favourites.contains (file.getFullPathName()))
        {
            listModel.favourites.removeString (file.getFullPathName(), true);
            listModel.saveFavourites();
            listModel.addFavourite (target);
        }

        if (listModel.favouritesMode)
            listModel.setFavouritesMode (true);
        else
            listModel.setFolder (listModel.folder);
        fileList.updateContent();
        repaint();

        if (currentPresetPath.getFullPathName() == file.getFullPathName())
            setCurrentPreset (target);

        if (const int index = listModel.indexOfFile (target); index >= 0)
            fileList.selectRow (index);
        return;
    }

    const auto folder = listModel.folder;
    if (folder.getFullPathName().equalsIgnoreCase (presetRootFolder.getFullPathName()) || ! folder.isDirectory()
        || clean.isEmpty())
        return;

    const auto target = folder.getParentDirectory().getChildFile (clean);
    if (target.getFullPathName() == folder.getFullPathName())
        return;

    if (target.exists() && ! target.getFullPathName().equalsIgnoreCase (folder.getFullPathName()))
    {
        BrowserAlerts::showWarning ("Rename Folder", "A folder with that name already exists.");
        return;
    }

    if (! folder.moveFileTo (target))
    {
        BrowserAlerts::showWarning ("Rename Folder", "Could not rename folder.");
        return;
    }

    listModel.setFolder (target);
    fileList.updateContent();
    rebuildTree (target);
    resized();
}

void MPresetManager::deleteSelected()
{
    const int row = selectedRow (fileList);

    if (row >= 0)
    {
        const auto file = listModel.getFileForRow (row);
        if (! file.existsAsFile() || PresetFiles::isDefaultPreset (file))
            return;

        if (! file.moveToTrash() && ! file.deleteFile())
            return;

        if (listModel.favourites.contains (file.getFullPathName()))
            listModel.removeFavourite (file);

        listModel.setFolder (listModel.folder);
        fileList.updateContent();
        fileList.deselectAllRows();
        return;
    }

    const auto folder = listModel.folder;
    if (folder.getFullPathName().equalsIgnoreCase (presetRootFolder.getFullPathName()) || ! folder.isDirectory())
        return;

    if (! folder.moveToTrash() && ! folder.deleteRecursively())
        return;

    const auto parent = folder.getParentDirectory();
    listModel.setFolder (parent);
    fileList.updateContent();
    rebuildTree (parent);
    resized();
}

void MPresetManager::createNewFolder()
{
    const auto parent = listModel.folder;
    if (parent.getFullPathName().isEmpty() || ! parent.exists())
        parent.createDirectory();

    auto candidate = parent.getChildFile ("New Folder");
    for (int n = 2; candidate.exists(); ++n)
        candidate = parent.getChildFile ("New Folder (" + juce::String (n) + ")");

    if (candidate.createDirectory())
    {
        listModel.setFolder (candidate);
        fileList.updateContent();
        rebuildTree (candidate);
        resized();
        if (onFolderSelected)
            onFolderSelected (candidate);
    }

    beginRename();
}

void MPresetManager::beginRename()
{
    const int row = selectedRow (fileList);
    if (row >= 0)
    {
        const auto file = listModel.getFileForRow (row);
        if (file.existsAsFile())
            showRenamePanel (file.getFileNameWithoutExtension());
        return;
    }

    const auto folder = listModel.folder;
    if (! folder.getFullPathName().equalsIgnoreCase (presetRootFolder.getFullPathName()) && folder.isDirectory())
        showRenamePanel (folder.getFileName());
}

void MPresetManager::showRenamePanel (const juce::String& name)
{
    if (renamePanel.isVisible())
        renamePanel.setVisible (false);
    else
        renamePanel.showWithText (name);
    resized();
}

void MPresetManager::showSaveAsPanel()
{
    if (saveAsPanel.isVisible())
    {
        saveAsPanel.setVisible (false);
        resized();
        return;
    }
    saveAsPanel.showWithText ("New Preset");
}

void MPresetManager::onRenameClicked()
{
    const int row = selectedRow (fileList);
    if (row < 0)
    {
        beginRename();
        return;
    }

    const auto file = listModel.getFileForRow (row);
    if (! file.existsAsFile())
        return;

    if (PresetFiles::isDefaultPreset (file))
    {
        renameWarningPanel.setMessageOnly (true);
        renameWarningPanel.showMessage ("Cannot rename the Default Preset!");
        return;
    }

    renameWarningPanel.setMessageOnly (false);
    beginRename();
}

void MPresetManager::onDeleteClicked()
{
    const int row = selectedRow (fileList);
    if (row >= 0)
    {
        const auto file = listModel.getFileForRow (row);
        if (! file.existsAsFile())
            return;

        if (PresetFiles::isDefaultPreset (file))
        {
            deletePanel.setMessageOnly (true);
            deletePanel.showMessage ("Cannot delete the Default Preset!");
        }
        else
        {
            deletePanel.setMessageOnly (false);
            deletePanel.showMessage ("Delete preset '" + file.getFileNameWithoutExtension() + "'?");
        }
        return;
    }

    const auto folder = listModel.folder;
    if (folder.getFullPathName().equalsIgnoreCase (presetRootFolder.getFullPathName()))
        return;

    if (folder.isDirectory())
    {
        deletePanel.setMessageOnly (false);
        const bool hasContent = ! folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*").isEmpty();
        deletePanel.showMessage ("Delete folder '" + folder.getFileName() + "'?"
                                 + (hasContent ? juce::String (" \r It is not empty") : juce::String()));
    }
    deletePanel.setVisible (true);
}

void MPresetManager::onSaveClicked()
{
    const int row = selectedRow (fileList);
    if (row < 0)
    {
        overwritePanel.setMessageOnly (true);
        overwritePanel.setVisible (true);
        overwritePanel.showMessage ("Pick a preset to save!");
        return;
    }

    overwritePanel.setVisible (true);
    overwritePanel.setMessageOnly (false);
    overwritePanel.showMessage ("Overwrite the preset '" + listModel.getFileForRow (row).getFileNameWithoutExtension()
                                + "'?");
}

void MPresetManager::onSaveShortcut()
{
    overwriteSelectedPreset();
}
