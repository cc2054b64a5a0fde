/*
 * Strokes the folder tree's open and close marks as two-segment chevrons, scaled to the box they
 * are given.
 */
#include "presets/LookAndFeel_MTree.h"

void LookAndFeel_MTree::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour,
                                                  bool isItemOpen, bool isMouseOver)
{
    const float cx = area.getX() + 0.5f * area.getWidth();
    const float cy = area.getY() + 0.5f * area.getHeight();
    // The shorter side sets the size: a 20 x 20 box gives d = 7, so an open chevron runs from 3.5
    // px above the centre down to 4.2 px below it.
    const float d = 0.35f * juce::jmin (area.getWidth(), area.getHeight());

    juce::Path chevron;
    if (isItemOpen)
    {
        chevron.startNewSubPath (cx - d, cy - 0.5f * d);
        chevron.lineTo (cx, cy + 0.6f * d);
        chevron.lineTo (cx + d, cy - 0.5f * d);
    }
    else
    {
        chevron.startNewSubPath (cx - 0.4f * d, cy - d);
        chevron.lineTo (cx + 0.6f * d, cy);
        chevron.lineTo (cx - 0.4f * d, cy + d);
    }

    const auto colour = theme != nullptr ? theme->colourForLevel (0.85f) : juce::Colours::white;
    g.setColour (colour.withAlpha ((juce::uint8) (isMouseOver ? 255 : 230)));
    g.strokePath (chevron, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
