// The DRIVE dial: drag, Shift-drag and wheel arithmetic, hover zones,
// readout tolerances and what the arcs look like (its gesture pairing is in
// ParameterWidgetTests, beside TRIM's).

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/DriveDial.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "editor/WidgetTestSupport.h"
#include "theme/ThemeTestSupport.h"

using namespace ThemeTestSupport;
using namespace WidgetTestSupport;

namespace
{
const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };
const juce::ModifierKeys shiftLeft { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier };
const juce::ModifierKeys shiftRight { juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::shiftModifier };
const juce::ModifierKeys ctrlLeft { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier };

// Wires a dial to the drive parameter of a real processor. Tests send it mouse events and read the
// result back in dB, or draw it into an image and probe single pixels.
class DriveDialTest : public ::testing::Test
{
protected:
    // The size matters to render() as well, whose image is 434 x 300 times the scale.
    DriveDialTest() { dial.setBounds (DriveDial::originX, DriveDial::originY, 434, 300); }

    // Local position of a design point.
    static juce::Point<int> local (int designX, int designY)
    {
        return { designX - DriveDial::originX, designY - DriveDial::originY };
    }

    // Gives the dB value the parameter settles on for a normalised position: clamped to 0..1,
    // converted through the skewed range, then snapped to a legal step. Expected values go through
    // the same snapping as the dial's, which is why the tests can compare them so closely.
    float dbFor (float normalised) const
    {
        const auto& range = drive->getNormalisableRange();
        return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
    }

    // Moves the parameter directly, without a begin or end of gesture, so setting up a test leaves
    // no gesture behind.
    void setNormalised (float normalised) { drive->setValueNotifyingHost (normalised); }

    // Presses at startY, moves through the given heights and releases. The x position stays at
    // 200, so the movement is purely vertical. Smaller y values are further up.
    void drag (juce::ModifierKeys mods, int startY, std::initializer_list<int> ys)
    {
        dial.mouseDown (mouseAt (dial, { 200, startY }, mods));
        for (int y : ys)
            dial.mouseDrag (mouseAt (dial, { 200, y }, mods));
        // The release repeats the last height, or the starting one if there were no moves, so it
        // adds no distance of its own.
        dial.mouseUp (mouseAt (dial, { 200, ys.size() > 0 ? *(ys.end() - 1) : startY }, mods));
    }

    juce::Image render (float scale)
    {
        auto image = blankImage (juce::roundToInt (434 * scale), juce::roundToInt (300 * scale), theme.backgroundColour);
        juce::Graphics g (image);
        // The dial paints in its own unscaled coordinates, and the transform enlarges them to fill
        // the image.
        g.addTransform (juce::AffineTransform::scale (scale));
        dial.paint (g);
        return image;
    }

    // The pixel at a design point of the dial drawn at `scale`.
    static juce::Colour pixelAt (const juce::Image& image, float scale, juce::Point<float> design)
    {
        // Takes off the dial's origin first and scales afterwards. A point 10 units right of
        // originX lies in column 10 at scale 1 and in column 20 at scale 2.
        return image.getPixelAt (juce::roundToInt ((design.x - DriveDial::originX) * scale),
                                 juce::roundToInt ((design.y - DriveDial::originY) * scale));
    }

    // The order of these members matters, as they are built from top to bottom: drive is looked up
    // in the processor, the dial takes the theme and drive, and the gesture log needs the
    // processor and drive's index. They are destroyed in reverse, so the dial goes before the
    // parameter and theme it points to.
    PluginProcessor processor;
    PhosphorTheme theme;
    juce::RangedAudioParameter* drive = processor.valueTreeState.getParameter (driveParamId);
    DriveDial dial { &theme, drive };
    GestureLog gestures { processor, drive->getParameterIndex() };
};
} // namespace

TEST_F (DriveDialTest, VerticalDragMovesTheNormalisedValueByHalfAPercentPerPixel)
{
    struct Case
    {
        float startNormalised;
        // Negative values drag downwards.
        int pixelsUp;
        juce::ModifierKeys mods;
        float expectedNormalised;
    };
    const Case cases[] = {
        { 0.0f, 200, left, 1.0f }, // 200 px reach the top of the range
        { 0.0f, 100, left, 0.5f },
        { 0.0f, 200, ctrlLeft, 0.1f }, // Ctrl: ten times finer
        { 0.0f, 2000, ctrlLeft, 1.0f },
        { 0.0f, 2000, right, 1.0f }, // the right button is fine as well
        { 0.0f, 200, right, 0.1f },
        { 0.5f, -150, left, 0.0f }, // downwards, clamped at the bottom
        { 0.9f, 100, left, 1.0f }, // clamped at the top
    };

    for (const auto& c : cases)
    {
        setNormalised (c.startNormalised);
        // The distance is split into two moves to show that it is not counted twice. For 100 px up
        // the moves end 50 and 100 px from the press, which must give 100 x 0.005 = 0.5. Adding
        // both offsets would give 0.75. Long drags end far outside the dial, at y = -50 for 200
        // px, and still count in full.
        drag (c.mods, 150, { 150 - c.pixelsUp / 2, 150 - c.pixelsUp });
        EXPECT_FLOAT_EQ (dial.getDriveDb(), dbFor (c.expectedNormalised))
            << "start " << c.startNormalised << ", " << c.pixelsUp << " px up";
    }
}

TEST_F (DriveDialTest, ShiftDragWithTheLeftButtonReportsStartDeltasAndEnd)
{
    juce::StringArray calls;
    dial.onShiftDragStart = [&] { calls.add ("start"); };
    dial.onShiftDragDelta = [&] (float delta) { calls.add ("delta " + juce::String (delta, 1)); };
    dial.onShiftDragEnd = [&] { calls.add ("end"); };

    setNormalised (0.5f);
    // Read back instead of computed, because the parameter snaps the 0.5 set above to a step of
    // 0.1 dB.
    const float startDb = dial.getDriveDb();
    dial.mouseDown (mouseAt (dial, { 200, 150 }, shiftLeft));
    dial.mouseDrag (mouseAt (dial, { 200, 130 }, shiftLeft));
    const float firstDelta = dial.getDriveDb() - startDb;
    dial.mouseDrag (mouseAt (dial, { 200, 110 }, shiftLeft));
    // Measured from the press again, not from the previous move. The two moves put the dial 20 and
    // 40 px up, so at 0.5 % per pixel it stands near 0.6 and then 0.7 of the range.
    const float secondDelta = dial.getDriveDb() - startDb;
    dial.mouseUp (mouseAt (dial, { 200, 110 }, shiftLeft));

    EXPECT_EQ (calls.joinIntoString (", "),
               "start, delta " + juce::String (firstDelta, 1) + ", delta " + juce::String (secondDelta, 1) + ", end");
    // The text comparison would also pass if both deltas read the same, so these two checks make
    // sure the dial really moved, and moved further the second time.
    EXPECT_GT (secondDelta, firstDelta);
    EXPECT_GT (firstDelta, 0.0f);
}

TEST_F (DriveDialTest, ShiftDragWithTheRightButtonIsFineAndDoesNotHoldLevel)
{
    int callbacks = 0;
    dial.onShiftDragStart = [&] { ++callbacks; };
    dial.onShiftDragDelta = [&] (float) { ++callbacks; };
    dial.onShiftDragEnd = [&] { ++callbacks; };

    setNormalised (0.0f);
    // 100 px up with the right button is ten times finer than with the left: 100 x 0.0005 = 0.05.
    // Shift changes nothing here, and none of the three callbacks may run.
    drag (shiftRight, 150, { 50 });

    EXPECT_EQ (callbacks, 0);
    EXPECT_FLOAT_EQ (dial.getDriveDb(), dbFor (0.05f));
}

TEST_F (DriveDialTest, WheelStepsAreFourPercentOfTheRangeAndIgnoredWhileAButtonIsHeld)
{
    // The parameter snaps to 0.1 dB, so steps start from its actual position.
    setNormalised (0.5f);
    float start = drive->getValue();
    dial.mouseWheelMove (mouseAt (dial, { 200, 150 }), wheelOf (0.25f));
    // A wheel delta of 1 moves the dial by 0.04 of the normalised range, so 0.25 moves it by 0.01.
    EXPECT_FLOAT_EQ (dial.getDriveDb(), dbFor (start + 0.01f));

    setNormalised (0.5f);
    start = drive->getValue();
    dial.mouseWheelMove (mouseAt (dial, { 200, 150 }), wheelOf (1.0f, true)); // reversed wheel
    EXPECT_FLOAT_EQ (dial.getDriveDb(), dbFor (start - 0.04f));

    setNormalised (0.99f);
    dial.mouseWheelMove (mouseAt (dial, { 200, 150 }), wheelOf (1.0f));
    // 0.99 + 0.04 would pass the end of the range, so the dial stops at its top of 18 dB.
    EXPECT_FLOAT_EQ (dial.getDriveDb(), 18.0f);

    // Emptied here so that the check at the end sees nothing but the two moves that must be
    // ignored: one with no wheel delta, and one with a button held, which would otherwise disturb
    // a drag.
    gestures.events.clear();
    setNormalised (0.5f);
    const float before = dial.getDriveDb();
    dial.mouseWheelMove (mouseAt (dial, { 200, 150 }), wheelOf (0.0f));
    dial.mouseWheelMove (mouseAt (dial, { 200, 150 }, left), wheelOf (1.0f));
    EXPECT_FLOAT_EQ (dial.getDriveDb(), before);
    EXPECT_TRUE (gestures.events.isEmpty());
}

TEST_F (DriveDialTest, EveryWheelStepMovesDriveWhereTheSkewMakesItSmallerThanTheSnap)
{
    // One notch of a wheel as X11 reports it, and a trackpad's fine step.
    for (const float notch : { 50.0f / 256.0f, 0.01f })
    {
        // At the bottom of the range the plain formula is too small to get anywhere. A notch of
        // 0.01 moves the position by 0.0004, which snapping would round back to 0 dB, so the dial
        // has to advance by at least one snap interval.
        setNormalised (0.0f);
        float before = dial.getDriveDb();
        for (int step = 0; step < 20; ++step)
        {
            dial.mouseWheelMove (mouseAt (dial, { 200, 150 }), wheelOf (notch));
            ASSERT_GT (dial.getDriveDb(), before) << "notch " << notch << ", step " << step << " up from 0 dB";
            if (step == 0)
            {
                EXPECT_FLOAT_EQ (dial.getDriveDb(), 0.1f); // one snap interval
            }
            before = dial.getDriveDb();
        }

        // All the way down from the top, one lower value per step.
        setNormalised (1.0f);
        before = dial.getDriveDb();
        int steps = 0;
        // With 18 dB in steps of at least 0.1 dB, 180 turns are enough. The limit of 2000 merely
        // keeps the loop finite.
        while (before > 0.0f && steps < 2000)
        {
            dial.mouseWheelMove (mouseAt (dial, { 200, 150 }), wheelOf (-notch));
            ASSERT_LT (dial.getDriveDb(), before) << "notch " << notch << ", step " << steps << " down from 18 dB";
            before = dial.getDriveDb();
            ++steps;
        }
        EXPECT_FLOAT_EQ (before, 0.0f) << "notch " << notch;

        // At the bottom a further step down stays there.
        dial.mouseWheelMove (mouseAt (dial, { 200, 150 }), wheelOf (-notch));
        EXPECT_FLOAT_EQ (dial.getDriveDb(), 0.0f);
    }
}

TEST_F (DriveDialTest, AWheelStepInTheMiddleOfTheRangeKeepsItsFourPercentFormula)
{
    for (const float dy : { 50.0f / 256.0f, -50.0f / 256.0f, 0.5f, -1.0f })
        for (const float startNormalised : { 0.4f, 0.5f, 0.7f })
        {
            setNormalised (startNormalised);
            const float start = drive->getValue();
            dial.mouseWheelMove (mouseAt (dial, { 200, 150 }), wheelOf (dy));
            // Here the smallest step, 50 / 256 x 0.04 = 0.0078, is large enough to survive
            // snapping, so the minimum of one interval must not alter it. A delta of -1 from 0.4
            // leads to 0.36.
            EXPECT_FLOAT_EQ (dial.getDriveDb(), dbFor (start + dy * 0.04f)) << "from " << startNormalised << " by " << dy;
        }
}

TEST_F (DriveDialTest, DoubleClickResetsDriveToZero)
{
    setNormalised (0.7f);
    dial.mouseDoubleClick (mouseAt (dial, { 200, 150 }, left, 2));
    EXPECT_FLOAT_EQ (dial.getDriveDb(), 0.0f);
    // The readout has one decimal and a plus sign, even at zero.
    EXPECT_EQ (DriveDial::formatDrive (dial.getDriveDb()), "+0.0");
    EXPECT_EQ (DriveDial::formatDrive (2.5f), "+2.5");
    EXPECT_EQ (DriveDial::formatDrive (18.0f), "+18.0");
}

TEST_F (DriveDialTest, HoverZonesFollowDistanceAndAngleFromTheCentre)
{
    struct Case
    {
        // Design coordinates, with the dial's centre at (236, 250). Angles run clockwise from the
        // top, so (324, 338), which is 88 right and 88 down, lies at 135 degrees.
        int x, y;
        juce::String text;
    };
    const juce::String driveIdle = "DRIVE -- no drive added  a hot program is still clipped at its peaks";
    const juce::String ringDark = "Clip ring -- dark until the signal crosses the vorl, then shows the depth";
    const juce::String arc = "Signal arc -- peak level approaching the vorl  0 dBFS is the vorl itself";
    const juce::String zeroMark = "0 dBFS -- the vorl  anything above this line is shaped by the clipper";

    setNormalised (0.0f);
    // The points sit on or just beside the zone borders. Distance 70 still belongs to the knob,
    // while 76 and 92 belong to neither knob nor ring. Around 135 degrees the mark reaches about 8
    // degrees to either side: 127.1 and 142.9 are inside it, 126.9 and 143.1 are back on the arc.
    const Case cases[] = {
        { 236, 250, driveIdle },
        { 236, 180, driveIdle }, // distance exactly 70
        { 236, 174, "" }, // exactly 76: between knob and ring
        { 236, 170, ringDark },
        { 236, 158, "" }, // exactly 92
        { 236, 125, arc },
        { 324, 338, zeroMark }, // angle 135
        { 347, 334, zeroMark }, // angle 127.1
        { 320, 361, zeroMark }, // angle 142.9
        { 328, 319, arc }, // angle 126.9
        { 305, 342, arc }, // angle 143.1
        { 236, 104, "" }, // distance 146: outside
    };
    for (const auto& c : cases)
        EXPECT_EQ (dial.hoverTextAt ({ c.x, c.y }), c.text) << c.x << ", " << c.y;

    // With clipping activity and some drive, the same ring and knob points give different texts
    // from those in the table.
    dial.setClipActivity (2.0f);
    setNormalised (0.5f);
    EXPECT_EQ (dial.hoverTextAt ({ 236, 170 }),
               "Clip ring -- how deep the signal is into the clipper  2-3 dB is a strong setting");
    EXPECT_EQ (dial.hoverTextAt ({ 236, 250 }),
               "DRIVE -- push peaks into the clipper, aim 2-3 dB  Shift drag holds level");
}

TEST_F (DriveDialTest, MouseMovesSendTheirZoneTextEveryTimeAndLeavingClearsIt)
{
    juce::StringArray texts;
    // Mouse events carry local positions, unlike hoverTextAt() above, which takes design points,
    // hence the conversion.
    dial.mouseMove (mouseAt (dial, local (236, 250))); // no callback yet: nothing happens
    dial.onHoverText = [&] (const juce::String& text) { texts.add (text); };

    setNormalised (0.0f);
    dial.mouseMove (mouseAt (dial, local (236, 250)));
    dial.mouseMove (mouseAt (dial, local (236, 251)));
    dial.mouseMove (mouseAt (dial, local (20, 20)));
    dial.mouseExit (mouseAt (dial, local (20, 20)));

    // Two moves within the knob, one outside all zones and the exit make four calls. The repeated
    // text is sent again, and both leaving the zones and leaving the dial send an empty one.
    ASSERT_EQ (texts.size(), 4);
    EXPECT_EQ (texts[0], texts[1]);
    EXPECT_TRUE (texts[0].startsWith ("DRIVE"));
    EXPECT_EQ (texts[2], "");
    EXPECT_EQ (texts[3], "");
}

TEST_F (DriveDialTest, ReadoutsRepaintOnlyWhenTheyMoveByTheirTolerance)
{
    EXPECT_TRUE (dial.setSignalLevel (-20.0f));
    EXPECT_FALSE (dial.setSignalLevel (-19.99f));
    EXPECT_FLOAT_EQ (dial.getSignalLevel(), -20.0f);
    // The change is measured from the last accepted level. The rejected -19.99 left -20 in place,
    // so -19.98 is 0.02 away and passes. A slow drift therefore shows up in the end instead of
    // being swallowed in small steps.
    EXPECT_TRUE (dial.setSignalLevel (-19.98f));
    // Comparisons with NaN are false, so a plain difference test would get stuck here. The change
    // to NaN and the change back to a number both have to be accepted.
    EXPECT_TRUE (dial.setSignalLevel (std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE (dial.setSignalLevel (-10.0f));

    EXPECT_FALSE (dial.setClipActivity (0.005f));
    EXPECT_TRUE (dial.setClipActivity (0.01f));
    // Only 0.005 away from the accepted 0.01, so there is nothing to redraw.
    EXPECT_FALSE (dial.setClipActivity (0.015f));
}

TEST (DriveDialGeometry, SignalArcAndClipRingEndAngles)
{
    EXPECT_FALSE (DriveDial::signalArcEndAngle (-40.0f).has_value());
    EXPECT_FALSE (DriveDial::signalArcEndAngle (-30.0f).has_value());
    EXPECT_FALSE (DriveDial::signalArcEndAngle (-29.98f).has_value());
    EXPECT_FALSE (DriveDial::signalArcEndAngle (std::numeric_limits<float>::quiet_NaN()).has_value());
    EXPECT_TRUE (DriveDial::signalArcEndAngle (-29.9f).has_value());

    // The arc spans 285 degrees for 30 dB, from -150 to 135, or 9.5 degrees per dB. At -15 dB that
    // gives -150 + 15 x 9.5 = -7.5, the middle of the arc, where 20 of the 40 segments are lit.
    // Levels above 0 dB stay at the end.
    EXPECT_FLOAT_EQ (*DriveDial::signalArcEndAngle (-15.0f), -7.5f);
    EXPECT_EQ (DriveDial::signalArcSegmentsTo (-7.5f), 20);
    EXPECT_FLOAT_EQ (*DriveDial::signalArcEndAngle (0.0f), 135.0f);
    EXPECT_FLOAT_EQ (*DriveDial::signalArcEndAngle (6.0f), 135.0f);
    EXPECT_EQ (DriveDial::signalArcSegmentsTo (135.0f), 40);

    EXPECT_FALSE (DriveDial::clipRingEndAngle (0.001f).has_value());
    EXPECT_FALSE (DriveDial::clipRingEndAngle (0.0f).has_value());
    // The ring is symmetrical: 3 dB ends at the top, 6 dB at 135 degrees, and deeper clipping goes
    // no further.
    EXPECT_FLOAT_EQ (*DriveDial::clipRingEndAngle (3.0f), 0.0f);
    EXPECT_FLOAT_EQ (*DriveDial::clipRingEndAngle (6.0f), 135.0f);
    EXPECT_FLOAT_EQ (*DriveDial::clipRingEndAngle (20.0f), 135.0f);
}

TEST (DriveDialGeometry, ArcColourTable)
{
    EXPECT_EQ (DriveDial::signalArcColour (0.0f).getARGB(), 0xff806600u);
    EXPECT_EQ (DriveDial::signalArcColour (0.33f).getARGB(), 0xff806600u);
    EXPECT_EQ (DriveDial::signalArcColour (0.67f).getARGB(), 0xffffd700u);
    EXPECT_EQ (DriveDial::signalArcColour (0.95f).getARGB(), 0xffffe99bu);
    EXPECT_EQ (DriveDial::signalArcColour (2.0f).getARGB(), 0xffffe99bu);
    // 0.5 is midway between the table's entries at 0.33 and 0.67. A red value strictly between
    // theirs shows that the colours are blended and do not jump.
    const auto halfway = DriveDial::signalArcColour (0.5f);
    EXPECT_GT (halfway.getRed(), 0x80);
    EXPECT_LT (halfway.getRed(), 0xff);
}

TEST_F (DriveDialTest, PaintedArcsLieWhereTheLevelsPutThem)
{
    setNormalised (0.3f);
    dial.setSignalLevel (-15.0f); // arc up to -7.5 degrees
    dial.setClipActivity (3.0f); // ring up to 0 degrees

    for (const float scale : { 1.0f, 2.0f })
    {
        const auto image = render (scale);
        writeArtifact (image, "editor/DriveDial_-15dB_clip3dB_x" + juce::String (juce::roundToInt (scale)) + ".png");

        // The middle of segment 7 (of 20 lit ones).
        const auto litArc = pixelAt (image, scale, DriveDial::pointAt (-96.5f, 122.0f));
        EXPECT_TRUE (near (litArc, juce::Colour (0xff806600), 3)) << "scale " << scale << ": " << litArc.toString();
        const auto darkArc = pixelAt (image, scale, DriveDial::pointAt (60.0f, 122.0f));
        EXPECT_LT (darkArc.getRed(), 0x40) << "scale " << scale;

        // Radius 84 is midway between the ring's hover borders at 76 and 92. The lit part takes
        // its colour from the theme, unlike the arc with its fixed table.
        const auto litRing = pixelAt (image, scale, DriveDial::pointAt (-90.0f, 84.0f));
        EXPECT_TRUE (near (litRing, theme.colourForLevel (0.95f), 3)) << "scale " << scale << ": " << litRing.toString();
        const auto darkRing = pixelAt (image, scale, DriveDial::pointAt (90.0f, 84.0f));
        EXPECT_LT (darkRing.getRed(), 0x40) << "scale " << scale;
    }

    dial.setSignalLevel (0.0f);
    dial.setClipActivity (0.0f);
    const auto full = render (1.0f);
    writeArtifact (full, "editor/DriveDial_0dBFS_x1.png");
    // The last segment runs from 127.875 to 135 degrees, so 131 is close to its middle, and its
    // colour is the table's top entry.
    const auto topSegment = pixelAt (full, 1.0f, DriveDial::pointAt (131.0f, 122.0f));
    EXPECT_TRUE (near (topSegment, juce::Colour (0xffffe99b), 3)) << topSegment.toString();
    // This ring point was lit at 3 dB above, so it also shows that the ring goes dark again once
    // the activity drops to zero.
    EXPECT_LT (pixelAt (full, 1.0f, DriveDial::pointAt (-90.0f, 84.0f)).getRed(), 0x40);
}
