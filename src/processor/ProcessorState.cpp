// Host state: the state tree saved as the framework's binary XML, and the
// "EXTRA" entries through which the editor and the preset browser keep the
// plug-in's own settings.

#include "processor/PluginProcessor.h"

#include "processor/StateBytesValidator.h"
#include "processor/StateEntries.h"

#include <cmath>

namespace
{
const juce::Identifier abSlotsType { "ABSlots" };
const juce::Identifier parameterType { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };

void dropABSlots (juce::ValueTree& tree)
{
    const auto slots = tree.getChildWithName (abSlotsType);
    if (slots.isValid())
        tree.removeChild (slots, nullptr);
}

// A loaded parameter value that is no finite number ("nan", "inf") becomes
// the parameter's default; a finite one outside the range is limited to it
// here, in double precision (the framework would cast 1e39 to a float's
// infinity first). The rest of the state loads as it is.
void limitParameterValues (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state)
{
    for (auto child : tree)
    {
        if (! child.hasType (parameterType) || ! child.hasProperty (valueProperty))
            continue;

        const auto* parameter = state.getParameter (child.getProperty (idProperty).toString());
        if (parameter == nullptr)
            continue;

        const auto& range = parameter->getNormalisableRange();
        const double value = child.getProperty (valueProperty);
        if (! std::isfinite (value))
            child.setProperty (valueProperty, static_cast<double> (parameter->convertFrom0to1 (parameter->getDefaultValue())), nullptr);
        else if (value < static_cast<double> (range.start) || value > static_cast<double> (range.end))
            child.setProperty (valueProperty, juce::jlimit (static_cast<double> (range.start), static_cast<double> (range.end), value), nullptr);
    }
}
} // namespace

void PluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock (stateLock);
    auto copy = valueTreeState.copyState();
    dropABSlots (copy);

    if (const auto xml = copy.createXml())
        copyXmlToBinary (*xml, destData);
}

void PluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Bytes from outside reach the framework's parser only when they are
    // plainly a state of ours; anything else is damaged and changes nothing.
    if (sizeInBytes <= 0 || ! StateBytesValidator::isAcceptable (data, static_cast<size_t> (sizeInBytes)))
        return;

    // Another plug-in's state (another root type) is refused as well: it
    // would become a state that no preset could hold.
    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || xml->getTagName() != stateTypeId)
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return;

    dropABSlots (tree);
    limitParameterValues (tree, valueTreeState);
    const juce::ScopedLock lock (stateLock);
    valueTreeState.replaceState (tree);
}

bool PluginProcessor::hasExtraEntries (juce::AudioProcessorValueTreeState& state)
{
    return StateEntries::holdsType (state.copyState(), extraTypeName);
}

void PluginProcessor::setStateEntry (const juce::var& value, const juce::String& id, const juce::String& type)
{
    // The host may save or load the state on its own thread while the editor
    // writes entries here, so every walk of the live tree holds stateLock.
    const juce::ScopedLock lock (stateLock);
    StateEntries::write (valueTreeState.state, type, id, value, &undoManager);
}

juce::var PluginProcessor::getStateEntry (const juce::String& id, const juce::String& type) const
{
    const juce::ScopedLock lock (stateLock);
    return StateEntries::read (valueTreeState.state, type, id);
}

void PluginProcessor::timerCallback (int timerID)
{
    if (timerID != 0)
        return;

    setStateEntry (1, redDotStateKey, extraTypeName);
    redDotPending = 1;
    stopTimer (0);
}
