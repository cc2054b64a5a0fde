#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "theme/PhosphorTheme.h"

namespace LAFs
{
// Draws one button of the preset browser (a toggle button whose click turns
// its state on) as an amber outlined rounded box with a text label or an
// arrow, and turns each click into a short lit flash: the first paint links
// it to its button, whose click then starts a 100 ms one-shot that turns the
// state off again. Never placed on screen. Message thread only.
class ButtonLAF : public juce::Component,
                  public juce::LookAndFeel_V4,
                  public juce::MultiTimer,
                  public juce::Button::Listener
{
public:
    static constexpr int textStyle = 33;
    static constexpr int previousArrowStyle = 21;
    static constexpr int nextArrowStyle = 22;
    static constexpr int flashTimerId = 3;

    explicit ButtonLAF (int styleToUse);
    ~ButtonLAF() override;

    // The reference size that drawing scales with; the box size and the
    // centre default to the reference size and its middle when not positive.
    void setGeometry (float width, float height, float boxWidth = 0.0f, float boxHeight = 0.0f,
                      float centreX = 0.0f, float centreY = 0.0f);

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& b, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    void timerCallback (int timerID) override;
    void buttonClicked (juce::Button* clicked) override;

    float getReferenceHeight() const noexcept { return referenceHeight; }
    float getCornerSize() const noexcept { return 0.12f * referenceHeight; }
    float getTextHeight() const noexcept { return juce::jmax (0.55f * referenceHeight, 10.0f); }

    const int style;
    // The arrows light while the mouse button is held on them, not by their
    // toggle state.
    bool highlightWhilePressed = false;
    PhosphorTheme* theme = nullptr;
    juce::Button* button = nullptr;
    float referenceWidth = 90.0f, referenceHeight = 90.0f;
    float boxWidth = 0.0f, boxHeight = 0.0f;
    float centreX = 0.0f, centreY = 0.0f;
    int flashMs = 100;

private:
    void linkTo (juce::Button& b);
    void drawArrow (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour ink) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLAF)
};
} // namespace LAFs
