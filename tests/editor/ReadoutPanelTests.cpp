// The readout panel: value formats, alarms, hover rows, layout variants, the
// MATCH hold, typed TRIM values and what the panel looks like.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>

#include "editor/ReadoutPanel.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "editor/PluginEditorTestSupport.h"
#include "editor/WidgetTestSupport.h"
#include "support/ProcessorParameters.h"
#include "theme/ThemeTestSupport.h"

using namespace ThemeTestSupport;
using namespace WidgetTestSupport;

namespace
{
// Tests give positions in design units, and this shifts them by the panel's origin before the
// event is built. The pill shows the offset: its bounds are (146, 282) inside the panel, while the
// drawing test looks for it at (596, 362), so the origin is (450, 80).
juce::MouseEvent mouseAtDesign (juce::Component& component, int designX, int designY)
{
    return WidgetTestSupport::mouseAtDesign (component, { ReadoutPanel::originX, ReadoutPanel::originY }, designX, designY);
}

// The constructor below turns each value into three flags: stereo gives false, false, false;
// fivePointOne gives true, true, false; sevenPointOneFour gives true, true, true.
enum class Layout
{
    stereo,
    fivePointOne,
    sevenPointOneFour
};

// A processor and a panel built with the flags of one layout.
struct PanelRig
{
    explicit PanelRig (Layout layout)
        : panel (&theme, processor.valueTreeState.getParameter (trimParamId), layout != Layout::stereo,
                 layout != Layout::stereo, layout == Layout::sevenPointOneFour)
    {
        panel.setBounds (ReadoutPanel::originX, ReadoutPanel::originY, 234, 370);
        // The panel reads time from nowMs, so a test moves the clock by adding to it and never
        // sleeps. The lambda holds this, so a rig must stay at the address where it was built.
        panel.clock = [this] { return nowMs; };
    }

    juce::RangedAudioParameter& trim() { return *processor.valueTreeState.getParameter (trimParamId); }
    float trimValue() { return processor.valueTreeState.getRawParameterValue (trimParamId)->load(); }
    // Takes the attenuation as a positive number of dB. The readout shows the same amount with the
    // sign flipped, so 7.5 here appears as -7.5 in trimDb.
    void setTrim (float dB) { setParameter (trim(), dB); }

    // Paints the panel and its children into an image of 234 by 370 units times the scale, so
    // scale 2 gives 468 by 740 pixels. The image starts out filled with the theme background,
    // which is what lets inkIn count drawn pixels.
    juce::Image render (float scale)
    {
        auto image = blankImage (juce::roundToInt (234 * scale), juce::roundToInt (370 * scale), theme.backgroundColour);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        panel.paintEntireComponent (g, true);
        return image;
    }

    // The order of these members matters. The panel is built from the processor's parameter and
    // the theme's address, and its clock reads nowMs, so all three must be constructed before it
    // and destroyed after it.
    PluginProcessor processor;
    PhosphorTheme theme;
    double nowMs = 10000.0;
    ReadoutPanel panel;
};

// Readouts of a loud master in full flight.
ReadoutSnapshot liveReadouts()
{
    ReadoutSnapshot r;
    r.inputPeakDb = -3.2f;
    r.clipDepthDb = 2.4f;
    r.clipPercent = 1.3f;
    r.trimDb = -1.5f;
    r.truePeakDb = -0.412f;
    r.truePeakMaxDb = -0.204f;
    r.integratedLufs = -9.8f;
    r.loudnessRange = 5.6f;
    r.lfePeakDb = -12.3f;
    r.clipShareFront = 62.0f;
    r.clipShareSurround = 31.5f;
    r.clipShareHeight = 6.5f;
    r.setMatchValue (1.2f);
    r.loudnessValid = true;
    return r;
}

// Subtracts the origin first and scales afterwards. The lamp at design (520, 97) is panel point
// (70, 17), which is pixel (140, 34) at scale 2.
juce::Colour pixelAtDesign (const juce::Image& image, float scale, float x, float y)
{
    return image.getPixelAt (juce::roundToInt ((x - ReadoutPanel::originX) * scale),
                             juce::roundToInt ((y - ReadoutPanel::originY) * scale));
}

// The bluest pixel of a design area: level 0.95 is the only level whose
// colour has much blue in it.
int maxBlueIn (const juce::Image& image, float scale, juce::Rectangle<float> design)
{
    // The container rounds outwards, so a partly covered pixel at the edge counts. The
    // intersection keeps the loops inside the image, and an area wholly outside it gives 0.
    const auto area = design.translated ((float) -ReadoutPanel::originX, (float) -ReadoutPanel::originY)
                          .transformedBy (juce::AffineTransform::scale (scale))
                          .getSmallestIntegerContainer()
                          .getIntersection (image.getBounds());
    int best = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = juce::jmax (best, (int) image.getPixelAt (x, y).getBlue());
    return best;
}

// Counts the pixels of a design area that stand out from the background. The colour must be the
// one render filled the image with, or the empty background itself would count. The area isn't
// clipped here, so callers keep it within the panel.
int inkIn (const juce::Image& image, float scale, juce::Rectangle<float> design, juce::Colour background)
{
    const auto area = design.translated ((float) -ReadoutPanel::originX, (float) -ReadoutPanel::originY)
                          .transformedBy (juce::AffineTransform::scale (scale))
                          .getSmallestIntegerContainer();
    return countDifferent (image, area, background, 24);
}
} // namespace

// The two peak formats print dashes at -120 and below and put a plus sign on zero and above; true
// peak has three decimals, so -0.1234 becomes -0.123. formatDecibels has neither rule, which is
// why -140 is printed as a number there.
TEST (ReadoutPanelFormats, EveryRowHasItsFormat)
{
    struct Case
    {
        // A plain function pointer, so each formatter has to be callable without a panel.
        juce::String (*format) (float);
        float value;
        const char* expected;
    };
    const Case cases[] = {
        { ReadoutPanel::formatSignedPeak, -140.0f, "-- dB" },
        { ReadoutPanel::formatSignedPeak, -120.0f, "-- dB" },
        { ReadoutPanel::formatSignedPeak, -119.9f, "-119.9 dB" },
        { ReadoutPanel::formatSignedPeak, -3.24f, "-3.2 dB" },
        { ReadoutPanel::formatSignedPeak, 0.0f, "+0.0 dB" },
        { ReadoutPanel::formatSignedPeak, 1.5f, "+1.5 dB" },
        { ReadoutPanel::formatTruePeak, -140.0f, "-- dB" },
        { ReadoutPanel::formatTruePeak, -0.1234f, "-0.123 dB" },
        { ReadoutPanel::formatTruePeak, 0.0f, "+0.000 dB" },
        { ReadoutPanel::formatTruePeak, 0.5f, "+0.500 dB" },
        { ReadoutPanel::formatDecibels, 0.0f, "0.0 dB" },
        { ReadoutPanel::formatDecibels, 3.01f, "3.0 dB" },
        { ReadoutPanel::formatDecibels, -140.0f, "-140.0 dB" },
        { ReadoutPanel::formatDecibels, -4.5f, "-4.5 dB" },
        { ReadoutPanel::formatPercent, 1.3f, "1.3 %" },
        { ReadoutPanel::formatRange, 5.6f, "5.6 LU" },
        { ReadoutPanel::formatLoudness, -100.0f, "-100.0" },
        { ReadoutPanel::formatLoudness, -7.9f, "-7.9" },
        { ReadoutPanel::formatMatchValue, 0.0f, "+0.0" },
        { ReadoutPanel::formatMatchValue, 1.2f, "+1.2" },
        { ReadoutPanel::formatMatchValue, -2.7f, "-2.7" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.format (c.value), c.expected) << c.value;
}

TEST (ReadoutPanelRecord, NotFiniteMatchValuesAreStoredAsInvalidZero)
{
    // setMatchValue writes the value and its valid flag together. Storing zero in place of NaN
    // keeps the record equal to itself, which the change check in setReadouts depends on.
    ReadoutSnapshot r;
    r.setMatchValue (std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE (r.matchValueValid);
    EXPECT_EQ (r.matchValueDb, 0.0f);
    r.setMatchValue (-1.5f);
    EXPECT_TRUE (r.matchValueValid);
    EXPECT_EQ (r.matchValueDb, -1.5f);

    // A NaN written straight into a field isn't filtered, and since NaN differs from itself the
    // whole record then differs from itself too.
    ReadoutSnapshot withNaN;
    withNaN.clipPercent = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE (withNaN, withNaN);
    EXPECT_EQ (ReadoutSnapshot {}, ReadoutSnapshot {});
}

TEST (ReadoutPanelRig, AFreshPanelShowsTheFloorsAndNoAlarm)
{
    PanelRig rig (Layout::stereo);
    const auto& r = rig.panel.getReadouts();
    // The defaults are floor values, and how they look depends on the row's format: the peaks
    // become dashes, while the LFE peak prints its -140.0.
    EXPECT_EQ (r, ReadoutSnapshot {});
    EXPECT_EQ (ReadoutPanel::formatSignedPeak (r.inputPeakDb), "-- dB");
    EXPECT_EQ (ReadoutPanel::formatTruePeak (r.truePeakDb), "-- dB");
    EXPECT_EQ (ReadoutPanel::formatTruePeak (r.truePeakMaxDb), "-- dB");
    EXPECT_EQ (ReadoutPanel::formatDecibels (r.lfePeakDb), "-140.0 dB");
    EXPECT_EQ (ReadoutPanel::formatDecibels (r.clipDepthDb), "0.0 dB");
    EXPECT_EQ (ReadoutPanel::formatLoudness (r.integratedLufs), "-100.0");
    EXPECT_FALSE (r.matchValueValid);
    EXPECT_FALSE (rig.panel.alarmActive());
    EXPECT_EQ (rig.panel.getResetButton().getName(), "reset");
}

// The limits are exclusive: exactly 3 dB, 0 dBFS and -8 LUFS raise nothing, and the next step up
// does. The valid flag gates all three alarms, including clip depth and TP MAX, which aren't
// loudness values. No case passes more than one limit, so the expected row is unambiguous.
TEST (ReadoutPanelRig, AlarmsNeedAValidLoudnessAndAReadingPastItsLimit)
{
    struct Case
    {
        float clipDepth, truePeakMax, lufs;
        bool valid;
        int alarmRow; // 0: no alarm
    };
    const Case cases[] = {
        { 3.0f, -1.0f, -14.0f, true, 0 },
        { 3.01f, -1.0f, -14.0f, true, 4 },
        { 3.01f, -1.0f, -14.0f, false, 0 },
        { 0.0f, 0.0f, -14.0f, true, 0 }, // TP MAX exactly 0 dBFS is fine
        { 0.0f, 0.001f, -14.0f, true, 8 },
        { 0.0f, 0.5f, -14.0f, false, 0 },
        { 0.0f, -1.0f, -8.0f, true, 0 },
        { 0.0f, -1.0f, -7.9f, true, 9 },
        { 0.0f, -1.0f, -7.9f, false, 0 },
    };

    // One rig serves all cases, so the table also proves that alarms clear. The second case lights
    // row 4, and the third sends the same readings with loudness invalid and must turn it off
    // again.
    PanelRig rig (Layout::stereo);
    for (const auto& c : cases)
    {
        ReadoutSnapshot r;
        r.clipDepthDb = c.clipDepth;
        r.truePeakMaxDb = c.truePeakMax;
        r.integratedLufs = c.lufs;
        r.loudnessValid = c.valid;
        rig.panel.setReadouts (r);

        EXPECT_EQ (rig.panel.alarmActive(), c.alarmRow != 0) << c.clipDepth << " " << c.truePeakMax << " " << c.lufs;
        for (const int row : { 4, 8, 9 })
            EXPECT_EQ (rig.panel.rowAlarmActive (row), row == c.alarmRow) << "row " << row;
        // Row 2 is the lamp. Its text follows the overall alarm, whichever row caused it.
        EXPECT_EQ (rig.panel.hoverTextForRow (2).startsWith ("Alarm -- a readout has exceeded"), c.alarmRow != 0);
    }
}

TEST (ReadoutPanelRig, AlarmTextsReplaceTheRowTexts)
{
    PanelRig rig (Layout::stereo);
    // These are the normal texts, read before any record is sent. The default record raises no
    // alarm.
    EXPECT_EQ (rig.panel.hoverTextForRow (4), "CLIP DEPTH -- how far peaks go past the vorl  2-3 dB strong, ease off past 3");
    EXPECT_EQ (rig.panel.hoverTextForRow (8), "TP MAX -- highest true-peak since reset  keep at or below your ceiling");
    EXPECT_EQ (rig.panel.hoverTextForRow (9), "LUFS-I -- integrated loudness since reset  match to your delivery target");
    EXPECT_EQ (rig.panel.hoverTextForRow (2), "Alarm -- lights when any readout exceeds its threshold");

    ReadoutSnapshot r;
    // All three limits are passed at once, so each row has to pick its own alarm text without
    // hiding the others.
    r.clipDepthDb = 4.0f;
    r.truePeakMaxDb = 0.3f;
    r.integratedLufs = -6.0f;
    r.loudnessValid = true;
    // An engaged match switches row 10 from the MATCH text to the DRIFT text. This is a change of
    // mode and not an alarm.
    r.matchEngaged = true;
    rig.panel.setReadouts (r);
    EXPECT_EQ (rig.panel.hoverTextForRow (4), "CLIP DEPTH alarm -- clipping deeper than 3 dB  ease DRIVE back");
    EXPECT_EQ (rig.panel.hoverTextForRow (8), "TP MAX alarm -- true-peak above 0 dBFS  check level and downstream chain");
    EXPECT_EQ (rig.panel.hoverTextForRow (9), "LUFS-I alarm -- loudness above -8 LUFS  check your delivery target");
    EXPECT_EQ (rig.panel.hoverTextForRow (2), "Alarm -- a readout has exceeded its limits  check the readout panel");
    EXPECT_EQ (rig.panel.hoverTextForRow (10),
               "DRIFT -- how far the held match has drifted since press  re-press to re-capture");
}

TEST (ReadoutPanelRig, HoverRowsDependOnTheLayout)
{
    struct Case
    {
        int x, y;
        // The expected row number for each layout, with 0 meaning that no row is hit.
        int stereo, fivePointOne, sevenPointOneFour;
    };
    // Rows 12 and 13 exist only with surround channels. Two points that give 0 lie on the reset
    // pill, which spans design x 596 to 648: (600, 370) in stereo, where it covers y 362 to 382,
    // and (600, 420) in the other layouts, where it covers y 410 to 430.
    const Case cases[] = {
        { 520, 97, 2, 2, 2 }, // the lamp
        { 527, 97, 2, 2, 2 },
        { 528, 97, 1, 1, 1 }, // 8 units from the lamp: the header
        { 600, 88, 0, 0, 0 },
        { 600, 100, 1, 1, 1 },
        { 600, 130, 3, 3, 3 },
        { 600, 141, 0, 0, 0 },
        { 600, 150, 4, 4, 4 },
        { 600, 170, 5, 5, 5 },
        { 600, 210, 6, 6, 6 },
        { 600, 230, 7, 7, 7 },
        { 600, 260, 8, 8, 8 },
        { 600, 313, 9, 9, 9 }, // LUFS-I wins where its band overlaps DRIFT/MATCH
        { 600, 315, 10, 10, 10 },
        { 600, 330, 10, 10, 10 }, // DRIFT/MATCH wins over LRA
        { 600, 340, 11, 11, 11 },
        { 600, 370, 0, 12, 12 },
        { 600, 395, 0, 13, 13 },
        { 600, 420, 0, 0, 0 },
    };

    PanelRig stereo (Layout::stereo), surround (Layout::fivePointOne), height (Layout::sevenPointOneFour);
    for (const auto& c : cases)
    {
        // rowAt takes design coordinates as they are, so the origin isn't subtracted here as it is
        // for mouse events.
        EXPECT_EQ (stereo.panel.rowAt ({ c.x, c.y }), c.stereo) << c.x << ", " << c.y;
        EXPECT_EQ (surround.panel.rowAt ({ c.x, c.y }), c.fivePointOne) << c.x << ", " << c.y;
        EXPECT_EQ (height.panel.rowAt ({ c.x, c.y }), c.sevenPointOneFour) << c.x << ", " << c.y;
    }
}

TEST (ReadoutPanelRig, MouseMovesSendTheRowTextAndLeavingClearsIt)
{
    // A surround layout is needed because the point at y 395 hits the CLIP BAL row, which stereo
    // doesn't have.
    PanelRig rig (Layout::fivePointOne);
    juce::StringArray texts;
    rig.panel.onHoverText = [&] (const juce::String& text) { texts.add (text); };

    rig.panel.mouseMove (mouseAtDesign (rig.panel, 600, 313));
    rig.panel.mouseMove (mouseAtDesign (rig.panel, 600, 330));
    rig.panel.mouseMove (mouseAtDesign (rig.panel, 600, 395));
    // y 141 falls in the gap between rows 3 and 4 and sends an empty text. Leaving the panel sends
    // another, so repeated empty texts aren't merged and five entries are expected.
    rig.panel.mouseMove (mouseAtDesign (rig.panel, 600, 141));
    rig.panel.mouseExit (mouseAtDesign (rig.panel, 600, 141));

    const juce::StringArray expected {
        "LUFS-I -- integrated loudness since reset  match to your delivery target",
        "MATCH -- output minus input  what MATCH captures if you press now",
        "CLIP BAL -- clip spread across front, surround and height groups",
        "",
        "",
    };
    EXPECT_EQ (texts, expected);
}

TEST (ReadoutPanelRig, ChildrenAreLaidOutForTheLayout)
{
    PanelRig stereo (Layout::stereo), surround (Layout::fivePointOne);
    EXPECT_FALSE (stereo.panel.showsLayoutSection());
    EXPECT_TRUE (surround.panel.showsLayoutSection());
    // Bounds are relative to the panel. With the layout section shown, the pill moves down 48
    // units, from 282 to 330.
    EXPECT_EQ (stereo.panel.getResetButton().getBounds(), juce::Rectangle<int> (146, 282, 52, 20));
    EXPECT_EQ (surround.panel.getResetButton().getBounds(), juce::Rectangle<int> (146, 330, 52, 20));
    // The negative x is intended by the layout: the 56 unit wide knob runs from -4 to 52 and so
    // reaches past the panel's left edge.
    EXPECT_EQ (stereo.panel.getTrimKnob().getBounds(), juce::Rectangle<int> (-4, 113, 56, 56));
    EXPECT_EQ (stereo.panel.getValueLabel().getBounds(), juce::Rectangle<int> (125, 124, 52, 15));
}

TEST (ReadoutPanelRig, KnobAndPillReportThroughThePanel)
{
    PanelRig rig (Layout::stereo);
    int resets = 0;
    juce::StringArray texts;
    rig.panel.onResetRequested = [&] { ++resets; };
    rig.panel.onHoverText = [&] (const juce::String& text) { texts.add (text); };

    // The mouse handlers are public in juce::Component, so calling them through the base works
    // whatever access the button type gives them.
    auto& pill = static_cast<juce::Component&> (rig.panel.getResetButton());
    pill.mouseEnter (mouseAtDesign (pill, 0, 0));
    pill.mouseDown (mouseAtDesign (pill, 0, 0));
    pill.mouseUp (mouseAtDesign (pill, 0, 0));
    rig.panel.getTrimKnob().mouseEnter (mouseAtDesign (rig.panel.getTrimKnob(), 0, 0));

    EXPECT_EQ (resets, 1);
    // Two texts are expected, one for each mouseEnter. The click on the pill in between must add
    // none.
    ASSERT_EQ (texts.size(), 2);
    EXPECT_EQ (texts[0], "reset -- clears all accumulating readouts at once");
    EXPECT_TRUE (texts[1].startsWith ("TRIM -- attenuate output"));

    // There is no setReadouts call after this, so the new trim has to reach the record from the
    // parameter itself.
    rig.setTrim (7.5f);
    EXPECT_FLOAT_EQ (rig.panel.getReadouts().trimDb, -7.5f);
}

TEST (ReadoutPanelRig, RecordsRepaintOnChangeAndThroughoutTheHold)
{
    PanelRig rig (Layout::stereo);
    auto r = liveReadouts();
    // The return value tells whether the panel repaints. Sending the same record again gives
    // false, so an idle meter costs no drawing.
    EXPECT_TRUE (rig.panel.setReadouts (r));
    EXPECT_FALSE (rig.panel.setReadouts (r));
    r.clipPercent = 1.4f;
    EXPECT_TRUE (rig.panel.setReadouts (r));

    // A record with NaN differs from itself, so sending it twice repaints twice. Going back to the
    // finite record is a change as well.
    auto withNaN = r;
    withNaN.truePeakDb = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE (rig.panel.setReadouts (withNaN));
    EXPECT_TRUE (rig.panel.setReadouts (withNaN));
    EXPECT_TRUE (rig.panel.setReadouts (r));

    // The hold lasts 2000 ms from here. At 1000 and 1999 ms an unchanged record still repaints,
    // because the flicker has to move; at exactly 2000 ms the hold is over.
    rig.panel.startHold();
    EXPECT_TRUE (rig.panel.isHoldRunning());
    rig.nowMs += 1000.0;
    EXPECT_TRUE (rig.panel.setReadouts (r));
    rig.nowMs += 999.0;
    EXPECT_TRUE (rig.panel.setReadouts (r));
    rig.nowMs += 1.0;
    EXPECT_FALSE (rig.panel.isHoldRunning());
    EXPECT_TRUE (rig.panel.setReadouts (r)); // once more, out of the flicker colour
    EXPECT_FALSE (rig.panel.setReadouts (r));
}

TEST (ReadoutPanelRig, TypedTrimValuesBecomeTheAttenuation)
{
    struct Case
    {
        const char* typed;
        float expected;
    };
    // The sign of the typed value is ignored and its size is capped at 30, so both 45 and -45 give
    // 30. Text without a usable number gives 0, as do inf and nan, whereas 1e40 is written in
    // digits and lands on the cap although it is too large for a float.
    const Case cases[] = {
        { "-4.5", 4.5f },
        { "4.5", 4.5f },
        { "6", 6.0f },
        { "-6 dB", 6.0f },
        { "45", 30.0f },
        { "-45", 30.0f },
        { "0", 0.0f },
        { "abc", 0.0f },
        { "inf", 0.0f },
        { "nan", 0.0f },
        { "1e40", 30.0f },
    };

    PanelRig rig (Layout::stereo);
    // Declared after the rig, as is the gesture log, so both are gone before the panel and
    // processor they refer to.
    const EditorTestSupport::ShownOnDesktop shown (rig.panel);
    GestureLog gestures (rig.processor, rig.trim().getParameterIndex());
    auto& label = rig.panel.getValueLabel();

    for (const auto& c : cases)
    {
        // No case expects 10, so an entry that changes nothing can't pass. The log is cleared
        // afterwards so that it holds just what the typing causes.
        rig.setTrim (10.0f);
        gestures.events.clear();

        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), "-10.0"); // the TRIM readout, all selected
        EXPECT_EQ (editor->getHighlightedRegion(), juce::Range<int> (0, 5));

        // The false suppresses the change notification, leaving the Return key to commit the
        // value.
        editor->setText (c.typed, false);
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        // TextEditor posts Return and Escape as messages, so the queue has to run before the
        // result can be checked. The label drops its editor when editing ends; don't use the
        // pointer after this line.
        deliverPendingMessages();

        EXPECT_NEAR (rig.trimValue(), c.expected, 1.0e-4f) << c.typed;
        // One begin and one end per entry, so a host sees a typed value as a single gesture.
        EXPECT_EQ (gestures.events.joinIntoString (" "), "begin end") << c.typed;
        // The label is empty outside editing. Its text is filled from the readout when the editor
        // opens, which is why the next round finds -10.0 again.
        EXPECT_EQ (label.getText(), "") << c.typed;
        EXPECT_FALSE (label.isBeingEdited());
    }
}

TEST (ReadoutPanelRig, EscapeAppliesNothing)
{
    PanelRig rig (Layout::stereo);
    const EditorTestSupport::ShownOnDesktop shown (rig.panel);
    rig.setTrim (3.0f);
    auto& label = rig.panel.getValueLabel();
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ("12", false);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    deliverPendingMessages();
    // The typed 12 is discarded and the earlier 3 dB stays.
    EXPECT_FLOAT_EQ (rig.trimValue(), 3.0f);
    EXPECT_EQ (label.getText(), "");
}

TEST (ReadoutPanelDrawing, StereoAndHeightLayoutsWithLiveReadouts)
{
    for (const auto layout : { Layout::stereo, Layout::sevenPointOneFour })
    {
        PanelRig rig (layout);
        const auto name = juce::String (layout == Layout::stereo ? "stereo" : "7.1.4");
        const auto background = rig.theme.backgroundColour;
        rig.setTrim (1.5f);

        for (const bool alarm : { false, true })
        {
            // A fresh record on each pass keeps the raised clip depth out of the next one. 3.6 is
            // past the limit of 3 and the other readings stay below theirs, so just one value may
            // change colour.
            auto r = liveReadouts();
            if (alarm)
                r.clipDepthDb = 3.6f;
            rig.panel.setReadouts (r);

            for (const float scale : { 1.0f, 2.0f })
            {
                const auto image = rig.render (scale);
                writeArtifact (image, "editor/ReadoutPanel_" + name + (alarm ? "_alarm" : "") + "_x" + juce::String (juce::roundToInt (scale)) + ".png");
                const auto where = name + (alarm ? " alarm" : "") + " x" + juce::String (scale);

                // The lamp: lit at level 0.7 with an alarm, a level-0.3 disc without.
                const auto lamp = pixelAtDesign (image, scale, 520.0f, 97.0f);
                EXPECT_TRUE (near (lamp, rig.theme.colourForLevel (alarm ? 0.7f : 0.3f), 16)) << where << " " << lamp.toString();

                // The CLIP DEPTH value turns to level 0.95; PK IN never does.
                const int clipDepthBlue = maxBlueIn (image, scale, { 580.0f, 143.0f, 66.0f, 16.0f });
                EXPECT_EQ (clipDepthBlue > 150, alarm) << where << " blue " << clipDepthBlue;
                // PK IN is the control: it shares the columns of CLIP DEPTH one row up, so an
                // alarm colour spilling onto other rows would fail here.
                EXPECT_LT (maxBlueIn (image, scale, { 580.0f, 122.0f, 66.0f, 16.0f }), 120) << where;

                // Layout section: the LFE dot and the clip shares only with surround channels.
                const auto lfeDot = pixelAtDesign (image, scale, 534.0f, 373.0f);
                const bool multichannel = layout != Layout::stereo;
                EXPECT_EQ (near (lfeDot, rig.theme.colourForLevel (0.95f), 24), multichannel) << where;
                // The first area covers the row of clip shares, the second its right end, so a row
                // that stops short fails. Both start below y 382, where the stereo pill ends, so
                // the pill can't count as ink.
                EXPECT_EQ (inkIn (image, scale, { 455.0f, 385.0f, 200.0f, 18.0f }, background) > 0, multichannel) << where;
                EXPECT_EQ (inkIn (image, scale, { 616.0f, 386.0f, 28.0f, 15.0f }, background) > 0, multichannel) << where;

                // The pill sits lower when the layout section is shown.
                const float pillY = multichannel ? 330.0f + 80.0f : 282.0f + 80.0f;
                EXPECT_GT (inkIn (image, scale, { 596.0f, pillY, 52.0f, 20.0f }, background), 0) << where;
            }
        }
    }
}

TEST (ReadoutPanelDrawing, TheHoldFlickersTheMatchRow)
{
    PanelRig rig (Layout::stereo);
    auto r = liveReadouts();
    rig.panel.setReadouts (r);
    const juce::Rectangle<float> matchValue { 610.0f, 312.0f, 36.0f, 16.0f };

    // Taken before the hold starts, as the reference for the normal colour. The record carries a
    // valid match value, so there is text to compare.
    const auto steady = rig.render (1.0f);
    rig.panel.startHold();
    // The flicker has a period of 500 ms: its peak is a quarter in, at 125 ms, and its trough
    // three quarters in, at 375 ms. Both fall well inside the 2000 ms hold. No record is sent
    // between the renders, so painting itself must read the clock.
    rig.nowMs += 125.0; // sin at its peak: full alpha of level 0.85
    const auto bright = rig.render (1.0f);
    rig.nowMs += 250.0; // sin at its trough: alpha 0.4
    const auto dim = rig.render (1.0f);
    writeArtifact (bright, "editor/ReadoutPanel_hold_bright.png");

    EXPECT_GT (maxBlueIn (bright, 1.0f, matchValue), maxBlueIn (steady, 1.0f, matchValue));
    EXPECT_LT (maxBlueIn (dim, 1.0f, matchValue), maxBlueIn (bright, 1.0f, matchValue));
}
