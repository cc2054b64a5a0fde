/*
 * Implements a float and a switch parameter whose setValue ignores NaN and infinity. They store
 * different things: the float keeps its plain value and converts through its range whenever a
 * normalised one is asked for, while the switch keeps the normalised value itself. Both hold it in
 * an atomic, so one thread can set it while another reads.
 */
#include "processor/FiniteParameters.h"

#include <cmath>
#include <utility>

namespace
{
// Callers test for a finite value first: NaN fails both comparisons in jlimit and would come out
// unchanged.
float limitToUnit (float normalised) noexcept
{
    return juce::jlimit (0.0f, 1.0f, normalised);
}
} // namespace

//==============================================================================
FiniteFloatParameter::FiniteFloatParameter (const juce::ParameterID& id, const juce::String& name,
                                            juce::NormalisableRange<float> rangeToUse, float defaultPlainValue,
                                            ValueToText toText, TextToValue fromText)
    : juce::RangedAudioParameter (id, name),
      range (std::move (rangeToUse)),
      defaultValue (defaultPlainValue),
      value (defaultPlainValue),
      valueToText (std::move (toText)),
      textToValue (std::move (fromText))
{
}

float FiniteFloatParameter::getValue() const
{
    return range.convertTo0to1 (value.load());
}

void FiniteFloatParameter::setValue (float newValue)
{
    // Limiting comes before the conversion, so with a range of 0 to 30 an incoming 1.5 becomes 1.0
    // and is stored as 30.
    if (std::isfinite (newValue))
        value = range.convertFrom0to1 (limitToUnit (newValue));
}

float FiniteFloatParameter::getDefaultValue() const
{
    return range.convertTo0to1 (defaultValue);
}

int FiniteFloatParameter::getNumSteps() const
{
    // The framework's default count, not one worked out from the range's interval.
    return juce::AudioProcessor::getDefaultNumParameterSteps();
}

juce::String FiniteFloatParameter::getText (float normalisedValue, int maximumLength) const
{
    const float normalised = std::isfinite (normalisedValue) ? limitToUnit (normalisedValue) : getValue();
    return valueToText (range.convertFrom0to1 (normalised), maximumLength);
}

float FiniteFloatParameter::getValueForText (const juce::String& text) const
{
    const float typed = textToValue (text);
    if (! std::isfinite (typed))
        return getValue();
    // Typed text is in plain units, so it is limited to the range before it is normalised: 50
    // typed for a range of 0 to 30 gives 30, returned as 1.0.
    return range.convertTo0to1 (juce::jlimit (range.start, range.end, typed));
}

//==============================================================================
FiniteSwitchParameter::FiniteSwitchParameter (const juce::ParameterID& id, const juce::String& name, bool defaultOn,
                                              ValueToText toText, TextToValue fromText)
    : juce::RangedAudioParameter (id, name),
      defaultValue (defaultOn ? 1.0f : 0.0f),
      value (defaultOn ? 1.0f : 0.0f),
      valueToText (std::move (toText)),
      textToValue (std::move (fromText))
{
}

float FiniteSwitchParameter::getValue() const
{
    return value.load();
}

void FiniteSwitchParameter::setValue (float newValue)
{
    // Not rounded to either end: 0.3 is stored and returned as 0.3, and getText shows it as off.
    if (std::isfinite (newValue))
        value = limitToUnit (newValue);
}

float FiniteSwitchParameter::getDefaultValue() const
{
    return defaultValue;
}

juce::String FiniteSwitchParameter::getText (float normalisedValue, int maximumLength) const
{
    // No limiting is needed, as only the comparison with 0.5 follows.
    const float normalised = std::isfinite (normalisedValue) ? normalisedValue : getValue();
    return valueToText (normalised >= 0.5f, maximumLength);
}

float FiniteSwitchParameter::getValueForText (const juce::String& text) const
{
    return textToValue (text) ? 1.0f : 0.0f;
}
