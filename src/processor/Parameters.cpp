// The parameter layout and the one place where parameter changes enter the
// engine.

#include "processor/FiniteParameters.h"
#include "processor/ParameterRanges.h"
#include "processor/ParameterText.h"
#include "processor/PluginProcessor.h"

#include <cmath>

// Adds Drive, Flavor, Trim, Bypass and Match in that order, while the helpers note each ID in
// parameterIds. The defaults are read from the engine's own atomics, so parameter and engine start
// out equal. Those atomics and parameterIds must therefore be initialised before this runs.
juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    addFloatParameter (layout, driveParamId, "Drive", driveValue, ParameterRanges::drive,
                       ParameterText::driveToText, ParameterText::textToValue);
    addFloatParameter (layout, flavorParamId, "Flavor", flavorValue, ParameterRanges::flavor,
                       ParameterText::flavorToText, ParameterText::textToValue);
    // Trim needs its own reader because it is shown negated. With the plain reader a typed "-6"
    // would stay -6 and be limited to 0, where trimTextToValue gives 6.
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
    // Grows with the layout, one ID for each parameter added; building the layout a second time
    // would append the IDs again.
    parameterIds.add (id);

    // The initial value goes in as plain units and the constructor does not limit it, so it has to
    // lie within the range already. The 1 beside the ID is JUCE's version hint.
    layout.add (std::make_unique<FiniteFloatParameter> (
        juce::ParameterID { id, 1 }, name, juce::NormalisableRange<float> (range.minimum, range.maximum, range.interval, range.skew),
        initial.load(), std::move (valueToText), std::move (textToValue)));
}

void PluginProcessor::addBoolParameter (juce::AudioProcessorValueTreeState::ParameterLayout& layout,
                                        const juce::String& id, const juce::String& name,
                                        const std::atomic<float>& initial, ValueToText valueToText,
                                        TextToValue textToValue)
{
    // Switches share the ID list with the float parameters, in the order of adding.
    parameterIds.add (id);

    // The switches share the float-typed text functions: a state goes in as
    // 1.0 or 0.0, and any non-zero reading of typed text means on.
    layout.add (std::make_unique<FiniteSwitchParameter> (
        juce::ParameterID { id, 1 }, name, initial.load() != 0.0f,
        [toText = std::move (valueToText)] (bool on, int maximumLength) { return toText (on ? 1.0f : 0.0f, maximumLength); },
        [fromText = std::move (textToValue)] (const juce::String& text) { return fromText (text) != 0.0f; }));
}

// Passes a changed parameter on to the engine. The value tree reports it in the parameter's own
// range, so Drive arrives as 0 to 18 dB and not as 0 to 1. The call can come on whichever thread
// changed the parameter, and the values stored here go into atomics.
void PluginProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // The parameters never hold a value that is no finite number; should one
    // arrive all the same, the engine keeps the last value it had.
    if (! std::isfinite (newValue))
        return;

    // Each branch but the last simply replaces the stored value and drops the old one that
    // exchange returns. Match is handed to matchChanged instead, and an ID that fits no branch
    // changes nothing.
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
