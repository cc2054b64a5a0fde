#pragma once

#include <juce_graphics/juce_graphics.h>

// Text drawn one character at a time with a fixed extra spacing (tracking)
// between characters, at whole-pixel positions, aligned on a baseline.
// Justification: bit 4 centred, bit 2 right, otherwise left.

// Draws in the context's current font and colour.
void drawTrackedText (juce::Graphics& g, const juce::String& text, float x, float baselineY,
                      float tracking, int justification);

// The width drawTrackedText gives the text.
float measureTrackedWidth (const juce::Font& font, const juce::String& text, float tracking);

// The full advance of one character in the font (a blank included).
float measureCharacterAdvance (const juce::Font& font, juce::juce_wchar character);
