/*
 * Turns a level into an amber colour by adding the intensity and interpolating between the two
 * ramp stops around the sum. Nothing is cached, so a new intensity counts from the next colour
 * request, and setIntensity tells the listeners to ask again.
 */
#include "theme/PhosphorTheme.h"

#include "theme/JuceCompat.h"
#include "theme/ThemeTypeface.h"

#include <array>
#include <cmath>

namespace
{
// Positions must rise strictly: the search stops at the first one not below the value and divides
// by the gap to its predecessor.
struct RampStop
{
    float position;
    juce::uint32 argb;
};

// The amber phosphor ramp, dark to light.
constexpr std::array<RampStop, 6> amberRamp { {
    { 0.18f, 0xff665000 },
    { 0.30f, 0xff806600 },
    { 0.40f, 0xffa88200 },
    { 0.55f, 0xffffd700 },
    { 0.70f, 0xffffe14d },
    { 0.85f, 0xffffe99b },
} };

constexpr juce::uint32 brightArgb = 0xffffeec2;
} // namespace

PhosphorTheme::PhosphorTheme()
    : typeface (ThemeTypeface::get())
{
}

juce::Colour PhosphorTheme::colourForLevel (float level) const
{
    if (JuceCompat::approximatelyEqual (level, brightLevel))
        return juce::Colour (brightArgb);

    // Level 0.7 at intensity -0.2 gives 0.5, two thirds of the way from the 0.40 stop to the 0.55
    // stop.
    const float v = level + intensity;
    if (v <= amberRamp.front().position)
        return juce::Colour (amberRamp.front().argb);
    if (v >= amberRamp.back().position)
        return juce::Colour (amberRamp.back().argb);

    for (size_t k = 1; k < amberRamp.size(); ++k)
    {
        if (amberRamp[k].position >= v)
        {
            const auto& below = amberRamp[k - 1];
            const auto& above = amberRamp[k];
            const float t = juce::jlimit (0.0f, 1.0f, (v - below.position) / (above.position - below.position));
            return juce::Colour (below.argb).interpolatedWith (juce::Colour (above.argb), t);
        }
    }

    // Only a level that is not a number gets here.
    return juce::Colour (amberRamp.back().argb);
}

juce::Font PhosphorTheme::getFont (float height) const
{
    return JuceCompat::makeFont (typeface, height * fontHeightFactorA * fontHeightFactorB);
}

void PhosphorTheme::setIntensity (float newIntensity)
{
    // A non-finite offset would push every level past the ramp's top stop.
    if (! std::isfinite (newIntensity))
        return;

    const float clamped = juce::jlimit (-1.0f, 1.0f, newIntensity);
    // Compared after clamping, so asking for 1.5 when already at 1 notifies nobody.
    if (JuceCompat::approximatelyEqual (clamped, intensity))
        return;

    // Stored before the call, so listeners that read colours straight away get the new ones.
    intensity = clamped;
    listeners.call ([] (Listener& l) { l.themeChanged(); });
}
