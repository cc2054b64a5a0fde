#pragma once

#include <juce_core/juce_core.h>

// The texts a host shows for each parameter and how typed text is read back.
// Float parameters pass their value; switches pass 1.0 or 0.0.
namespace ParameterText
{
juce::String driveToText (float value, int maximumLength);
juce::String flavorToText (float value, int maximumLength);
juce::String trimToText (float value, int maximumLength);
juce::String switchToText (float value, int maximumLength);

// Every parameter reads typed text as a plain number ("ON" reads as 0).
float textToValue (const juce::String& text);

// Trim is shown negated ("-6.0" for 6 dB of attenuation), so typed text counts
// by its magnitude: "-6", "-6.0", "6" and "6 dB" all mean 6 dB.
float trimTextToValue (const juce::String& text);
} // namespace ParameterText
