#pragma once

#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"

// Sets and reads the processor's parameters by their IDs in plain units (dB,
// flavour index, 0/1), the way a host's automation reaches them.
inline void setParameter (PluginProcessor& processor, const juce::String& id, float plainValue)
{
    auto* parameter = processor.valueTreeState.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// The value the engine reads (the parameter's atomic).
inline float parameterValue (PluginProcessor& processor, const juce::String& id)
{
    auto* value = processor.valueTreeState.getRawParameterValue (id);
    EXPECT_NE (value, nullptr) << id;
    return value != nullptr ? value->load() : 0.0f;
}
