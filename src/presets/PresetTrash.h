#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Where the preset browser's deletes go: the desktop's trash, so a deleted
// preset or folder can be restored from there. On Linux that is the
// freedesktop trash written through GIO (the library the desktop's file
// managers use: it writes the .trashinfo beside the file, makes names unique
// and handles other mounts); elsewhere the framework's recycle bin. Tests put
// a mover of their own in place to force a failing trash. Message thread only.
namespace PresetTrash
{
enum class Outcome
{
    movedToTrash,
    deletedPermanently, // the trash refused it; the file or folder is gone for good
    failed // still there
};

// Moves a file or folder into the desktop's trash; true only when it is no
// longer at its place.
bool moveToTrash (const juce::File& fileOrFolder);

// Deletes for good, a folder with everything in it; true when it is gone.
bool deletePermanently (const juce::File& fileOrFolder);

// True when this process may remove entries from the folder that holds the
// file or folder: a permanent delete is worth offering.
bool mayDeletePermanently (const juce::File& fileOrFolder);

// The trash first; only when that fails, a permanent delete.
Outcome remove (const juce::File& fileOrFolder);

using TrashMover = std::function<bool (const juce::File& fileOrFolder)>;

// Replaces the desktop's trash; an empty mover restores it. Returns the mover
// that was in place.
TrashMover setTrashMover (TrashMover newMover);
} // namespace PresetTrash
