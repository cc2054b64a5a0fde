/*
 * Answers questions about folders and preset files on disk without changing anything. Listing and
 * containment compare paths with links resolved by realPath, while existsAtDestination looks at
 * the link itself. No answer is cached, so each one holds only for the moment of the call.
 */
#include "presets/PresetFolders.h"

#include "processor/Identifiers.h"

#include <filesystem>

namespace PresetFolders
{
bool isListableFolderName (const juce::File& folder)
{
    return ! folder.getFileName().startsWithChar ('.') && ! folder.isHidden();
}

bool folderHasSubfolders (const juce::File& folder)
{
    if (! folder.isDirectory())
        return false;

    // Links that lead back up count here, unlike in hasListableSubfolder.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findDirectories))
        if (isListableFolderName (entry.getFile()))
            return true;
    return false;
}

juce::File realPath (const juce::File& file)
{
    std::error_code error;
    // With the error code passed in, a path that cannot be resolved is reported instead of thrown.
    const auto resolved = std::filesystem::canonical (std::filesystem::path (file.getFullPathName().toStdString()), error);
    if (error)
        return file;
    return juce::File (juce::String (resolved.string()));
}

namespace
{
bool isSameOrInside (const juce::File& candidate, const juce::File& folder)
{
    return candidate == folder || candidate.isAChildOf (folder);
}

bool leadsBackUp (const juce::File& link, const juce::Array<juce::File>& openFolders)
{
    // With /P and /P/A open, a link in A to /P is dropped because /P is the target itself; a link
    // to /P/C stays, as neither open folder lies in it. The open folders are resolved too, since
    // they may have been reached through links.
    const auto target = realPath (link);
    for (const auto& open : openFolders)
        if (isSameOrInside (realPath (open), target))
            return true;
    return false;
}
} // namespace

juce::Array<juce::File> listSubfolders (const juce::File& folder, const juce::Array<juce::File>& openFolders)
{
    juce::Array<juce::File> result;
    if (! folder.isDirectory())
        return result;

    for (const auto& child : folder.findChildFiles (juce::File::findDirectories, false, "*"))
        if (isListableFolderName (child) && ! (child.isSymbolicLink() && leadsBackUp (child, openFolders)))
            result.add (child);
    return result;
}

bool hasListableSubfolder (const juce::File& folder, const juce::Array<juce::File>& openFolders)
{
    if (! folder.isDirectory())
        return false;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findDirectories))
    {
        const auto& child = entry.getFile();
        // Keep this test equal to the one in listSubfolders, or a row could promise children that
        // the listing then lacks.
        if (isListableFolderName (child) && ! (child.isSymbolicLink() && leadsBackUp (child, openFolders)))
            return true;
    }
    return false;
}

bool liesWithin (const juce::File& candidate, const juce::File& folder)
{
    if (candidate.getFullPathName().equalsIgnoreCase (folder.getFullPathName()) || candidate.isAChildOf (folder))
        return true;
    // Catches what the plain paths hide: a candidate /P/link that points to /P/A/B lies within
    // /P/A only once resolved.
    return isSameOrInside (realPath (candidate), realPath (folder));
}

bool existsAtDestination (const juce::File& destination)
{
    if (destination.getFullPathName().isEmpty())
        return false;

    std::error_code error;
    // A status that followed links would report a dangling one as not_found and so as free. A
    // failed look yields file_type::none, which the comparison below treats as taken.
    const auto status = std::filesystem::symlink_status (std::filesystem::path (destination.getFullPathName().toStdString()), error);
    // An error other than "not there" (no permission to look, say) counts as
    // taken: nothing is ever written over what could not be checked.
    return status.type() != std::filesystem::file_type::not_found;
}

bool isDefaultPresetFile (const juce::File& file)
{
    return file.getFullPathName().isNotEmpty() && file.existsAsFile()
        && file.getFileNameWithoutExtension().equalsIgnoreCase ("Default");
}

bool isDroppablePresetFile (const juce::File& file)
{
    return file.getFullPathName().isNotEmpty() && file.existsAsFile() && file.hasFileExtension (presetExtension)
        && ! isDefaultPresetFile (file);
}
} // namespace PresetFolders
