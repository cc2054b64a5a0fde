/*
 * Puts the theme on framework components in two ways: colours copied into the look-and-feel's
 * table, and slider drawing that asks the theme for its levels at paint time. After an intensity
 * change the copied colours stay stale until applyThemeColours runs again, while the drawn sliders
 * pick up the new levels at their next repaint. The theme is held by plain pointer and not deleted
 * here, so it must outlive this object. With a null theme the drawing and font overrides fall back
 * to the framework's own.
 */
#include "theme/PhosphorLookAndFeel.h"

#include <cmath>

PhosphorLookAndFeel::PhosphorLookAndFeel (PhosphorTheme* themeToUse)
    : theme (themeToUse)
{
    applyThemeColours();
}

void PhosphorLookAndFeel::applyThemeColours()
{
    if (theme == nullptr)
        return;

    const auto background = theme->getBackgroundColour();
    const auto level = [this] (float l) { return theme->colourForLevel (l); };

    setColour (juce::ResizableWindow::backgroundColourId, background);
    setColour (juce::DocumentWindow::textColourId, level (0.7f));
    setColour (juce::Label::textColourId, level (0.7f));
    // Zero alpha: whatever lies behind a label shows through.
    setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    setColour (juce::TextButton::buttonColourId, background);
    setColour (juce::TextButton::textColourOffId, level (0.7f));
    setColour (juce::TextButton::textColourOnId, level (0.85f));
    setColour (juce::Slider::textBoxTextColourId, level (0.7f));
    setColour (juce::Slider::textBoxBackgroundColourId, background);
    setColour (juce::Slider::textBoxOutlineColourId, level (0.3f));

    setDefaultSansSerifTypeface (theme->getTypeface());
}

juce::Font PhosphorLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // The button's height plays no part with a theme set: nominal 12 becomes 12 * 1.15 * 1.18,
    // about 16.3, on a button of any size.
    if (theme == nullptr)
        return juce::LookAndFeel_V4::getTextButtonFont (button, buttonHeight);
    return theme->getFont (12.0f);
}

void PhosphorLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float minSliderPos, float maxSliderPos,
                                            juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearHorizontal || theme == nullptr)
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                style, slider);
        return;
    }

    // The mark sits at mid-width whatever the slider's range: x 10 and width 200 put it at 110.
    drawPhosphorHorizontalSlider (g, *theme, x, y, width, height, sliderPos, 0.5f);
}

// Static and given its theme, so it can draw without a look-and-feel object. sliderPos is an x
// coordinate in pixels, while markProportion is a fraction of the width.
void PhosphorLookAndFeel::drawPhosphorHorizontalSlider (juce::Graphics& g, const PhosphorTheme& theme, int x, int y,
                                                        int width, int height, float sliderPos, float markProportion)
{
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    const float left = (float) x;
    const float right = (float) (x + width);
    const float cy = (float) y + (float) height * 0.5f;
    const float mark = left + (float) width * markProportion;
    const float p = sliderPos;

    g.setColour (theme.colourForLevel (0.3f));
    g.drawLine (left, cy, right, cy, 1.0f);

    // The track lights from the mark to the thumb, on either side.
    const float lo = juce::jmin (p, mark);
    const float hi = juce::jmax (p, mark);
    // A thumb within half a pixel of the mark lights nothing.
    if (hi - lo > 0.5f)
    {
        g.setColour (theme.colourForLevel (0.7f));
        g.drawLine (lo, cy, hi, cy, 1.5f);
    }

    g.setColour (theme.colourForLevel (0.4f));
    g.drawLine (mark, cy - 2.5f, mark, cy + 2.5f, 1.0f);

    g.setColour (theme.colourForLevel (0.85f));
    // The thumb is a thin line with a block at its middle, at most 8 high: height 20 gives a line
    // of 18 and a block of 8, height 6 gives 4 for both.
    const float lineHeight = (float) height - 2.0f;
    g.fillRect (p - 0.75f, cy - lineHeight / 2.0f, 1.5f, lineHeight);
    const float blockHeight = juce::jmin (lineHeight, 8.0f);
    g.fillRect (p - 2.5f, cy - blockHeight / 2.0f, 5.0f, blockHeight);
}

void PhosphorLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPosProportional, float rotaryStartAngle,
                                            float rotaryEndAngle, juce::Slider& slider)
{
    if (theme == nullptr)
    {
        juce::LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPosProportional,
                                                rotaryStartAngle, rotaryEndAngle, slider);
        return;
    }

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    const float radius = (float) juce::jmin (width, height) * 0.5f;
    const float cx = (float) x + (float) width * 0.5f;
    const float cy = (float) y + (float) height * 0.5f;
    // The inset keeps the 3 pixel arcs, which reach 1.5 beyond r, inside the bounds. A 60 by 40
    // area gives radius 20, r 16 and dot 2.4.
    const float r = radius - 4.0f;
    const float dot = juce::jmin (radius * 0.12f, 4.0f);
    const float angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    g.setColour (theme->colourForLevel (0.18f));
    juce::Path ring;
    ring.addEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
    g.strokePath (ring, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    const juce::PathStrokeType arcStroke (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (cx, cy, r, r, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (theme->colourForLevel (0.3f));
    g.strokePath (track, arcStroke);

    juce::Path value;
    value.addCentredArc (cx, cy, r, r, 0.0f, rotaryStartAngle, angle, true);
    g.setColour (theme->colourForLevel (0.7f));
    g.strokePath (value, arcStroke);

    g.setColour (theme->colourForLevel (0.85f));
    // Angles run clockwise from twelve o'clock and y grows downwards, hence sine for x and minus
    // cosine for y: angle 0 points straight up, a quarter turn points right.
    g.drawLine (cx, cy, cx + r * std::sin (angle), cy - r * std::cos (angle), 2.0f);
    g.fillEllipse (cx - dot, cy - dot, 2.0f * dot, 2.0f * dot);
}
