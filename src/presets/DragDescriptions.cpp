/*
 * Packs folders and preset files into drag descriptions and unpacks them again. Both parsers check
 * the kind first through kindOf, then turn the stored text back into files through fileFromPath.
 */
#include "presets/DragDescriptions.h"

namespace DragDescriptions
{
namespace
{
const juce::Identifier kindProperty { "kind" };
const juce::Identifier pathProperty { "path" };
const juce::Identifier pathsProperty { "paths" };

// Anything but an object gives an empty kind, which neither parser accepts; after a match they can
// therefore use getDynamicObject() without a null check.
juce::String kindOf (const juce::var& description)
{
    if (auto* object = description.getDynamicObject())
        return object->getProperty (kindProperty).toString();
    return {};
}

// juce::File insists on absolute paths; anything else names no file.
juce::File fileFromPath (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
} // namespace

juce::var makeDirDragDescription (const juce::File& folder)
{
    auto* object = new juce::DynamicObject();
    object->setProperty (kindProperty, "dir");
    object->setProperty (pathProperty, folder.getFullPathName());
    // The var takes a counted reference to the new object and so owns it.
    return juce::var (object);
}

juce::var makeFilesDragDescription (const juce::Array<juce::File>& files)
{
    juce::Array<juce::var> paths;
    for (const auto& file : files)
        paths.add (file.getFullPathName());

    auto* object = new juce::DynamicObject();
    object->setProperty (kindProperty, "files");
    object->setProperty (pathsProperty, paths);
    return juce::var (object);
}

bool parseDirDragDescription (const juce::var& description, juce::File& folderOut)
{
    if (kindOf (description) != "dir")
        return false;

    // A missing path reads as empty text: the result is still true, with an empty file.
    folderOut = fileFromPath (description.getDynamicObject()->getProperty (pathProperty).toString());
    return true;
}

bool parseFilesDragDescription (const juce::var& description, juce::Array<juce::File>& filesOut)
{
    // Cleared before the kind check, so a refused description leaves no old files behind.
    filesOut.clear();
    if (kindOf (description) != "files")
        return false;

    if (const auto* paths = description.getDynamicObject()->getProperty (pathsProperty).getArray())
        for (const auto& path : *paths)
            filesOut.add (fileFromPath (path.toString()));

    return ! filesOut.isEmpty();
}
} // namespace DragDescriptions
