#pragma once

#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"

// The one way tests set a parameter: a plain value in its own units (dB,
// flavour index, 0/1), sent the way a host's automation reaches it.
inline void setParameter (juce::RangedAudioParameter& parameter, float plainValue)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}

// The same for the processor's parameter of that ID.
inline void setParameter (PluginProcessor& processor, const juce::String& id, float plainValue)
{
    auto* parameter = processor.valueTreeState.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    setParameter (*parameter, plainValue);
}

// The value the engine reads (the parameter's atomic).
inline float parameterValue (PluginProcessor& processor, const juce::String& id)
{
    auto* value = processor.valueTreeState.getRawParameterValue (id);
    EXPECT_NE (value, nullptr) << id;
    return value != nullptr ? value->load() : 0.0f;
}
