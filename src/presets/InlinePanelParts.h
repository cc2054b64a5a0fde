#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "presets/ButtonLAF.h"

// What the two inline panels share: their button texts and tooltips, their
// dark box, and the way a button takes its place.
namespace InlinePanelParts
{
// U+2714 heavy check mark and U+2718 heavy ballot X.
inline juce::String confirmText() { return juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x94")); }
inline juce::String cancelText() { return juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x98")); }

inline void setUpButton (juce::Component& owner, juce::ToggleButton& button, LAFs::ButtonLAF& laf,
                         const juce::String& text, const juce::String& tooltip)
{
    button.setButtonText (text);
    button.setTooltip (tooltip);
    button.setLookAndFeel (&laf);
    owner.addAndMakeVisible (button);
}

inline void place (juce::ToggleButton& button, LAFs::ButtonLAF& laf, int x, int y, int w, int h)
{
    button.setBounds (x, y, w, h);
    laf.setGeometry ((float) w, (float) h, (float) w, (float) h, (float) w * 0.5f, (float) h * 0.5f);
}

// Black under dark grey at alpha 76.
inline void fillBox (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.fillAll (juce::Colours::darkgrey.withAlpha ((juce::uint8) 76));
}

inline void drawOutline (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    g.setColour (juce::Colours::lightgrey);
    g.drawRect (bounds, 1);
}
} // namespace InlinePanelParts
