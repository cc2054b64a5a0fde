/*
 * Reads a preset file in steps, size, bytes, then content, and stops at the first that fails, so
 * data is filled only together with Problem::none.
 */
#include "presets/PresetReader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

#include "processor/Identifiers.h"

namespace PresetReader
{
bool isPresetState (const juce::MemoryBlock& data)
{
    if (! StateBytesValidator::isAcceptable (data.getData(), data.getSize()))
        return false;

    const auto xml = juce::AudioProcessor::getXmlFromBinary (data.getData(), static_cast<int> (data.getSize()));
    // The null test must come first: getXmlFromBinary returns nothing for bytes it cannot parse.
    return xml != nullptr && xml->getTagName() == stateTypeId && juce::ValueTree::fromXml (*xml).isValid();
}

Result read (const juce::File& file)
{
    Result result;
    // Result starts as unreadable, which is what the bare early returns report.
    if (! file.existsAsFile())
        return result;

    if (file.getSize() > maxPresetBytes)
    {
        result.problem = Problem::notPresetState;
        return result;
    }

    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return result;

    if (! isPresetState (data))
    {
        result.problem = Problem::notPresetState;
        return result;
    }

    result.data = std::move (data);
    result.problem = Problem::none;
    return result;
}
} // namespace PresetReader
