/*
 * Stores an editor window size inside Default preset files. Each Default preset in the given list
 * is loaded, decoded to XML, given both size entries, encoded again and written back. An empty
 * block from the in-memory step means the state was unusable, so every Default preset ends in
 * exactly one of the skipped, rewritten and failed lists.
 */
#include "editor/DefaultPresetSize.h"

#include "processor/Identifiers.h"
#include "processor/PresetFiles.h"
#include "processor/StateBytesValidator.h"

namespace DefaultPresetSize
{
namespace
{
// Sets "value" of every entry whose first attribute (the "id") is the key;
// appends an entry, id first, when there is none.
void setSizeEntry (juce::XmlElement& root, const juce::String& key, float value)
{
    bool found = false;
    for (auto* child : root.getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (extraTypeName) || child->getNumAttributes() == 0)
            continue;

        // The loop goes on after a match, so duplicate entries for one key all get the new value.
        if (child->getAttributeValue (0) == key)
        {
            child->setAttribute ("value", (double) value);
            found = true;
        }
    }

    if (! found)
    {
        auto* entry = root.createNewChildElement (extraTypeName);
        // The id has to come first: the search above reads attribute 0, and with the order swapped
        // the next run would append a second entry.
        entry->setAttribute ("id", key);
        entry->setAttribute ("value", (double) value);
    }
}
} // namespace

juce::MemoryBlock withWindowSize (const juce::MemoryBlock& state, float width, float height)
{
    // A damaged Default preset is left as it is rather than parsed.
    if (! StateBytesValidator::isAcceptable (state.getData(), state.getSize()))
        return {};

    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateTypeId))
        return {};

    setSizeEntry (*xml, windowWidthKey, width);
    setSizeEntry (*xml, windowHeightKey, height);

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

Outcome writeToDefaultPresets (const juce::Array<juce::File>& presetFiles, float width, float height)
{
    Outcome outcome;

    for (const auto& file : presetFiles)
    {
        if (! PresetFiles::isDefaultPreset (file))
            continue;

        juce::MemoryBlock content;
        // The size is tested first, so an oversized file is never read into memory.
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

        if (PresetFiles::replaceContent (file, updated))
            outcome.rewritten.add (file);
        else
            outcome.failed.add (file);
    }

    return outcome;
}
} // namespace DefaultPresetSize
