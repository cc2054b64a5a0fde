/*
 * Carries out drops on a folder of the preset tree: each entry point checks its input against the
 * disk, then leaves the work to VerifiedCopy. Presets and desktop imports both pass through
 * transferFile, where a taken name is just one more failure to count, while dropFolder reports it
 * separately. The drop functions test again what the accepts functions answered, since the disk
 * may have changed in between.
 */
#include "presets/PresetDrops.h"

#include "presets/PresetFolders.h"
#include "presets/VerifiedCopy.h"

namespace PresetDrops
{
namespace
{
bool transferFile (const juce::File& source, const juce::File& destination, Transfer transfer)
{
    if (PresetFolders::existsAtDestination (destination))
        return false;
    return transfer == Transfer::copy ? VerifiedCopy::copyFile (source, destination)
                                      : VerifiedCopy::moveFile (source, destination);
}
} // namespace

bool acceptsFolder (const juce::File& target, const juce::File& dragged)
{
    // Dropping A on A/B is refused because the target lies within the dragged folder. Dropping A/B
    // back on A passes here and ends as nameTaken in dropFolder.
    return target.isDirectory() && dragged.isDirectory() && ! PresetFolders::liesWithin (target, dragged);
}

bool acceptsPresetFiles (const juce::File& target, const juce::Array<juce::File>& files)
{
    if (! target.isDirectory() || files.isEmpty())
        return false;

    // One unsuitable file refuses the whole set, whereas dropPresetFiles skips it and goes on.
    for (const auto& file : files)
        if (! PresetFolders::isDroppablePresetFile (file))
            return false;
    return true;
}

FolderResult dropFolder (const juce::File& target, const juce::File& dragged, Transfer transfer)
{
    if (! acceptsFolder (target, dragged))
        return FolderResult::refused;

    const auto destination = target.getChildFile (dragged.getFileName());
    if (PresetFolders::existsAtDestination (destination))
        return FolderResult::nameTaken;

    const bool ok = transfer == Transfer::copy ? VerifiedCopy::copyFolder (dragged, destination)
                                               : VerifiedCopy::moveFolder (dragged, destination);
    return ok ? FolderResult::done : FolderResult::failed;
}

int dropPresetFiles (const juce::File& target, const juce::Array<juce::File>& files, Transfer transfer,
                     const std::function<void (const juce::File&, const juce::File&)>& onMoved)
{
    int failed = 0;
    for (const auto& file : files)
    {
        const auto destination = target.getChildFile (file.getFileName());
        // A missing target makes every file count as failed. Of two files named alike from
        // different folders, the second fails because the first has just taken the name.
        const bool ok = target.isDirectory() && PresetFolders::isDroppablePresetFile (file)
            && transferFile (file, destination, transfer);
        failed += ok ? 0 : 1;
        // A copy is not reported, as its source keeps its path.
        if (ok && transfer == Transfer::move && onMoved)
            onMoved (file, destination);
    }
    return failed;
}

int importPresetFiles (const juce::File& target, const juce::StringArray& paths)
{
    int failed = 0;
    for (const auto& path : paths)
    {
        // juce::File expects an absolute path, so any other text becomes an empty File, which
        // isDroppablePresetFile refuses.
        const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
        const bool ok = target.isDirectory() && PresetFolders::isDroppablePresetFile (file)
            && transferFile (file, target.getChildFile (file.getFileName()), Transfer::copy);
        failed += ok ? 0 : 1;
    }
    return failed;
}

juce::String transferTitle (Transfer transfer, const juce::String& what)
{
    return (transfer == Transfer::copy ? "Copy " : "Move ") + what;
}

juce::String someFilesFailedText (Transfer transfer)
{
    return juce::String ("Some files could not be ") + (transfer == Transfer::copy ? "copied." : "moved.");
}

juce::String folderNameTakenText()
{
    return "A folder with the same name already exists here.";
}

juce::String folderFailedText (Transfer transfer)
{
    return juce::String (transfer == Transfer::copy ? "Copy" : "Move") + " failed. Check permissions or disk.";
}
} // namespace PresetDrops
