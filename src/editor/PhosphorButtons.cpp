/*
 * Paints three kinds of button in the theme's brightness levels, with pointer and press state
 * choosing the level. The helpers below supply white, black and a default font when there is no
 * theme, so every paint method works without one. Sizes derive from the current bounds and are
 * held at zero or more, so a tiny button yields no negative rectangle.
 */
#include "editor/PhosphorButtons.h"

#include "theme/TrackedText.h"

#include "theme/JuceCompat.h"

namespace
{
juce::Colour level (const PhosphorTheme* theme, float l)
{
    return theme != nullptr ? theme->colourForLevel (l) : juce::Colours::white;
}

juce::Font themeFont (const PhosphorTheme* theme, float nominalHeight)
{
    return theme != nullptr ? theme->getFont (nominalHeight) : JuceCompat::makeDefaultFont (nominalHeight);
}

juce::Colour background (const PhosphorTheme* theme)
{
    return theme != nullptr ? theme->getBackgroundColour() : juce::Colours::black;
}
} // namespace

//==============================================================================
PhosphorTextButton::PhosphorTextButton (PhosphorTheme* themeToUse, const juce::String& buttonText)
    : PhosphorHoverButton<juce::TextButton> (themeToUse, buttonText)
{
}

PhosphorTextButton::~PhosphorTextButton() = default;

void PhosphorTextButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Inset by one pixel on each side: a 60 x 20 button gives a 58 x 18 area at (1, 1).
    const juce::Rectangle<float> area (1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0),
                                       (float) juce::jmax (getHeight() - 2, 0));
    juce::Colour textColour;

    // Tested before isEnabled, so a lit button keeps its filled look even while disabled.
    if (isLit (getToggleState(), shouldDrawButtonAsDown))
    {
        g.setColour (level (theme, 0.85f));
        g.fillRect (area);
        g.drawRect (area, 1.0f);
        textColour = background (theme);
    }
    else
    {
        g.setColour (level (theme, shouldDrawButtonAsHighlighted ? 0.7f : 0.18f));
        g.drawRect (area, 1.0f);
        if (! isEnabled())
            textColour = level (theme, 0.18f);
        else
            textColour = level (theme, shouldDrawButtonAsHighlighted ? 0.7f : 0.3f);
    }

    // Through the tracked-text path, which draws the characters the font
    // lacks (the arrow of "A→B") as shapes of their own.
    g.setColour (textColour);
    const auto font = themeFont (theme, 11.0f);
    g.setFont (font);
    // Centres the font's full height rather than the glyphs: with the centre at 10, ascent 9 and
    // descent 3, the baseline is 13 and the text spans 4 to 16.
    const float baseline = area.getCentreY() + (font.getAscent() - font.getDescent()) * 0.5f;
    drawTrackedText (g, getButtonText(), area.getCentreX(), baseline, 0.0f, juce::Justification::horizontallyCentred);
}

//==============================================================================
PhosphorMenuButton::PhosphorMenuButton (PhosphorTheme* themeToUse, const juce::String& name)
    : PhosphorHoverButton<juce::Button> (themeToUse, name)
{
}

PhosphorMenuButton::~PhosphorMenuButton() = default;

void PhosphorMenuButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Hovering and pressing look the same on this button.
    const bool active = shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown;
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    g.setColour (level (theme, active ? 0.7f : 0.18f));
    // The one-pixel stroke is centred on its path, so the half-pixel inset keeps all of it inside
    // the bounds.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 3.0f, 1.0f);

    g.setColour (level (theme, active ? 0.7f : 0.3f));
    // Three bars around the middle: at a height of 20 they lie at 6.4, 10 and 13.6, each spanning
    // the middle half of the width.
    for (const float dy : { -h * 0.18f, 0.0f, h * 0.18f })
    {
        const float y = h * 0.5f + dy;
        g.drawLine (w * 0.25f, y, w * 0.75f, y, 1.5f);
    }
}

//==============================================================================
PhosphorPillButton::PhosphorPillButton (PhosphorTheme* themeToUse, const juce::String& name)
    : PhosphorHoverButton<juce::Button> (themeToUse, name)
{
}

PhosphorPillButton::~PhosphorPillButton() = default;

void PhosphorPillButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Pressed wins over hovered, since a pressed button is usually hovered too.
    const float l = shouldDrawButtonAsDown ? 0.85f : (shouldDrawButtonAsHighlighted ? 0.7f : 0.4f);
    const float h1 = (float) juce::jmax (getHeight() - 2, 0);
    const juce::Rectangle<float> area (1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0), h1);

    g.setColour (level (theme, l));
    // A radius of half the height makes the ends semicircles: a button 22 high has an area 20 high
    // and a radius of 10.
    g.drawRoundedRectangle (area, h1 * 0.5f, 1.2f);
    g.setFont (themeFont (theme, 9.0f));
    // The caption is the component's name, so changing the button text alone does not alter what
    // is drawn.
    g.drawText (getName(), area, juce::Justification::centred, false);
}
