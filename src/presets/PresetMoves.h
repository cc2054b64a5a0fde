#pragma once

#include <juce_core/juce_core.h>

// Renames of presets and folders that never remove anything else. The
// framework's File::moveFileTo deletes whatever holds the new name first: on
// Linux a rename that changes only letter case would delete a second file
// whose name differs from the first only in case, and on a case-insensitive
// mount it would delete the file being renamed.
namespace PresetMoves
{
// True when two names that differ at most in letter case lead to the same
// file or folder on disk (as on a case-insensitive file system).
bool isSameEntry (const juce::File& a, const juce::File& b);

// True when the new name is free for source: nothing is there, or only
// source itself under another letter case.
bool isFreeFor (const juce::File& source, const juce::File& newName);

// Renames source to newName when newName is free for it; never replaces or
// deletes anything. True when source now goes by newName.
bool moveWithoutReplacing (const juce::File& source, const juce::File& newName);

enum class MoveResult
{
    moved,
    otherFileSystem, // the system renames only within one file system: nothing changed
    failed
};

// As moveWithoutReplacing, telling apart the rename that fails only because
// newName lies on another file system (a copy can still get it there).
MoveResult tryMoveWithoutReplacing (const juce::File& source, const juce::File& newName);
} // namespace PresetMoves
