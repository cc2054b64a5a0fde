#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The name editors of the browser's inline panels: a dark translucent
// background under the framework's outline and text.
class TreeEditorLAF : public juce::LookAndFeel_V4
{
public:
    TreeEditorLAF() = default;

    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TreeEditorLAF)
};
