// The parameter layout and the one place where parameter changes enter the
// engine.

#include "processor/ParameterRanges.h"
#include "processor/ParameterText.h"
#include "processor/PluginProcessor.h"

juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    addFloatParameter (layout, driveParamId, "Drive", driveValue, ParameterRanges::drive,
                       ParameterText::driveToText, ParameterText::textToValue);
    addFloatParameter (layout, flavorParamId, "Flavor", flavorValue, ParameterRanges::flavor,
                       ParameterText::flavorToText, ParameterText::textToValue);
    addFloatParameter (layout, trimParamId, "Trim", trimValue, ParameterRanges::trim,
                       ParameterText::trimToText, ParameterText::trimTextToValue);
    addBoolParameter (layout, bypassParamId, "Bypass", bypassValue,
                      ParameterText::switchToText, ParameterText::textToValue);
    addBoolParameter (layout, matchParamId, "Match", matchValue,
                      ParameterText::switchToText, ParameterText::textToValue);

    return layout;
}

void PluginProcessor::addFloatParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                                         const juce::String& id, const juce::String& name,
                                         const std::atomic<float>& initial, const ParameterRanges::Range& range,
                                         ValueToText valueToText,
                                         TextToValue textToValue)
{
    parameterIds.add (id);

    const auto attributes = juce::AudioParameterFloatAttributes()
                                .withStringFromValueFunction (std::move (valueToText))
                                .withValueFromStringFunction (std::move (textToValue));

    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, 1 }, name, juce::NormalisableRange<float> (range.minimum, range.maximum, range.interval, range.skew),
        initial.load(), attributes));
}

void PluginProcessor::addBoolParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                                        const juce::String& id, const juce::String& name,
                                        const std::atomic<float>& initial, ValueToText valueToText,
                                        TextToValue textToValue)
{
    parameterIds.add (id);

    // The switches share the float-typed text functions: a state goes in as
    // 1.0 or 0.0, and any non-zero reading of typed text means on.
    const auto attributes =
        juce::AudioParameterBoolAttributes()
            .withStringFromValueFunction ([toText = std::move (valueToText)] (bool on, int maximumLength) { return toText (on ? 1.0f : 0.0f, maximumLength); })
            .withValueFromStringFunction ([fromText = std::move (textToValue)] (const juce::String& text) { return fromText (text) != 0.0f; });

    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name,
                                                            initial.load() != 0.0f, attributes));
}

void PluginProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID == driveParamId)
        driveValue.exchange (newValue);
    else if (parameterID == flavorParamId)
        flavorValue.exchange (newValue);
    else if (parameterID == trimParamId)
        trimValue.exchange (newValue);
    else if (parameterID == bypassParamId)
        bypassValue.exchange (newValue);
    else if (parameterID == matchParamId)
        matchChanged (newValue);
}
