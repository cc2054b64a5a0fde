#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>

// The few framework calls whose form differs between JUCE 7 and JUCE 8, in
// one place: the rest of the code calls these and never tests the framework
// version itself.
namespace JuceCompat
{
// The slider listener interface (JUCE 8 names it through a template).
#if JUCE_MAJOR_VERSION >= 8
using SliderListener = juce::SliderListener<juce::Slider>;
#else
using SliderListener = juce::Slider::Listener;
#endif

// A plain font of the look-and-feel's default sans-serif typeface.
inline juce::Font makeDefaultFont (float height)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions().withHeight (height));
#else
    return juce::Font (height, juce::Font::plain);
#endif
}

// A font over the given typeface whose real height is exactly `height`
// (JUCE 8: FontOptions::withHeight; JUCE 7: Font::setHeight); the default
// font when there is no typeface.
inline juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height)
{
    if (typeface == nullptr)
        return makeDefaultFont (height);
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (typeface).withHeight (height));
#else
    juce::Font font (typeface);
    font.setHeight (height);
    return font;
#endif
}

// Bounds of an attributed string's first line, laid out without a width limit.
inline juce::Rectangle<float> getStringBounds (const juce::AttributedString& text)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::TextLayout::getStringBounds (text);
#else
    juce::TextLayout layout;
    layout.createLayout (text, 1.0e10f);
    return layout.getNumLines() > 0 ? layout.getLine (0).getLineBounds() : juce::Rectangle<float>();
#endif
}

// Equality within an absolute and a relative tolerance, as JUCE 8's
// approximatelyEqual with a Tolerance: never equal when either value is not
// finite.
template <typename Type>
bool approximatelyEqual (Type a, Type b, Type absoluteTolerance, Type relativeTolerance)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::approximatelyEqual (a, b, juce::Tolerance<Type> {}.withAbsolute (absoluteTolerance).withRelative (relativeTolerance));
#else
    if (a == b)
        return true;
    if (! std::isfinite (a) || ! std::isfinite (b))
        return false;
    const auto difference = std::abs (a - b);
    return difference <= absoluteTolerance
        || difference <= relativeTolerance * std::max (std::abs (a), std::abs (b));
#endif
}

// The default tolerance: within the smallest normal value, or within one
// epsilon relative to the larger magnitude.
template <typename Type>
bool approximatelyEqual (Type a, Type b)
{
    return approximatelyEqual (a, b, std::numeric_limits<Type>::min(), std::numeric_limits<Type>::epsilon());
}
} // namespace JuceCompat
