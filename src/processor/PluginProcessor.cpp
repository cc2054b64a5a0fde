/*
 * Sets the processor up and answers the host's questions about layouts, bypass and the editor.
 * Construction follows a fixed order: parameter listeners, then the preset store with its Default
 * preset, then precision, latency and the format name. The store works through pointers to this
 * object's own state tree, undo manager and lock.
 */
#include "processor/PluginProcessor.h"

#include "editor/PluginEditor.h"
#include "processor/BusLayouts.h"

PluginProcessor::PluginProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, &undoManager, stateTypeId, createParameterLayout()),
      abStateSlots (valueTreeState)
{
    // Registered before the Default preset loads, so parameter values changed by that load reach
    // parameterChanged.
    for (const auto& id : parameterIds)
        valueTreeState.addParameterListener (id, this);

    wrapperTypeName = describeWrapperType (wrapperType);

    presetStore.setStateLock (&stateLock);
    // Under AAX the constructor gives the store no state tree and neither creates nor loads a
    // Default preset, so the parameters keep their initial values.
    if (! wrapperTypeName.equalsIgnoreCase ("AAX"))
    {
        presetStore.setValueTreeState (&valueTreeState);
        presetStore.setUndoManager (&undoManager);
        presetStore.loadDefaultPreset (*this);
    }

    setProcessingPrecision (juce::AudioProcessor::doublePrecision);
    setLatencySamples (Oversampler::latencySamples);
    publishChannelFormat();
}

PluginProcessor::~PluginProcessor()
{
    // Done while valueTreeState, which holds the listener pointers, still exists.
    for (const auto& id : parameterIds)
        valueTreeState.removeParameterListener (id, this);
}

juce::String PluginProcessor::describeWrapperType (WrapperType type)
{
    switch (type)
    {
        case wrapperType_VST: return "VST";
        case wrapperType_VST3: return "VST3";
        case wrapperType_AudioUnit: return "AU";
        case wrapperType_AudioUnitv3: return "AUv3";
        case wrapperType_AAX: return "AAX";
        case wrapperType_Standalone: return "Standalone";
        case wrapperType_Unity: return "Unity";
        case wrapperType_LV2: return "LV2";
        case wrapperType_Undefined: break;
    }
    return "Undefined";
}

juce::AudioProcessorParameter* PluginProcessor::getBypassParameter() const
{
    return valueTreeState.getParameter (bypassParamId);
}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return BusLayouts::isSupported (layouts);
}

void PluginProcessor::processorLayoutsChanged()
{
    publishChannelFormat();
}

void PluginProcessor::matchChanged (float newValue)
{
    // The engine's result is stored, not newValue; the previous value that exchange returns is
    // dropped.
    matchValue.exchange (meteringEngine.matchParameterChanged (newValue));
}

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new PluginEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
