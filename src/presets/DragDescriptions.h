#pragma once

#include <juce_core/juce_core.h>

// What the folder tree and the preset list hand each other in a drag: an
// object {"kind": "dir", "path": full path} for a folder and
// {"kind": "files", "paths": [full paths]} for preset files. Reading accepts
// exactly these two forms (the kind compared case-sensitively).
namespace DragDescriptions
{
juce::var makeDirDragDescription (const juce::File& folder);
juce::var makeFilesDragDescription (const juce::Array<juce::File>& files);

// True for a folder description; folderOut then names the dragged folder.
bool parseDirDragDescription (const juce::var& description, juce::File& folderOut);

// True for a files description with at least one path; filesOut (cleared
// first) then holds them in order. A path that is not absolute gives an
// empty file, which no drop accepts.
bool parseFilesDragDescription (const juce::var& description, juce::Array<juce::File>& filesOut);
} // namespace DragDescriptions
