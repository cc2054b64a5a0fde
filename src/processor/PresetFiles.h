#pragma once

#include <juce_core/juce_core.h>

// File routines shared by everything that touches ".K48Preset" files: finding
// presets, telling them from the hidden temporaries of a write in progress,
// and writing a preset so that a failed write can never pass for a good one.
namespace PresetFiles
{
// "Default" + the preset extension.
juce::String defaultPresetFileName();

// A file with the preset extension (letter case ignored, as on Windows).
bool isPresetFile (const juce::File& file);

// A preset-extension file whose name begins with a dot: the hidden temporary
// that a write (this instance's or another's) puts beside its target. Never
// a preset, never listed.
bool isHiddenTemporary (const juce::File& file);

// The Default preset's name in any letter case, in whatever folder.
bool isDefaultPreset (const juce::File& file);

struct FolderScan
{
    juce::Array<juce::File> presets;
    juce::Array<juce::File> hiddenTemporaries;
};

// One walk of the folder (and its subfolders when recursive), in the order the
// framework finds the files. A missing folder gives two empty lists.
FolderScan scanFolder (const juce::File& folder, bool recursive);
juce::Array<juce::File> findPresetFiles (const juce::File& folder, bool recursive);

// A hidden temporary this old belongs to a write that can no longer finish
// (a crash, a lost share); younger ones may still be in progress.
juce::RelativeTime staleTemporaryAge();

// Deletes the temporaries last modified before now - staleTemporaryAge();
// failures are ignored. Returns how many were deleted.
int deleteStaleTemporaries (const juce::Array<juce::File>& temporaries, juce::Time now);

// Replaces the target's content with data, through a hidden file beside it.
// True only when the target now holds exactly data; on false the target is
// as it was before (or still missing). Empty data is refused: it would delete
// the target.
bool replaceContent (const juce::File& target, const juce::MemoryBlock& data);
} // namespace PresetFiles
