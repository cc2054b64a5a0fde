#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A slider that sets its value absolutely on a plain drag and adjusts it
// finely in velocity mode while Shift or Ctrl is held, or always with the
// right mouse button.
class FineTuneSlider : public juce::Slider
{
public:
    FineTuneSlider() = default;

    void mouseDown (const juce::MouseEvent& event) override;

    static constexpr double fineSensitivity = 0.01;
    static constexpr int fineThreshold = 0;
    static constexpr double fineOffset = 0.1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FineTuneSlider)
};
