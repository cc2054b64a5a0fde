#include "presets/BrowserFrame.h"

namespace BrowserFrame
{
juce::Colour colour (const PhosphorTheme* theme)
{
    const auto base = theme != nullptr ? theme->colourForLevel (0.7f) : juce::Colour (0xffd3d3d3);
    return base.withAlpha ((juce::uint8) 0x80);
}

void drawOpenRight (juce::Graphics& g, const juce::Component& component, const PhosphorTheme* theme)
{
    g.setColour (colour (theme));
    // 10 % wider than the component: the right edge is never seen.
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) component.getWidth() * 1.1f, (float) component.getHeight()),
                1.0f);
}
} // namespace BrowserFrame
