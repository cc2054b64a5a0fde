#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "theme/PhosphorTheme.h"

// The folder tree's open and close chevrons in the theme colour: pointing
// down for an open folder, right for a closed one, brighter under the mouse.
class LookAndFeel_MTree : public juce::LookAndFeel_V4
{
public:
    LookAndFeel_MTree() = default;

    void drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area,
                                   juce::Colour backgroundColour, bool isItemOpen, bool isMouseOver) override;
    bool areLinesDrawnForTreeView (juce::TreeView&) override { return false; }
    int getTreeViewIndentSize (juce::TreeView&) override { return 18; }

    PhosphorTheme* theme = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_MTree)
};
