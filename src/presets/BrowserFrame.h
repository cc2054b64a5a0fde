#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "theme/PhosphorTheme.h"

// The thin frame that the folder tree and the preset list draw over their
// rows: the theme's level 0.7 (light grey without a theme) at half alpha.
namespace BrowserFrame
{
juce::Colour colour (const PhosphorTheme* theme);

// The frame of a component of that size whose right edge lies outside it, so
// only the top, left and bottom edges show.
void drawOpenRight (juce::Graphics& g, const juce::Component& component, const PhosphorTheme* theme);
} // namespace BrowserFrame
