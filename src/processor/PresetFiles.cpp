#include "processor/PresetFiles.h"

#include "processor/Identifiers.h"

namespace PresetFiles
{
namespace
{
bool holdsExactly (const juce::File& file, const juce::MemoryBlock& data)
{
    juce::MemoryBlock written;
    return file.loadFileAsData (written) && written == data;
}

// A free hidden name beside the target that does not grow with the target's
// name (the framework's temporary name is longer than its target, so a name
// near the file system's limit could never be written): a dot, a short fixed
// prefix, a random suffix and the preset extension, so it is never listed and
// is cleaned up like any other stale temporary.
juce::File stagingFileBeside (const juce::File& target)
{
    juce::Random random;
    juce::File candidate;
    do
        candidate = target.getSiblingFile (".k48-" + juce::String::toHexString (random.nextInt()).paddedLeft ('0', 8) + presetExtension);
    while (candidate.exists());
    return candidate;
}
} // namespace

juce::String defaultPresetFileName()
{
    return "Default" + presetExtension;
}

bool isPresetFile (const juce::File& file)
{
    return file.hasFileExtension (presetExtension);
}

bool isHiddenTemporary (const juce::File& file)
{
    return isPresetFile (file) && file.getFileName().startsWithChar ('.');
}

bool isDefaultPreset (const juce::File& file)
{
    return file.getFileName().equalsIgnoreCase (defaultPresetFileName());
}

FolderScan scanFolder (const juce::File& folder, bool recursive)
{
    FolderScan scan;
    if (! folder.isDirectory())
        return scan;

    // The extension is matched here rather than by a wildcard, which would be
    // case-sensitive on some systems.
    const auto files = folder.findChildFiles (juce::File::findFiles, recursive, "*",
                                              juce::File::FollowSymlinks::noCycles);
    for (const auto& file : files)
    {
        if (isHiddenTemporary (file))
            scan.hiddenTemporaries.add (file);
        else if (isPresetFile (file))
            scan.presets.add (file);
    }
    return scan;
}

juce::Array<juce::File> findPresetFiles (const juce::File& folder, bool recursive)
{
    return scanFolder (folder, recursive).presets;
}

juce::RelativeTime staleTemporaryAge()
{
    return juce::RelativeTime::minutes (5.0);
}

int deleteStaleTemporaries (const juce::Array<juce::File>& temporaries, juce::Time now)
{
    const auto cutOff = now - staleTemporaryAge();
    int deleted = 0;
    for (const auto& file : temporaries)
        if (file.getLastModificationTime() < cutOff && file.deleteFile())
            ++deleted;
    return deleted;
}

bool replaceContent (const juce::File& target, const juce::MemoryBlock& data)
{
    if (data.isEmpty() || target.isDirectory())
        return false;

    // replaceWithData does not notice when its bytes fail to reach the disk
    // (a full disk or a size limit leaves a short temporary that still takes
    // the target's place). So the bytes go to a hidden staging file first and
    // are read back; only a verified copy is moved over the target, in one
    // rename. The staging file is removed again whatever happens.
    const juce::TemporaryFile staging (target, stagingFileBeside (target));
    const auto& stagingFile = staging.getFile();

    if (! stagingFile.create())
        return false;
    if (! stagingFile.replaceWithData (data.getData(), data.getSize()))
        return false;
    if (! holdsExactly (stagingFile, data))
        return false;
    if (! staging.overwriteTargetFileWithTemporary())
        return false;

    return target.getSize() == static_cast<juce::int64> (data.getSize());
}
} // namespace PresetFiles
