#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

// The plug-in's float and switch parameters. They answer a host as the
// framework's own float and switch parameters do, with one difference: a
// value that is no finite number never becomes theirs. A host's NaN or
// infinity (automation, a parameter change queue) is ignored, a finite value
// outside 0 to 1 is limited, and text that reads as no finite number selects
// the current value.
class FiniteFloatParameter : public juce::RangedAudioParameter
{
public:
    using ValueToText = std::function<juce::String (float value, int maximumLength)>;
    using TextToValue = std::function<float (const juce::String& text)>;

    FiniteFloatParameter (const juce::ParameterID& id, const juce::String& name, juce::NormalisableRange<float> range,
                          float defaultValue, ValueToText valueToText, TextToValue textToValue);

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override; // continuous, as the framework's float parameter
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

private:
    const juce::NormalisableRange<float> range;
    const float defaultValue;
    std::atomic<float> value; // in the parameter's own range
    const ValueToText valueToText;
    const TextToValue textToValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiniteFloatParameter)
};

class FiniteSwitchParameter : public juce::RangedAudioParameter
{
public:
    using ValueToText = std::function<juce::String (bool on, int maximumLength)>;
    using TextToValue = std::function<bool (const juce::String& text)>;

    FiniteSwitchParameter (const juce::ParameterID& id, const juce::String& name, bool defaultOn,
                           ValueToText valueToText, TextToValue textToValue);

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override { return 2; }
    bool isDiscrete() const override { return true; }
    bool isBoolean() const override { return true; }
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

private:
    const juce::NormalisableRange<float> range { 0.0f, 1.0f, 1.0f };
    const float defaultValue;
    std::atomic<float> value;
    const ValueToText valueToText;
    const TextToValue textToValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FiniteSwitchParameter)
};
