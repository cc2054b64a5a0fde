#pragma once

#include <juce_core/juce_core.h>

// Copies and moves for the preset drops that never lose the source. The
// framework's copy counts the bytes handed to its buffered stream, not those
// that reached the disk, and its move between file systems deletes the source
// after such a copy: on a full disk the preset is gone and its copy is empty.
// Here every write and the final flush and close are checked and the copy is
// read back (size and bytes) before anything is deleted; a failed copy is
// removed again and the source stays. Nothing is ever written over an
// existing entry. Message thread; blocks for the duration of the copy.
namespace VerifiedCopy
{
// Copies a regular file to `destination`, which must not exist. True only
// when the destination now holds exactly the source's bytes; on false it
// does not exist.
bool copyFile (const juce::File& source, const juce::File& destination);

// Moves a file to `destination`, which must not exist: a rename within one
// file system, else copyFile and then the source is deleted (when it cannot
// be, the copy is removed again and false returned).
bool moveFile (const juce::File& source, const juce::File& destination);

// Copies a folder to `destination`, which must not exist: every file as
// copyFile, symbolic links as links (never followed). All or nothing: after
// a failure everything this copy made is removed again.
bool copyFolder (const juce::File& source, const juce::File& destination);

// Moves a folder to `destination`, which must not exist: a rename within one
// file system, else copyFolder and then the source is removed, only once
// every file arrived. A source with a folder this process cannot delete from
// is refused before anything is copied.
bool moveFolder (const juce::File& source, const juce::File& destination);
} // namespace VerifiedCopy
