#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>
#include <memory>
#include <utility>

#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

// State blobs and preset files made and read at XML level, as a preset tree on
// disk holds them, for tests that check what a rewrite left in a file; and a
// processor's state saved and loaded as a host does it.
namespace StateFiles
{
inline juce::MemoryBlock saveState (PluginProcessor& processor)
{
    juce::MemoryBlock bytes;
    processor.getStateInformation (bytes);
    return bytes;
}

inline void loadState (PluginProcessor& processor, const juce::MemoryBlock& bytes)
{
    processor.setStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()));
}

// A state blob as the processor writes it: the Drive parameter and "EXTRA"
// entries in the given order, under the given root tag.
inline juce::MemoryBlock stateBlob (float drive, std::initializer_list<std::pair<const char*, juce::var>> extras,
                                    const juce::String& tag = "K48Vorl")
{
    juce::XmlElement root (tag);
    auto* param = root.createNewChildElement ("PARAM");
    param->setAttribute ("id", driveParamId);
    param->setAttribute ("value", (double) drive);
    for (const auto& [id, value] : extras)
    {
        auto* extra = root.createNewChildElement ("EXTRA");
        extra->setAttribute ("id", id);
        extra->setAttribute ("value", value.toString());
    }
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (root, blob);
    return blob;
}

inline std::unique_ptr<juce::XmlElement> readXml (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return nullptr;
    return juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());
}

// The "value" of the first "EXTRA" entry with exactly this id.
inline juce::String extraValue (const juce::XmlElement& root, const juce::String& key)
{
    for (auto* child : root.getChildWithTagNameIterator ("EXTRA"))
        if (child->getStringAttribute ("id") == key)
            return child->getStringAttribute ("value");
    return "(missing)";
}

inline juce::String driveOf (const juce::XmlElement& root)
{
    for (auto* child : root.getChildWithTagNameIterator ("PARAM"))
        if (child->getStringAttribute ("id") == driveParamId)
            return child->getStringAttribute ("value");
    return "(missing)";
}

inline void write (const juce::File& file, const juce::MemoryBlock& data)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
}
} // namespace StateFiles
