#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "theme/PhosphorTheme.h"

// The editor's look-and-feel: framework components inside the editor (labels,
// text buttons, slider text boxes, sliders) take the theme's amber colours,
// its typeface and the program's own slider drawing. The colours are theme
// levels, so the editor calls applyThemeColours again after every intensity
// change.
class PhosphorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit PhosphorLookAndFeel (PhosphorTheme* theme);

    // Sets the colour table from the theme's current levels and makes the
    // theme's typeface the default sans-serif typeface.
    void applyThemeColours();

    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle style, juce::Slider& slider) override;

    // The phosphor horizontal track: a thin line lit from the mark (a
    // proportion of the width) to the thumb, a tick at the mark, the thumb.
    static void drawPhosphorHorizontalSlider (juce::Graphics& g, const PhosphorTheme& theme, int x, int y,
                                              int width, int height, float sliderPos, float markProportion);

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;

private:
    PhosphorTheme* theme;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhosphorLookAndFeel)
};
