/*
 * Draws the trim parameter as a rotary knob and turns drags, double-clicks and wheel moves into
 * new values for it. Painting and each gesture start from getPlainValue(), and edits go out
 * through setValueFromEditor(). A press records the start position and value, the drag works from
 * that record, and the release closes it.
 */
#include "editor/TrimKnob.h"

#include <cmath>

#include "theme/GlowRenderer.h"

namespace
{
constexpr float trackRadius = 22.0f;

// Angles run clockwise from 12 o'clock, as in addCentredArc; y is subtracted because it grows
// downwards. 90 degrees gives the point directly right of the centre.
juce::Point<float> pointAt (juce::Point<float> centre, float angleDegrees, float radius) noexcept
{
    const auto a = juce::degreesToRadians (angleDegrees);
    return { centre.x + radius * std::sin (a), centre.y - radius * std::cos (a) };
}

juce::Path arcPath (juce::Point<float> centre, float radius, float fromDegrees, float toDegrees)
{
    juce::Path path;
    path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, juce::degreesToRadians (fromDegrees),
                        juce::degreesToRadians (toDegrees), true);
    return path;
}

juce::PathStrokeType roundStroke (float thickness)
{
    return juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}
} // namespace

TrimKnob::TrimKnob (PhosphorTheme* themeToUse, juce::RangedAudioParameter* trim)
    : ParameterWidget (themeToUse, trim)
{
    attachToParameter ([this] (float value) {
        // Tested on each call, so onValueChanged may be set after construction or left empty.
        if (onValueChanged)
            onValueChanged (value);
    });
}

// The parameter's value in dB, snapped to a legal step of its range; 0 without a parameter.
float TrimKnob::getPlainValue() const
{
    if (parameter == nullptr)
        return 0.0f;

    const auto& range = parameter->getNormalisableRange();
    return range.snapToLegalValue (range.convertFrom0to1 (getFiniteNormalisedValue()));
}

// Runs backwards: 0 dB points to 150 degrees, half the maximum to 0 (straight up) and the maximum
// to -150.
float TrimKnob::pointerAngle (float trimDb) noexcept
{
    return 150.0f - trimDb / maximumTrimDb * 300.0f;
}

//==============================================================================
void TrimKnob::paint (juce::Graphics& g)
{
    const juce::Point<float> centre { (float) getWidth() * 0.5f, (float) getHeight() * 0.5f };
    const float v = getPlainValue();
    const float angle = pointerAngle (v);

    g.setColour (juce::Colour (0xff403000));
    g.drawEllipse (centre.x - 25.0f, centre.y - 25.0f, 50.0f, 50.0f, 0.8f);

    g.setColour (theme->colourForLevel (0.3f).withAlpha ((juce::uint8) 140));
    g.strokePath (arcPath (centre, trackRadius, -150.0f, 150.0f), roundStroke (2.5f));

    const auto valueColour = theme->colourForLevel (0.55f);
    // The lit arc grows from the 0 dB end back to the pointer, and is left out while it would span
    // less than half a degree.
    if (angle <= 149.5f)
    {
        g.setColour (valueColour);
        g.strokePath (arcPath (centre, trackRadius, angle, 150.0f), roundStroke (2.5f));
    }

    juce::Path pointer;
    pointer.startNewSubPath (centre);
    pointer.lineTo (pointAt (centre, angle, 18.0f));
    // Path bounds ignore the stroke width, and a vertical pointer has bounds of zero width, so
    // they are expanded to hold the line.
    drawGlow (g, pointer.getBounds().expanded (2.2f), 1,
              [pointer, valueColour] (juce::Graphics& graphics) {
                  graphics.setColour (valueColour);
                  graphics.strokePath (pointer, roundStroke (2.2f));
              });

    drawGlowDot (g, centre, 3.0f, valueColour, 1);

    // Lights a dot at the far end of the track once the trim is within 0.05 dB of 30.
    if (v >= 29.95f)
        drawGlowDot (g, pointAt (centre, -150.0f, trackRadius), 2.6f, theme->colourForLevel (0.95f), 1);
}

//==============================================================================
void TrimKnob::mouseEnter (const juce::MouseEvent&)
{
    if (onHoverText)
        onHoverText ("TRIM -- attenuate output after the clipper  moves with Shift drag on DRIVE");
}

void TrimKnob::mouseExit (const juce::MouseEvent&)
{
    if (onHoverText)
        onHoverText ({});
}

void TrimKnob::mouseDown (const juce::MouseEvent& event)
{
    startDrag (event.getPosition(), getPlainValue());
}

void TrimKnob::mouseDrag (const juce::MouseEvent& event)
{
    const bool fine = event.mods.isShiftDown() || event.mods.isRightButtonDown();
    const float factor = fine ? 0.1f : 1.0f;
    const auto p = event.getPosition();
    const auto start = getDragStartPosition();
    // Right and up both count as positive and lower the trim. From 10 dB, 10 px up gives 10 - 10 *
    // 0.3 = 7 dB, or 9.7 dB in fine mode. Measuring from the press rather than the last event
    // keeps rounding from adding up.
    const float moved = (float) ((p.x - start.x) + (start.y - p.y));
    const float t = getDragStartValue() - moved * 0.3f * factor;

    setValueFromEditor (juce::jlimit (0.0f, maximumTrimDb, t));
}

void TrimKnob::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

void TrimKnob::mouseDoubleClick (const juce::MouseEvent& event)
{
    // The reset comes first because restartDrag() below takes the value read back as its new
    // start.
    setValueFromEditor (0.0f);

    // A double-click that arrives while the button is still held: the rest of
    // the press continues from 0 dB instead of undoing the reset.
    restartDrag (event.getPosition(), getPlainValue());
}

void TrimKnob::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    const float dy = wheelStep (event, wheel);
    if (dy == 0.0f)
        return;

    // Wheel up lowers the attenuation.
    const float current = getPlainValue();
    // The step is negated because the value moves against the wheel: at 10 dB, a dy of 0.2 makes
    // the target 10 - 0.9 = 9.1 dB.
    setValueFromEditor (wheelStepValue (current, juce::jlimit (0.0f, maximumTrimDb, current - dy * 4.5f), -dy));
}
