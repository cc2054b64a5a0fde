/*
 * Draws a dashed and a solid rule in theme colours with the hover text below them, and repaints
 * when the theme it listens to changes. Without a theme it draws nothing.
 */
#include "editor/TooltipStrip.h"

#include "theme/TrackedText.h"

TooltipStrip::TooltipStrip (PhosphorTheme* themeToUse)
    : theme (themeToUse)
{
    if (theme != nullptr)
        theme->listeners.add (this);
    setInterceptsMouseClicks (false, false);
}

TooltipStrip::~TooltipStrip()
{
    // The theme must outlive the strip, since it is used here to deregister.
    if (theme != nullptr)
        theme->removeListener (this);
}

void TooltipStrip::paint (juce::Graphics& g)
{
    if (theme == nullptr)
        return;

    const auto rule = theme->colourForLevel (0.18f);
    const float dashes[] = { 2.0f, 4.0f };

    g.setColour (rule);
    g.drawDashedLine ({ 16.0f, 4.0f, 684.0f, 4.0f }, dashes, 2, 0.5f);

    // 0x99 replaces the alpha, making the solid rule about 60 % opaque.
    g.setColour (rule.withAlpha ((juce::uint8) 0x99));
    g.drawLine (16.0f, 8.0f, 684.0f, 8.0f, 0.5f);

    if (hoverText.isEmpty())
        return;

    g.setFont (theme->getFont (11.0f));
    g.setColour (theme->colourForLevel (0.3f));
    drawTrackedText (g, hoverText, 40.0f, 32.0f, 1.0f, juce::Justification::left);
}

void TooltipStrip::themeChanged()
{
    repaint();
}
