#pragma once

#include <juce_graphics/juce_graphics.h>

// The interface's typeface (VT323, compiled into the module), made into a
// typeface once per process, and what it can and cannot draw.
namespace ThemeTypeface
{
// The shared VT323 typeface; the same object on every call. Characters VT323
// has no glyph for (Japanese, Chinese, ...) it draws in an installed typeface
// that has one, at the same height; text VT323 can draw looks exactly as in
// VT323 alone.
juce::Typeface::Ptr get();

// True when the embedded font has a glyph for the character (read from the
// font's own character map).
bool hasGlyph (juce::juce_wchar character);

// True when the font is drawn with the VT323 typeface (by pointer or name).
bool isThemeFont (const juce::Font& font);

// A font that really draws with the VT323 typeface. VT323 has no bold face,
// and on Linux a bold style on a typeface loaded from memory sends the
// framework looking for the font by name, which fails: such fonts are made
// plain again over the embedded typeface, and `wantsFauxBold` tells the
// caller to thicken the strokes itself. Other fonts are returned unchanged.
juce::Font makeDrawable (const juce::Font& font, bool& wantsFauxBold);
} // namespace ThemeTypeface
