#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// What a drop on a folder of the preset tree does to the files, free of the
// GUI: which drops are taken, and the moves, copies and imports themselves.
// Nothing is ever written over an existing file or folder, and no source is
// deleted before its copy is known to be whole on disk (VerifiedCopy).
namespace PresetDrops
{
enum class Transfer
{
    move,
    copy
};

// A folder may go into `target` when both are existing folders and `target`
// is neither the dragged folder nor inside it.
bool acceptsFolder (const juce::File& target, const juce::File& dragged);

// Preset files may go into `target` when it is an existing folder and every
// file is an existing preset file that is not a Default preset.
bool acceptsPresetFiles (const juce::File& target, const juce::Array<juce::File>& files);

enum class FolderResult
{
    done,
    nameTaken, // something of that name already exists in the target
    failed,
    refused // the drop is one acceptsFolder refuses
};

// A folder is copied or moved whole or not at all: after a failure the
// source is as it was and nothing of it is left in the target.
FolderResult dropFolder (const juce::File& target, const juce::File& dragged, Transfer transfer);

// Moves or copies each file into `target`, skipping those whose name is
// taken there or that are not droppable presets. A file that fails stays
// where it was and leaves nothing in the target. Each file that moved is
// reported to `onMoved` (from, to). Returns how many failed.
int dropPresetFiles (const juce::File& target, const juce::Array<juce::File>& files, Transfer transfer,
                     const std::function<void (const juce::File&, const juce::File&)>& onMoved = {});

// Copies preset files from outside (the desktop) into `target`. Returns how
// many failed; all fail when `target` is not an existing folder.
int importPresetFiles (const juce::File& target, const juce::StringArray& paths);

// The shared wording of the warnings.
juce::String transferTitle (Transfer transfer, const juce::String& what); // "Move Preset", "Copy Folder"
juce::String someFilesFailedText (Transfer transfer); // "Some files could not be moved."
juce::String folderNameTakenText();
juce::String folderFailedText (Transfer transfer);
} // namespace PresetDrops
