/*
 * Makes sure a Default preset exists on disk and loads it into a processor. The live state is
 * written as the Default file if the root has none; the file is then read back and passed to
 * setStateInformation. The store only points to the state tree, undo manager and lock, and the
 * lock has to be set before loading, or the tree is walked unlocked.
 */
#include "processor/PresetStore.h"

#include "processor/DefaultPresetSize.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetFiles.h"
#include "processor/StateBytesValidator.h"
#include "processor/StateEntries.h"

#include <optional>

PresetStore::PresetStore()
    : presetFolder (getPresetRoot())
{
}

juce::File PresetStore::getPresetRoot()
{
#if JUCE_WINDOWS
    const auto documents = juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory);
#else
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
#endif
    return documents.getChildFile ("Quorvan").getChildFile (productFolderName).getChildFile ("Presets");
}

juce::Array<juce::File> PresetStore::listPresetFiles() const
{
    const auto scan = PresetFiles::scanFolder (presetFolder, true);
    // Listing also deletes: a temporary last modified six minutes ago is past the five-minute
    // limit and goes, one from four minutes ago stays.
    PresetFiles::deleteStaleTemporaries (scan.hiddenTemporaries, juce::Time::getCurrentTime());
    return scan.presets;
}

juce::Array<juce::File> PresetStore::createDefaultPresetIfMissing (juce::Array<juce::File> presetFiles)
{
    for (const auto& file : presetFiles)
        if (PresetFiles::isDefaultPreset (file))
            return presetFiles;

    if (state == nullptr)
        return presetFiles;

    // Only the folders are made here: an empty Default file left behind by a
    // failed write would count as the Default preset from then on.
    presetFolder.createDirectory();

    // The state lock is released once this returns, so the disk write below does not hold up a
    // host's save. If the XML conversion failed, the bytes are empty and replaceContent refuses
    // them.
    const auto bytes = addDefaultEntriesAndCopyState();
    const auto target = presetFolder.getChildFile (PresetFiles::defaultPresetFileName());

    if (PresetFiles::replaceContent (target, bytes))
        presetFiles.add (target);

    return presetFiles;
}

juce::MemoryBlock PresetStore::addDefaultEntriesAndCopyState()
{
    // Optional because stateLock may be null; once taken, the lock is held through the appends and
    // the copy.
    std::optional<juce::ScopedLock> lock;
    if (stateLock != nullptr)
        lock.emplace (*stateLock);

    auto& tree = state->state;
    StateEntries::append (tree, extraTypeName, presetNameKey, juce::String ("Default"), undoManager);
    StateEntries::append (tree, extraTypeName, windowWidthKey, static_cast<double> (DefaultPresetSize::initialWidth), undoManager);
    StateEntries::append (tree, extraTypeName, windowHeightKey, static_cast<double> (DefaultPresetSize::initialHeight), undoManager);

    juce::MemoryBlock bytes;
    if (const auto xml = state->copyState().createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, bytes);
    return bytes;
}

void PresetStore::loadDefaultPreset (PluginProcessor& processor)
{
    setValueTreeState (&processor.valueTreeState);
    setUndoManager (&processor.undoManager);

    // Not recursive: a Default preset in a subfolder goes unseen here, so the root still gets its
    // own.
    const auto files = createDefaultPresetIfMissing (PresetFiles::findPresetFiles (presetFolder, false));

    // Where file names are case-sensitive, several can match; they load in turn and the last
    // accepted one decides.
    for (const auto& file : files)
    {
        if (! PresetFiles::isDefaultPreset (file))
            continue;

        // A file larger than any state is damaged: it is not even read.
        if (file.getSize() > static_cast<juce::int64> (StateBytesValidator::maximumBytes))
            continue;

        juce::MemoryBlock data;
        if (! file.loadFileAsData (data) || ! StateBytesValidator::isAcceptable (data.getData(), data.getSize()))
            continue;

        // Content that is no state of ours is ignored by the processor too:
        // the state stays.
        processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
    }
}
