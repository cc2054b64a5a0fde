/*
 * Changes the window size stored in preset files. withWindowSize works in memory only: it unpacks
 * a blob to XML and a state tree, sets two entries and packs it again, with an empty block as its
 * sign of refusal. writeToDefaultPresets loads each Default preset, passes it through that
 * function and files it under one of three results, so one bad file does not stop the rest.
 */
#include "processor/DefaultPresetSize.h"

#include "processor/Identifiers.h"
#include "processor/PresetFiles.h"
#include "processor/StateBytesValidator.h"
#include "processor/StateEntries.h"

namespace DefaultPresetSize
{
juce::MemoryBlock withWindowSize (const juce::MemoryBlock& state, float width, float height)
{
    // A damaged Default preset is left as it is rather than parsed.
    if (! StateBytesValidator::isAcceptable (state.getData(), state.getSize()))
        return {};

    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateTypeId))
        return {};

    // Through the state tree, as the processor saves it: the entries match
    // as they do when the preset is loaded and read.
    auto tree = juce::ValueTree::fromXml (*xml);
    StateEntries::write (tree, extraTypeName, windowWidthKey, static_cast<double> (width), nullptr);
    StateEntries::write (tree, extraTypeName, windowHeightKey, static_cast<double> (height), nullptr);

    juce::MemoryBlock result;
    if (const auto updated = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary (*updated, result);
    return result;
}

Outcome writeToDefaultPresets (const juce::Array<juce::File>& presetFiles, float width, float height)
{
    Outcome outcome;

    for (const auto& file : presetFiles)
    {
        // Other presets enter none of the lists, so the three results may add up to fewer files
        // than were passed in.
        if (! PresetFiles::isDefaultPreset (file))
            continue;

        juce::MemoryBlock content;
        // The size test comes first, so an oversized file is never loaded into memory.
        if (file.getSize() > static_cast<juce::int64> (StateBytesValidator::maximumBytes) || ! file.loadFileAsData (content))
        {
            outcome.skipped.add (file);
            continue;
        }

        const auto updated = withWindowSize (content, width, height);
        if (updated.isEmpty())
        {
            outcome.skipped.add (file);
            continue;
        }

        // The new content is complete before the file is touched.
        if (PresetFiles::replaceContent (file, updated))
            outcome.rewritten.add (file);
        else
            outcome.failed.add (file);
    }

    return outcome;
}
} // namespace DefaultPresetSize
