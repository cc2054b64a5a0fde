#include "processor/ParameterText.h"

#include <cmath>

namespace ParameterText
{
juce::String driveToText (float value, int)
{
    return juce::String (value, 1) + " dB";
}

juce::String flavorToText (float value, int)
{
    return juce::String (static_cast<int> (value));
}

juce::String trimToText (float value, int)
{
    // Trim is stored as attenuation and shown as the gain it applies; a zero
    // trim reads "0.0", never "-0.0".
    const float shown = value == 0.0f ? 0.0f : -value;
    auto text = juce::String (shown, 1);
    return text == "-0.0" ? juce::String ("0.0") : text;
}

juce::String switchToText (float value, int)
{
    return value > 0.5f ? "ON" : "OFF";
}

float textToValue (const juce::String& text)
{
    return text.getFloatValue();
}

float trimTextToValue (const juce::String& text)
{
    const float typed = text.getFloatValue();
    return std::isfinite (typed) ? std::abs (typed) : 0.0f;
}
} // namespace ParameterText
