#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "theme/PhosphorTheme.h"

// The bottom strip of the plug-in window: two rules and the hover text of
// whatever the mouse is over. Clicks pass through it to the editor.
class TooltipStrip : public juce::Component,
                     public PhosphorTheme::Listener
{
public:
    explicit TooltipStrip (PhosphorTheme* theme);
    ~TooltipStrip() override;

    void paint (juce::Graphics& g) override;
    void themeChanged() override;

    PhosphorTheme* theme;

    // Written by the editor, which repaints the strip when it changed.
    juce::String hoverText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipStrip)
};
