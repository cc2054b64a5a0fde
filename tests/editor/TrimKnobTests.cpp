// The TRIM knob: drag, wheel and double-click arithmetic, gesture pairing
// with the DRIVE dial's Shift-drag (the knob's own edits are paired in
// ParameterWidgetTests, beside DRIVE's), and its arc.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/TrimKnob.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "editor/WidgetTestSupport.h"
#include "support/ProcessorParameters.h"
#include "theme/ThemeTestSupport.h"

using namespace ThemeTestSupport;
using namespace WidgetTestSupport;

namespace
{
const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };
const juce::ModifierKeys shiftLeft { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier };

// A knob on the real processor's Trim parameter, with a log of its gestures. Events go straight to
// the knob's handlers, so a drag may run far outside its 56 by 56 bounds. The members depend on
// those declared before them: trim belongs to the processor, the knob uses theme and trim, and the
// log needs trim's index. Destruction runs the other way, so the knob goes before what it points
// to.
class TrimKnobTest : public ::testing::Test
{
protected:
    TrimKnobTest() { knob.setBounds (0, 0, 56, 56); }

    void setTrim (float dB) { setParameter (*trim, dB); }

    // Presses at the centre, moves halfway, then all the way, and releases there. With two moves,
    // a knob that added the full distance from the start at each event would overshoot: for 100 px
    // it would count 50 + 100.
    void drag (juce::ModifierKeys mods, juce::Point<int> by)
    {
        const juce::Point<int> start { 28, 28 };
        knob.mouseDown (mouseAt (knob, start, mods));
        knob.mouseDrag (mouseAt (knob, start + by / 2, mods));
        knob.mouseDrag (mouseAt (knob, start + by, mods));
        knob.mouseUp (mouseAt (knob, start + by, mods));
    }

    PluginProcessor processor;
    PhosphorTheme theme;
    juce::RangedAudioParameter* trim = processor.valueTreeState.getParameter (trimParamId);
    TrimKnob knob { &theme, trim };
    GestureLog gestures { processor, trim->getParameterIndex() };
};

// The knob alone on an unsnapped 0..30 dB parameter, for drawing in-between values.
struct FreeTrimKnob
{
    // The knob is already attached, with the parameter at 0, when this body runs, so what it draws
    // depends on its following the change made here.
    explicit FreeTrimKnob (float dB)
    {
        knob.setSize (56, 56);
        setParameter (parameter, dB);
    }

    // Calls paint directly under a scaling transform, as a high-density display would need. At
    // scale 3 the 56-point knob fills 168 by 168 pixels, while the knob itself still works in its
    // own 56-point coordinates.
    juce::Image render (float scale)
    {
        auto image = blankImage (juce::roundToInt (56 * scale), juce::roundToInt (56 * scale), theme.backgroundColour);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        knob.paint (g);
        return image;
    }

    // Angles are in degrees, clockwise from twelve o'clock, hence sine for x and minus cosine for
    // y, as y grows downwards. Angle 90 with radius 22 gives (50, 28) at scale 1 and (150, 84) at
    // scale 3.
    static juce::Colour pixelAtAngle (const juce::Image& image, float scale, float angle, float radius)
    {
        const auto a = juce::degreesToRadians (angle);
        return image.getPixelAt (juce::roundToInt ((28.0f + radius * std::sin (a)) * scale),
                                 juce::roundToInt ((28.0f - radius * std::cos (a)) * scale));
    }

    PhosphorTheme theme;
    // The range has no interval, so 29.94 dB stays as it is, where a 0.1 dB snap would make it
    // 29.9.
    juce::AudioParameterFloat parameter { juce::ParameterID { "trim", 1 }, "Trim", { 0.0f, 30.0f }, 0.0f };
    TrimKnob knob { &theme, &parameter };
    // A copied knob would still point to the theme and parameter of the object it was copied from.
    FreeTrimKnob (const FreeTrimKnob&) = delete;
    FreeTrimKnob& operator= (const FreeTrimKnob&) = delete;
};
} // namespace

// The angle falls by 10 degrees per dB from 150: 150 - 10 x 15 = 0 and 150 - 10 x 30 = -150.
TEST (TrimKnobGeometry, PointerAngleRunsFromLowerRightToLowerLeft)
{
    EXPECT_FLOAT_EQ (TrimKnob::pointerAngle (0.0f), 150.0f);
    EXPECT_FLOAT_EQ (TrimKnob::pointerAngle (15.0f), 0.0f);
    EXPECT_FLOAT_EQ (TrimKnob::pointerAngle (30.0f), -150.0f);
    // 0.04 dB gives 149.6 degrees and 0.06 dB gives 149.4, one on each side of the 149.5 limit.
    EXPECT_GT (TrimKnob::pointerAngle (0.04f), 149.5f); // no value arc yet
    EXPECT_LE (TrimKnob::pointerAngle (0.06f), 149.5f);
}

TEST_F (TrimKnobTest, DiagonalDragMovesThreeTenthsOfADecibelPerPixel)
{
    struct Case
    {
        float start;
        juce::Point<int> by;
        juce::ModifierKeys mods;
        float expected;
    };
    // Pixels right and pixels up are added, and each takes off 0.3 dB, or 0.03 dB in fine mode. So
    // 100 px with Shift gives 30 - 3 = 27, 20 px with the right button gives 30 - 0.6 = 29.4, and
    // 200 px down would give 10 + 60 = 70 but stops at 30.
    const Case cases[] = {
        { 30.0f, { 50, -50 }, left, 0.0f }, // 50 up and 50 right: 100 px
        { 30.0f, { 50, -50 }, shiftLeft, 27.0f }, // Shift: ten times finer
        { 30.0f, { 500, -500 }, shiftLeft, 0.0f },
        { 30.0f, { 20, 0 }, right, 29.4f }, // the right button is fine too
        { 10.0f, { -50, -50 }, left, 10.0f }, // up-left: the two cancel out
        { 10.0f, { -10, 0 }, left, 13.0f }, // left raises the attenuation
        { 10.0f, { 0, 10 }, left, 13.0f }, // down too
        { 10.0f, { 0, 200 }, left, 30.0f }, // clamped
    };
    for (const auto& c : cases)
    {
        setTrim (c.start);
        drag (c.mods, c.by);
        // The parameter holds its value as a normalised float, so the way back to dB can leave a
        // tiny rounding error.
        EXPECT_NEAR (knob.getPlainValue(), c.expected, 1.0e-4f) << c.start << " by " << c.by.toString();
    }
}

TEST_F (TrimKnobTest, DoubleClickAndWheel)
{
    setTrim (12.0f);
    knob.mouseDoubleClick (mouseAt (knob, { 28, 28 }, left, 2));
    EXPECT_FLOAT_EQ (knob.getPlainValue(), 0.0f);

    setTrim (10.0f);
    // One wheel unit is worth 4.5 dB, and wheel up attenuates less: 10 - 4.5 = 5.5. The reversed
    // event that follows adds the 4.5 back, and -10 units would add 45 dB but end at the limit of
    // 30.
    knob.mouseWheelMove (mouseAt (knob, { 28, 28 }), wheelOf (1.0f));
    EXPECT_NEAR (knob.getPlainValue(), 5.5f, 1.0e-4f);
    knob.mouseWheelMove (mouseAt (knob, { 28, 28 }), wheelOf (1.0f, true));
    EXPECT_NEAR (knob.getPlainValue(), 10.0f, 1.0e-4f);
    knob.mouseWheelMove (mouseAt (knob, { 28, 28 }), wheelOf (-10.0f));
    EXPECT_FLOAT_EQ (knob.getPlainValue(), 30.0f);

    // From 30 dB an accepted unit would lead to 25.5, so an unchanged value shows that the wheel
    // is ignored while a button is down. A wheel event without movement must not open a gesture
    // either, since hosts may record one as an edit.
    gestures.events.clear();
    knob.mouseWheelMove (mouseAt (knob, { 28, 28 }, left), wheelOf (1.0f)); // a button is held
    knob.mouseWheelMove (mouseAt (knob, { 28, 28 }), wheelOf (0.0f));
    EXPECT_FLOAT_EQ (knob.getPlainValue(), 30.0f);
    EXPECT_TRUE (gestures.events.isEmpty());
}

TEST_F (TrimKnobTest, EveryFineWheelStepMovesTrimByAtLeastOneSnapInterval)
{
    // A trackpad's fine steps are worth less than half of Trim's 0.1 dB snap.
    struct Case
    {
        float start;
        float dy;
        float expected;
    };
    // At 4.5 dB per unit, 0.01 is worth 0.045 dB and would snap back to where it started, so the
    // knob has to go one full 0.1 dB interval in that direction. From 0.02 on the formula gets
    // there by itself: 10 - 0.09 = 9.91 snaps to 9.9.
    const Case cases[] = {
        { 0.0f, -0.01f, 0.1f }, // wheel down attenuates more
        { 30.0f, 0.01f, 29.9f },
        { 10.0f, 0.005f, 9.9f },
        { 10.0f, -0.005f, 10.1f },
        { 10.0f, 0.02f, 9.9f }, // 0.09 dB: the formula's own value, snapped
        { 10.0f, 0.2f, 9.1f }, // 0.9 dB
        { 0.0f, 0.01f, 0.0f }, // already at the end
        { 30.0f, -0.01f, 30.0f },
    };
    for (const auto& c : cases)
    {
        setTrim (c.start);
        knob.mouseWheelMove (mouseAt (knob, { 28, 28 }), wheelOf (c.dy));
        EXPECT_NEAR (knob.getPlainValue(), c.expected, 1.0e-4f) << c.start << " by " << c.dy;
    }

    // Thirty steps of one interval end near 3 dB, far from the limit at 30, so each of them has
    // room to raise the value. Repeating them catches a step that sticks at some value between,
    // where a multiple of 0.1 has no exact float.
    setTrim (0.0f);
    float before = knob.getPlainValue();
    for (int step = 0; step < 30; ++step)
    {
        knob.mouseWheelMove (mouseAt (knob, { 28, 28 }), wheelOf (-0.01f));
        ASSERT_GT (knob.getPlainValue(), before) << "step " << step;
        before = knob.getPlainValue();
    }
}

TEST_F (TrimKnobTest, EditsInsideTheDriveShiftDragGestureNeverNest)
{
    struct Case
    {
        const char* what;
        // Stored here and run in the loop below, after the start value is set and the log emptied,
        // so neither of these shows up in the sequence.
        std::function<void()> act;
        const char* expected;
    };
    // The edits of the knob alone are in ParameterWidgetTests, beside DRIVE's.
    const Case cases[] = {
        { "DRIVE Shift-drag with a wheel step and a typed value inside it",
          [&] {
              knob.beginGesture();
              // Needs the gesture opened just before. The wheel step and the typed value would
              // each open and close one of their own; inside an open gesture they may change the
              // value but send no begin or end.
              knob.setValueAsPartOfGesture (8.0f);
              knob.mouseWheelMove (mouseAt (knob, { 28, 28 }), wheelOf (0.5f));
              knob.setValueAsCompleteGesture (3.0f);
              knob.endGesture();
          },
          "begin end" },
        { "knob drag while the DRIVE Shift-drag holds the gesture",
          [&] {
              knob.beginGesture();
              drag (left, { 5, 5 });
              knob.endGesture();
          },
          "begin end" },
        { "unbalanced end", [&] { knob.endGesture(); }, "" },
    };

    for (const auto& c : cases)
    {
        setTrim (10.0f);
        gestures.events.clear();
        c.act();
        EXPECT_EQ (gestures.sequence(), c.expected) << c.what;
        EXPECT_FALSE (knob.isGestureOpen()) << c.what;
    }
}

TEST_F (TrimKnobTest, HoverTextOnEnterAndEmptyOnExit)
{
    juce::StringArray texts;
    knob.onHoverText = [&] (const juce::String& text) { texts.add (text); };
    knob.mouseEnter (mouseAt (knob, { 28, 28 }));
    knob.mouseExit (mouseAt (knob, { 28, 28 }));
    EXPECT_EQ (texts, juce::StringArray ({ "TRIM -- attenuate output after the clipper  moves with Shift drag on DRIVE", "" }));
}

TEST_F (TrimKnobTest, ValueCallbackFollowsTheParameter)
{
    // Starts outside the 0 to 30 range, so the check fails if no callback came. It has to come
    // before setTrim returns, as no message loop runs here.
    float reported = -1.0f;
    knob.onValueChanged = [&] (float value) { reported = value; };
    setTrim (6.5f);
    EXPECT_NEAR (reported, 6.5f, 1.0e-4f);
}

TEST (TrimKnobDrawing, ValueArcPointerAndEndStop)
{
    struct Case
    {
        float trim;
        bool arcAtTop; // the lit arc passes twelve o'clock (angle 0) from 15 dB up
        bool arcAtRight; // and angle +90 from 5 dB up
        bool endStop;
    };
    // The arc starts at +150 and ends at the pointer. 10 dB ends it at +50, past the right side
    // but short of the top; 20 dB ends it at -50, past both. 29.94 dB reaches -149.4, almost the
    // end, and must still show no end stop.
    const Case cases[] = {
        { 0.0f, false, false, false },
        { 10.0f, false, true, false },
        { 20.0f, true, true, false },
        { 29.94f, true, true, false },
        { 30.0f, true, true, true },
    };

    for (const auto& c : cases)
    {
        FreeTrimKnob free (c.trim);
        for (const float scale : { 1.0f, 3.0f })
        {
            const auto image = free.render (scale);
            // Two decimals keep the files for 29.94 and 30 dB apart.
            writeArtifact (image, "editor/TrimKnob_" + juce::String (c.trim, 2) + "dB_x" + juce::String (juce::roundToInt (scale)) + ".png");

            const auto lit = free.theme.colourForLevel (0.55f);
            const auto top = FreeTrimKnob::pixelAtAngle (image, scale, 0.0f, 22.0f);
            const auto rightSide = FreeTrimKnob::pixelAtAngle (image, scale, 90.0f, 22.0f);
            EXPECT_EQ (near (top, lit, 40), c.arcAtTop) << c.trim << " x" << scale << " top " << top.toString();
            EXPECT_EQ (near (rightSide, lit, 40), c.arcAtRight) << c.trim << " x" << scale << " right " << rightSide.toString();

            // The end stop is a level-0.95 dot at the left end of the arc.
            const auto leftEnd = FreeTrimKnob::pixelAtAngle (image, scale, -150.0f, 22.0f);
            EXPECT_EQ (near (leftEnd, free.theme.colourForLevel (0.95f), 24), c.endStop)
                << c.trim << " x" << scale << " end " << leftEnd.toString();

            // The pointer runs from the hub towards a(v).
            const auto pointer = FreeTrimKnob::pixelAtAngle (image, scale, TrimKnob::pointerAngle (c.trim), 12.0f);
            // Radius 12 is well inside the arc's 22, so this pixel cannot be lit by the arc
            // itself.
            EXPECT_TRUE (near (pointer, lit, 40)) << c.trim << " x" << scale << " pointer " << pointer.toString();
        }
    }
}

// A parameter whose value is no finite number is drawn as the parameter's
// default, never from NaN (whose angle overflows the framework's rectangle
// arithmetic). The value turns bad after the knob attached, as a host's
// change would reach a parameter that takes anything.
TEST (TrimKnobPainting, ValueThatIsNoNumberIsDrawnAsTheDefault)
{
    // Keeps the normalised value exactly as given, where a stock parameter's range could clamp or
    // snap it. The default of 0 stands for 0 dB here.
    struct AnyValueParameter : juce::RangedAudioParameter
    {
        AnyValueParameter() : juce::RangedAudioParameter (juce::ParameterID { "trim", 1 }, "Trim") {}
        const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }
        float getValue() const override { return value; }
        void setValue (float newValue) override { value = newValue; }
        float getDefaultValue() const override { return 0.0f; }
        juce::String getText (float v, int) const override { return juce::String (v); }
        float getValueForText (const juce::String&) const override { return 0.0f; }

        juce::NormalisableRange<float> range { 0.0f, 30.0f };
        float value = 0.0f;
    };

    PhosphorTheme theme;
    // Builds a new parameter and knob for each call, so nothing carries over from one value to the
    // next. The parameter comes first because the knob refers to it until destroyed. The returned
    // image shares its pixel data by reference count and outlives the locals.
    auto render = [&theme] (float normalised) {
        AnyValueParameter parameter;
        TrimKnob knob (&theme, &parameter);
        knob.setSize (56, 56);
        parameter.value = normalised;
        auto image = blankImage (56, 56, theme.backgroundColour);
        juce::Graphics g (image);
        knob.paint (g);
        return std::make_pair (image, knob.getPlainValue());
    };

    const auto [expected, defaultValue] = render (0.0f);
    // Stops here if the reference is wrong, because every comparison below rests on it.
    ASSERT_FLOAT_EQ (defaultValue, 0.0f);
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (bad);
        const auto [drawn, value] = render (bad);
        // Holds for the infinities too: positive infinity must give the default of 0 dB and not
        // the upper end of 30.
        EXPECT_FLOAT_EQ (value, 0.0f);
        // All 56 x 56 = 3136 pixels must match exactly. ASSERT ends the test at the first
        // difference instead of reporting thousands.
        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x = 0; x < drawn.getWidth(); ++x)
                ASSERT_EQ (drawn.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB()) << x << ", " << y;
    }
}
