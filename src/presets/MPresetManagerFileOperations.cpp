// The browser's file work: loading and stepping through presets, saving,
// renaming, deleting and creating folders, and the questions asked before.
// Runs synchronously on the message thread.
//
// Every write goes through PresetFiles::replaceContent (a verified copy moved
// into place), every rename through PresetMoves (never over another entry),
// every delete through PresetTrash (the desktop's trash; a permanent delete
// only when the trash refused and the user confirmed it). A target is
// only touched when it lies where the browser meant it to: a preset or folder
// below the preset root, a new name directly in its folder.

#include "presets/MPresetManager.h"

#include "presets/BrowserAlerts.h"
#include "presets/PresetMoves.h"
#include "presets/PresetNames.h"
#include "presets/PresetReader.h"
#include "presets/PresetTrash.h"
#include "presets/RecordedPresetName.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetFiles.h"

namespace
{
const char* const reservedNameText = "The name 'Default' belongs to the Default Preset. Please choose another name.";

int selectedRow (const juce::ListBox& list)
{
    return list.getSelectedRow (0);
}

bool samePath (const juce::File& a, const juce::File& b)
{
    return a.getFullPathName() == b.getFullPathName();
}

bool isPresetRoot (const juce::File& folder, const juce::File& root)
{
    return folder.getFullPathName().equalsIgnoreCase (root.getFullPathName());
}

void selectListedRow (MListBoxModel& model, juce::ListBox& list, const juce::File& file, bool scroll)
{
    const int index = model.indexOfFile (file);
    if (index < 0)
        return;
    list.selectRow (index, ! scroll, true);
    if (scroll)
        list.scrollToEnsureRowIsOnscreen (index);
}

void reportLoadProblem (const juce::File& file, PresetReader::Problem problem)
{
    const auto name = file.getFileNameWithoutExtension();
    BrowserAlerts::showWarning ("Load Preset", problem == PresetReader::Problem::unreadable ? "Couldn't read the preset '" + name + "'." : "The file '" + name + "' is not a valid preset.");
}

juce::String deleteTitle (const juce::String& what)
{
    return "Delete " + what.substring (0, 1).toUpperCase() + what.substring (1);
}
} // namespace

juce::String MPresetManager::sanitisePresetName (const juce::String& text)
{
    return PresetNames::sanitise (text);
}

//==============================================================================
juce::File MPresetManager::selectedFile() const
{
    return listModel.getFileForRow (selectedRow (fileList));
}

bool MPresetManager::isPresetBelowRoot (const juce::File& file) const
{
    return file.existsAsFile() && PresetFiles::isPresetFile (file) && PresetNames::isBelow (file, presetRootFolder);
}

bool MPresetManager::isRootOrBelowIt (const juce::File& folder) const
{
    return isPresetRoot (folder, presetRootFolder) || PresetNames::isBelow (folder, presetRootFolder);
}

bool MPresetManager::isFolderBelowRoot (const juce::File& folder) const
{
    return folder.isDirectory() && ! isPresetRoot (folder, presetRootFolder)
        && PresetNames::isBelow (folder, presetRootFolder);
}

void MPresetManager::setCurrentPreset (const juce::File& file)
{
    processor.setStateEntry (RecordedPresetName::forPresetFile (file, presetRootFolder), presetNameKey, extraTypeName);
    sizeSaveRequested = true;
    clearRedDot();
    currentPresetPath = file;
    titleButton.setButtonText (file.getFileNameWithoutExtension());
}

void MPresetManager::relistFolder()
{
    listModel.setFolder (listModel.folder);
    fileList.updateContent();
}

void MPresetManager::listFolderAfterChange (const juce::File& folder)
{
    listModel.setFolder (folder);
    fileList.updateContent();
    rebuildTree (folder);
    resized();
}

bool MPresetManager::writeStateAsCurrentPreset (const juce::File& target)
{
    // The file carries its own name and the dot state 0, so both are recorded
    // before the state is taken; a failed write puts the old name back.
    const auto previousName = processor.getStateEntry (presetNameKey, extraTypeName);
    const auto previousPath = currentPresetPath;
    const auto previousTitle = titleButton.getButtonText();

    setCurrentPreset (target); // clears the dot too

    juce::MemoryBlock data;
    processor.getStateInformation (data);
    if (PresetFiles::replaceContent (target, data))
        return true;

    processor.setStateEntry (previousName, presetNameKey, extraTypeName);
    currentPresetPath = previousPath;
    titleButton.setButtonText (previousTitle);
    return false;
}

bool MPresetManager::applyPresetFile (const juce::File& file)
{
    // A file that cannot be read or holds no state of this plug-in changes
    // nothing: were it recorded as current, a later save would overwrite it
    // with settings it never held.
    const auto preset = PresetReader::read (file);
    if (preset.problem != PresetReader::Problem::none)
    {
        reportLoadProblem (file, preset.problem);
        return false;
    }

    processor.setStateEntry (0, versionKey, extraTypeName);
    processor.setStateInformation (preset.data.getData(), static_cast<int> (preset.data.getSize()));
    return true;
}

//==============================================================================
void MPresetManager::loadPresetFile (const juce::File& file)
{
    if (! applyPresetFile (file))
        return;

    setCurrentPreset (file);
    repaint();
}

void MPresetManager::loadAdjacentPreset (int delta)
{
    const int row = selectedRow (fileList) + delta;
    if (row < 0 || row > listModel.getNumRows() - 1)
        return;

    const auto file = listModel.getFileForRow (row);
    if (! applyPresetFile (file))
        return;

    relistFolder();
    selectListedRow (listModel, fileList, file, true);

    setCurrentPreset (file);
    repaint();
}

//==============================================================================
void MPresetManager::overwriteSelectedPreset()
{
    // The question's answer acts on the preset it named.
    const auto target = overwritePanel.isVisible() && overwriteTarget ? *overwriteTarget : selectedFile();
    if (target == juce::File())
    {
        overwritePanel.setVisible (false);
        return;
    }

    overwritePreset (target);
}

void MPresetManager::overwritePreset (const juce::File& target)
{
    if (! isPresetBelowRoot (target))
    {
        overwritePanel.setVisible (false);
        return;
    }

    if (! writeStateAsCurrentPreset (target))
    {
        BrowserAlerts::showWarning (TRANS ("Error whilst saving"), TRANS ("Couldn't overwrite the selected preset!"));
        return;
    }

    relistFolder();
    selectListedRow (listModel, fileList, target, true);
    setBrowserOpen (false);
}

void MPresetManager::saveCurrentAs (const juce::String& name)
{
    const auto folder = listModel.folder;
    if (! folder.isDirectory()
        || ! isRootOrBelowIt (folder))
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

    auto file = PresetNames::presetFileFor (folder, clean);
    // Only a plain "Default" beside the Default preset may start from the
    // reserved name: it is numbered "Default(2)".
    const bool numbersTheDefault = file.getFileName() == PresetFiles::defaultPresetFileName() && file.existsAsFile();
    if (PresetNames::isReservedName (clean) && ! numbersTheDefault)
    {
        BrowserAlerts::showWarning ("Save Preset", reservedNameText);
        return;
    }

    if (file.exists())
        file = PresetNames::nextFreePresetFile (folder, clean);

    if (! PresetNames::isDirectlyInside (file, folder))
    {
        BrowserAlerts::showWarning ("Save Preset", "Couldn't write the preset file.");
        return;
    }

    if (! writeStateAsCurrentPreset (file))
    {
        BrowserAlerts::showWarning ("Save Preset", "Couldn't write the preset file.");
        return;
    }

    listModel.setFolder (folder);
    fileList.updateContent();
    selectListedRow (listModel, fileList, file, true);
    setBrowserOpen (false);
    if (saveAsPanel.isEnabled())
        saveAsPanel.setVisible (false);
    resized();
}

//==============================================================================
void MPresetManager::renameSelected (const juce::String& newName)
{
    if (renamePanel.isVisible() && renameTarget)
    {
        // The name answers the question about what was selected when it was asked.
        if (renameTargetIsFolder)
            renameFolder (*renameTarget, newName);
        else
            renamePreset (*renameTarget, newName);
        return;
    }

    if (const auto file = selectedFile(); selectedRow (fileList) >= 0)
        renamePreset (file, newName);
    else
        renameFolder (listModel.folder, newName);
}

void MPresetManager::renamePreset (const juce::File& file, const juce::String& newName)
{
    if (! isPresetBelowRoot (file) || PresetFiles::isDefaultPreset (file))
        return;

    const auto clean = sanitisePresetName (newName);
    if (clean.isEmpty())
        return;

    if (PresetNames::isReservedName (clean))
    {
        BrowserAlerts::showWarning ("Rename Preset", reservedNameText);
        return;
    }

    const auto folder = file.getParentDirectory();
    const auto target = PresetNames::presetFileFor (folder, clean);
    if (samePath (target, file) || ! PresetNames::isDirectlyInside (target, folder))
        return;

    // Only the file itself under another letter case may already hold the
    // name; on Linux a second file differing in case is another preset.
    if (! PresetMoves::isFreeFor (file, target))
    {
        BrowserAlerts::showWarning ("Rename Preset", "A file with that name already exists.");
        return;
    }

    if (! PresetMoves::moveWithoutReplacing (file, target))
    {
        BrowserAlerts::showWarning ("Rename Preset", "Could not rename preset.");
        return;
    }

    listModel.moveFavourites (file, target);

    if (listModel.favouritesMode)
    {
        listModel.setFavouritesMode (true);
        fileList.updateContent();
        selectListedRow (listModel, fileList, target, false);
    }
    else
    {
        relistFolder();
    }
    repaint();

    const auto recorded = processor.getStateEntry (presetNameKey, extraTypeName).toString();
    if (samePath (RecordedPresetName::presetFileFor (recorded, presetRootFolder), file))
        setCurrentPreset (target);

    selectListedRow (listModel, fileList, target, true);
}

void MPresetManager::renameFolder (const juce::File& folder, const juce::String& newName)
{
    if (! isFolderBelowRoot (folder))
        return;

    const auto clean = sanitisePresetName (newName);
    if (clean.isEmpty())
        return;

    const auto parent = folder.getParentDirectory();
    const auto target = parent.getChildFile (clean);
    if (samePath (target, folder) || ! PresetNames::isDirectlyInside (target, parent))
        return;

    // The favourites node holds the root's "FAV" in any letter case: a real
    // folder there could never be listed.
    const bool favouritesName = target.getFullPathName().equalsIgnoreCase (favouritesFolder.getFullPathName());
    if (favouritesName || ! PresetMoves::isFreeFor (folder, target))
    {
        BrowserAlerts::showWarning ("Rename Folder", "A folder with that name already exists.");
        return;
    }

    if (! PresetMoves::moveWithoutReplacing (folder, target))
    {
        BrowserAlerts::showWarning ("Rename Folder", "Could not rename folder.");
        return;
    }

    listModel.moveFavourites (folder, target);
    listFolderAfterChange (target);
}

//==============================================================================
bool MPresetManager::moveToTrashOrAsk (const juce::File& target, const juce::String& what, const juce::String& name)
{
    if (PresetTrash::moveToTrash (target))
        return true;

    if (target.exists() && PresetTrash::mayDeletePermanently (target))
    {
        permanentDeleteTarget = target;
        deletePanel.setMessageOnly (false);
        deletePanel.showMessage ("The trash cannot take '" + name + "'. Delete it permanently?");
        return false;
    }

    BrowserAlerts::showWarning (deleteTitle (what), "Could not delete " + what + ".");
    return false;
}

void MPresetManager::deletePermanently (const juce::File& target)
{
    // Checked again: the confirmation acts only on what the browser may delete.
    const bool isFolder = target.isDirectory();
    if (isFolder ? ! isFolderBelowRoot (target) : (! isPresetBelowRoot (target) || PresetFiles::isDefaultPreset (target)))
        return;

    const juce::String what = isFolder ? "folder" : "preset";
    if (! PresetTrash::deletePermanently (target))
    {
        BrowserAlerts::showWarning (deleteTitle (what), "Could not delete " + what + ".");
        return;
    }

    if (isFolder)
        folderRemoved (target);
    else
        presetRemoved (target);
}

void MPresetManager::deleteSelected()
{
    if (deletePanel.isVisible() && permanentDeleteTarget)
    {
        // The answer to the second question: the entry the trash refused.
        const auto target = *permanentDeleteTarget;
        permanentDeleteTarget.reset();
        deletePermanently (target);
        return;
    }

    if (deletePanel.isVisible() && deleteTarget)
    {
        // The answer acts on what the question named (nothing for a notice).
        if (deleteTarget->isDirectory())
            deleteFolder (*deleteTarget);
        else if (*deleteTarget != juce::File())
            deletePreset (*deleteTarget);
        return;
    }

    if (selectedRow (fileList) >= 0)
        deletePreset (selectedFile());
    else
        deleteFolder (listModel.folder);
}

void MPresetManager::deletePreset (const juce::File& file)
{
    if (! isPresetBelowRoot (file) || PresetFiles::isDefaultPreset (file))
        return;

    if (moveToTrashOrAsk (file, "preset", file.getFileNameWithoutExtension()))
        presetRemoved (file);
}

void MPresetManager::presetRemoved (const juce::File& file)
{
    // Only a file that is gone stops being a favourite.
    const bool wasFavourite = listModel.isFavourite (file);
    if (wasFavourite)
        listModel.removeFavourite (file);
    if (wasFavourite && listModel.favouritesMode)
    {
        // The list leaves the favourites view for the folder listed last.
        listModel.loadFavourites();
        repaint();
    }

    relistFolder();
    fileList.deselectAllRows();
}

void MPresetManager::deleteFolder (const juce::File& folder)
{
    if (! isFolderBelowRoot (folder))
        return;

    if (moveToTrashOrAsk (folder, "folder", folder.getFileName()))
        folderRemoved (folder);
}

void MPresetManager::folderRemoved (const juce::File& folder)
{
    listFolderAfterChange (folder.getParentDirectory());
}

//==============================================================================
void MPresetManager::createNewFolder()
{
    const auto parent = listModel.folder;
    const bool parentBelongs = parent.getFullPathName().isNotEmpty()
        && isRootOrBelowIt (parent);
    if (parentBelongs && ! parent.exists())
        parent.createDirectory();

    const auto candidate = PresetNames::nextNewFolder (parent);
    if (! parentBelongs || ! PresetNames::isDirectlyInside (candidate, parent) || candidate.createDirectory().failed())
    {
        // No folder, so nothing to name: the rename panel stays closed.
        BrowserAlerts::showWarning ("New Folder", "Couldn't create a new folder here.");
        return;
    }

    listFolderAfterChange (candidate);
    if (onFolderSelected)
        onFolderSelected (candidate);

    beginRename();
}

void MPresetManager::beginRename()
{
    if (selectedRow (fileList) >= 0)
    {
        const auto file = selectedFile();
        if (file.existsAsFile())
        {
            renameTarget = file;
            renameTargetIsFolder = false;
            showRenamePanel (file.getFileNameWithoutExtension());
        }
        return;
    }

    const auto folder = listModel.folder;
    if (! isPresetRoot (folder, presetRootFolder) && folder.isDirectory())
    {
        renameTarget = folder;
        renameTargetIsFolder = true;
        showRenamePanel (folder.getFileName());
    }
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

//==============================================================================
void MPresetManager::onRenameClicked()
{
    if (selectedRow (fileList) < 0)
    {
        beginRename();
        return;
    }

    const auto file = selectedFile();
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
    permanentDeleteTarget.reset();
    if (selectedRow (fileList) >= 0)
    {
        const auto file = selectedFile();
        if (! file.existsAsFile())
            return;

        if (PresetFiles::isDefaultPreset (file))
        {
            deleteTarget = juce::File();
            deletePanel.setMessageOnly (true);
            deletePanel.showMessage ("Cannot delete the Default Preset!");
        }
        else
        {
            deleteTarget = file;
            deletePanel.setMessageOnly (false);
            deletePanel.showMessage ("Delete preset '" + file.getFileNameWithoutExtension() + "'?");
        }
        return;
    }

    const auto folder = listModel.folder;
    if (isPresetRoot (folder, presetRootFolder))
        return;

    // A folder that has gone names nothing to delete, whatever the panel
    // still shows.
    deleteTarget = juce::File();
    if (folder.isDirectory())
    {
        deleteTarget = folder;
        deletePanel.setMessageOnly (false);
        // Anything below the folder shows as its first level already; a walk
        // further down would only follow links, maybe in a circle.
        const bool hasContent = ! folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                         juce::File::FollowSymlinks::no)
                                      .isEmpty();
        deletePanel.showMessage ("Delete folder '" + folder.getFileName() + "'?"
                                 + (hasContent ? juce::String (" \r It is not empty") : juce::String()));
    }
    deletePanel.setVisible (true);
}

void MPresetManager::onSaveClicked()
{
    if (selectedRow (fileList) < 0)
    {
        overwriteTarget = juce::File();
        overwritePanel.setMessageOnly (true);
        overwritePanel.setVisible (true);
        overwritePanel.showMessage ("Pick a preset to save!");
        return;
    }

    const auto file = selectedFile();
    overwriteTarget = file;
    overwritePanel.setVisible (true);
    overwritePanel.setMessageOnly (false);
    overwritePanel.showMessage ("Overwrite the preset '" + file.getFileNameWithoutExtension() + "'?");
}

void MPresetManager::onSaveShortcut()
{
    // A star click selects a row without loading it: only the current
    // preset is saved at once, any other row is asked about first.
    const auto file = selectedFile();
    if (selectedRow (fileList) < 0)
    {
        overwritePanel.setVisible (false);
        return;
    }

    if (samePath (file, currentPresetPath))
        overwritePreset (file);
    else
        onSaveClicked();
}
