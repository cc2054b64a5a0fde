#pragma once

#include <juce_core/juce_core.h>

// The folder work of the preset tree and its drops, free of the GUI: which
// sub-folders are listed and what counts as taken at a destination. Every
// walk here ends even when a link leads back to a parent.
namespace PresetFolders
{
// A name that is listed: not beginning with '.', not hidden by the system.
bool isListableFolderName (const juce::File& folder);

// True at the first listable sub-folder; false for a missing folder.
bool folderHasSubfolders (const juce::File& folder);

// The listable sub-folders of `folder`, in the order the system lists them.
// A symbolic link whose target is one of `openFolders` (the folders already
// open above, `folder` included) or holds one of them is left out: opening it
// would show that chain again, endlessly.
juce::Array<juce::File> listSubfolders (const juce::File& folder, const juce::Array<juce::File>& openFolders);

// True at the first sub-folder that listSubfolders would list (the tree asks
// this for every row it paints, so it stops as early as it can).
bool hasListableSubfolder (const juce::File& folder, const juce::Array<juce::File>& openFolders);

// The path with every link resolved; the path itself when it cannot be
// resolved (it does not exist).
juce::File realPath (const juce::File& file);

// True when `candidate` is `folder` or lies inside it, by path (the same path
// compared ignoring case) or once links are resolved.
bool liesWithin (const juce::File& candidate, const juce::File& folder);

// Anything at all at that exact path: a file, a folder or a link, even one
// that leads nowhere. Names that differ only in letter case are different
// paths where the file system says so.
bool existsAtDestination (const juce::File& destination);

// An existing file (not a folder) whose name without its extension is
// "Default" in any letter case.
bool isDefaultPresetFile (const juce::File& file);

// A preset file a drop may take: an existing file (not a folder) with the
// preset extension that is not a Default preset.
bool isDroppablePresetFile (const juce::File& file);
} // namespace PresetFolders
