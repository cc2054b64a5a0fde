/*
 * Draws the measurement column and repaints only the rows whose visible content changed.
 * setReadouts() takes a new snapshot, compares it with the last one as formatted text and marks
 * the bands to redraw; paint() then draws everything from the stored snapshot. Both work from the
 * table `valueRows`, in the design coordinates of the whole window, which are shifted by the
 * panel's origin for painting, repainting and mouse positions. TRIM runs the other way as well:
 * the knob updates the readout at once, and a typed value goes to the knob.
 */
#include "editor/ReadoutPanel.h"

#include <cmath>

#include "theme/TrackedText.h"

namespace
{
constexpr int leftAligned = juce::Justification::left;
constexpr int rightAligned = juce::Justification::right;
constexpr int centred = juce::Justification::horizontallyCentred;
// Right edge of the value column. Values end here, while the percent sign of the CLIP BAL row
// begins here.
constexpr float valueRightX = 645.0f;

const juce::String triangleUp = juce::String (juce::CharPointer_UTF8 (" \xe2\x96\xb3"));

// Zero counts as positive and shows as "+0.0"; a negative number brings its own minus sign.
juce::String withSign (float v, int decimals)
{
    return (v >= 0.0f ? "+" : "") + juce::String (v, decimals);
}

// Draws in the current colour, so the caller sets that first.
void drawDashedRule (juce::Graphics& g, float y)
{
    static constexpr float dashes[] = { 3.0f, 3.0f };
    g.drawDashedLine ({ 450.0f, y, 684.0f, y }, dashes, 2, 0.8f);
}
} // namespace

//==============================================================================
// In the order paint draws them; the LFE row only for layouts with an LFE.
const ReadoutPanel::ValueRow ReadoutPanel::valueRows[] = {
    { &ReadoutPanel::pkInGlow, "PK IN", 455.0f, 135.0f, 13.0f, false, -1.0f, 0,
      [] (const ReadoutSnapshot& r) { return formatSignedPeak (r.inputPeakDb); } },
    { &ReadoutPanel::clipDepthGlow, "CLIP DEPTH", 455.0f, 156.0f, 13.0f, false, -1.0f, 4,
      [] (const ReadoutSnapshot& r) { return formatDecibels (r.clipDepthDb); } },
    { &ReadoutPanel::clipPercentGlow, "CLIP %", 455.0f, 177.0f, 13.0f, false, -1.0f, 0,
      [] (const ReadoutSnapshot& r) { return formatPercent (r.clipPercent); } },
    { &ReadoutPanel::trimGlow, "TRIM", 504.0f, 216.0f, 13.0f, false, -1.0f, 0,
      [] (const ReadoutSnapshot& r) { return formatDecibels (r.trimDb); } },
    { &ReadoutPanel::truePeakGlow, "TP", 504.0f, 238.0f, 13.0f, false, -1.0f, 0,
      [] (const ReadoutSnapshot& r) { return formatTruePeak (r.truePeakDb); } },
    { &ReadoutPanel::truePeakMaxGlow, "TP MAX", 455.0f, 263.0f, 13.0f, false, -1.0f, 8,
      [] (const ReadoutSnapshot& r) { return formatTruePeak (r.truePeakMaxDb); } },
    { &ReadoutPanel::lufsGlow, "LUFS-I", 455.0f, 301.0f, 18.0f, true, 309.0f, 9,
      [] (const ReadoutSnapshot& r) { return formatLoudness (r.integratedLufs); } },
    { &ReadoutPanel::lraGlow, "LRA", 455.0f, 343.0f, 13.0f, false, -1.0f, 0,
      [] (const ReadoutSnapshot& r) { return formatRange (r.loudnessRange); } },
    { &ReadoutPanel::lfeGlow, "LFE PEAK", 455.0f, 377.0f, 13.0f, false, -1.0f, 0,
      [] (const ReadoutSnapshot& r) { return formatDecibels (r.lfePeakDb); } },
};

namespace
{
// Positions in `valueRows`, in the same order; a row added or moved in one must be added or moved
// in the other. These are not the row numbers used by rowAt(), rowAlarmOf() and the table's alarm
// column.
enum ValueRowIndex
{
    pkInRow,
    clipDepthRow,
    clipPercentRow,
    trimRow,
    truePeakRow,
    truePeakMaxRow,
    lufsRow,
    lraRow,
    lfeRow
};

constexpr float matchBaselineY = 326.0f;
constexpr float shareBaselineY = 399.0f;
// The lamp's position also appears as numbers in rowAt() and, less its radius of 4, as 516, 93 in
// drawHeader(). All three have to move together.
const juce::Point<float> lampCentre { 520.0f, 97.0f };
const juce::Point<float> lfeDotCentre { 534.0f, 373.0f };

// The DRIFT/MATCH row, label and value with its halo, at any value.
const juce::Rectangle<int> matchRowArea { 450, 294, 234, 53 };
} // namespace

ReadoutPanel::ReadoutPanel (PhosphorTheme* themeToUse, juce::RangedAudioParameter* trim,
                            bool lfe, bool surround, bool height)
    : theme (themeToUse),
      trimKnob (themeToUse, trim),
      resetButton (themeToUse, "reset"),
      valueLabel ({}, {}),
      hasLfe (lfe),
      isSurroundLayout (surround),
      hasHeightChannels (height),
      showLayoutSection (lfe || surround)
{
    // The theme is used without a check from here on and must outlive the panel, whose destructor
    // still calls it.
    jassert (theme != nullptr);

    theme->addListener (this);

    const auto forwardHover = [this] (const juce::String& text) {
        if (onHoverText)
            onHoverText (text);
    };

    // Shows a turn of the knob at once, without waiting for the next snapshot.
    trimKnob.onValueChanged = [this] (float trimValue) { setTrimReadout (trimValue); };
    trimKnob.onHoverText = forwardHover;
    resetButton.onClick = [this] {
        if (onResetRequested)
            onResetRequested();
    };
    resetButton.onHoverText = forwardHover;
    // The label serves only for typing: its text goes to the knob and is then emptied, since
    // paint() draws the value itself. The emptying must not notify, or the empty text would come
    // back here, read as 0 and reset TRIM to 0 dB.
    valueLabel.onTextChange = [this] {
        applyTypedTrim (valueLabel.getText());
        valueLabel.setText ({}, juce::dontSendNotification);
    };
    // The readout is the negated trim, so editing starts from a text such as "-6.0".
    // applyTypedTrim() takes the magnitude, so confirming that text unchanged keeps 6 dB.
    valueLabel.editTextFunction = [this] { return juce::String (readouts.trimDb, 1); };

    addAndMakeVisible (trimKnob);
    addAndMakeVisible (resetButton);
    resetButton.hoverText = "reset -- clears all accumulating readouts at once";

    valueLabel.setJustificationType (juce::Justification::centredRight);
    // One click opens the editor, and losing the focus applies the typed text instead of
    // discarding it.
    valueLabel.setEditable (true, false, false);
    valueLabel.setBorderSize ({ 0, 0, 0, 0 });
    restyleValueLabel();
    addAndMakeVisible (valueLabel);
}

ReadoutPanel::~ReadoutPanel()
{
    // The theme outlives the panel and would otherwise call a deleted listener on its next change.
    theme->removeListener (this);
}

double ReadoutPanel::now() const
{
    // A replacement clock has to count in milliseconds too, as the hold duration is added to it.
    return clock ? clock() : juce::Time::getMillisecondCounterHiRes();
}

//==============================================================================
bool ReadoutPanel::setReadouts (const ReadoutSnapshot& r)
{
    // Returns whether a repaint pass ran. While the hold runs each call repaints the DRIFT/MATCH
    // row, even with equal readings, because its colour depends on the time.
    const bool hold = isHoldRunning();

    // After the hold one more repaint takes the DRIFT/MATCH row out of its
    // flickering colour even when nothing else changed.
    if (! hold && ! holdNeedsFinalRepaint && r == readouts)
        return false;

    // Worked out before the flag is cleared, so the first call after the hold still repaints the
    // row once and later calls do not.
    const bool matchRowChanging = hold || holdNeedsFinalRepaint;
    if (! hold)
        holdNeedsFinalRepaint = false;

    const auto before = readouts;
    // repaintChanges() compares the old snapshot with the member, so the member has to be replaced
    // first.
    readouts = r;
    repaintChanges (before, matchRowChanging);
    return true;
}

void ReadoutPanel::repaintDesignArea (juce::Rectangle<int> designArea)
{
    // Whole rows of the panel: the framework rounds anti-aliased edges and
    // resampled images at a repaint's side edge unlike a whole repaint; a
    // band as wide as the panel keeps every row as a whole repaint draws it.
    if (designArea.isEmpty())
        return;
    // One unit is added on each side for soft edges, then the area moves from design to panel
    // coordinates. Only its vertical extent is used from there on.
    const auto rows = designArea.expanded (1).translated (-originX, -originY);
    repaint (juce::Rectangle<int> (0, rows.getY(), getWidth(), rows.getHeight()).getIntersection (getLocalBounds()));
}

juce::Font ReadoutPanel::valueFont (float height, bool bold) const
{
    auto font = theme->getFont (height);
    return bold ? font.boldened() : font;
}

// Uses the same font, right edge and baseline as drawRow(). If the two drift apart, remains of an
// old value can stay on screen.
juce::Rectangle<int> ReadoutPanel::valueArea (const ValueRow& row, const juce::String& text) const
{
    return glowTextArea (valueFont (row.valueHeight, row.bold), text, valueRightX,
                         row.valueY < 0.0f ? row.y : row.valueY, 0.0f, rightAligned);
}

// Compares what the reader would see, not the raw numbers: -10.01 and -10.04 both read "-10.0" and
// cause no repaint.
void ReadoutPanel::repaintChanges (const ReadoutSnapshot& before, bool matchRowChanging)
{
    for (const auto& row : valueRows)
    {
        // This row is not drawn without an LFE channel, so its changes need no repaint.
        if (&row == &valueRows[lfeRow] && ! (showLayoutSection && hasLfe))
            continue;

        const auto was = row.format (before);
        const auto now = row.format (readouts);
        // The alarm is compared as well because it changes the colour without changing the text:
        // depths of 2.96 and 3.04 both read "3.0 dB", but only the second is an alarm. Old and new
        // areas are both marked, since a longer old text reaches further than its successor.
        if (was != now || rowAlarmOf (before, row.alarmRow) != rowAlarmOf (readouts, row.alarmRow))
        {
            repaintDesignArea (valueArea (row, was));
            repaintDesignArea (valueArea (row, now));
        }
    }

    if (alarmOf (before) != alarmOf (readouts))
        repaintDesignArea (glowAreaOf ({ lampCentre.x - 4.0f, lampCentre.y - 4.0f, 8.0f, 8.0f }, 1));

    // The whole row is repainted at once: engaging MATCH changes the label, and validity decides
    // whether a value appears at all.
    if (matchRowChanging || before.matchEngaged != readouts.matchEngaged
        || before.matchValueValid != readouts.matchValueValid
        || formatMatchValue (before.matchValueDb) != formatMatchValue (readouts.matchValueDb))
        repaintDesignArea (matchRowArea);

    if (showLayoutSection && isSurroundLayout)
    {
        const auto shareFont = theme->getFont (11.0f);
        // The x positions passed in must equal those in drawLayoutSection(), or the wrong spot
        // would be marked.
        const auto share = [&] (float ReadoutSnapshot::*field, float valueX) {
            const auto was = juce::String (before.*field, 1);
            const auto now = juce::String (readouts.*field, 1);
            if (was == now)
                return;
            repaintDesignArea (glowTextArea (shareFont, was, valueX, shareBaselineY, 0.0f, leftAligned));
            repaintDesignArea (glowTextArea (shareFont, now, valueX, shareBaselineY, 0.0f, leftAligned));
        };
        share (&ReadoutSnapshot::clipShareFront, 538.0f);
        share (&ReadoutSnapshot::clipShareSurround, 577.0f);
        if (hasHeightChannels)
            share (&ReadoutSnapshot::clipShareHeight, 616.0f);
    }
}

// Starts or restarts the timed flicker of the DRIFT/MATCH row. Nothing here ends it: later
// setReadouts() calls notice that the time has passed, and the flag makes sure of one last repaint
// in the normal colour.
void ReadoutPanel::startHold()
{
    holdUntilMs = now() + holdDurationMs;
    holdNeedsFinalRepaint = true;
    repaint();
}

bool ReadoutPanel::isHoldRunning() const
{
    return now() < holdUntilMs;
}

void ReadoutPanel::setTrimReadout (float trim)
{
    // The knob's value is a positive attenuation and is shown as a negative gain: 6 reads as "-6.0
    // dB".
    readouts.trimDb = 0.0f - trim; // never -0, which would show as "-0.0"
    repaint();
}

void ReadoutPanel::applyTypedTrim (const juce::String& text)
{
    // Only the number's magnitude counts ("6", "-6" and "-6 dB" alike); text
    // that is no finite number gives 0 dB.
    const double typed = text.getDoubleValue();
    // The limit is applied to the double, so a text like "1e39" becomes the maximum before the
    // cast, where it would not fit a float.
    const float trim = std::isfinite (typed) ? (float) juce::jlimit (0.0, (double) TrimKnob::maximumTrimDb, std::abs (typed))
                                             : 0.0f;
    trimKnob.setValueAsCompleteGesture (trim);
}

//==============================================================================
bool ReadoutPanel::alarmOf (const ReadoutSnapshot& r) noexcept
{
    // Lights the lamp if any one of the three limits is exceeded; a value exactly on its limit,
    // such as a depth of 3.0, is not an alarm. Until the loudness is valid there is no alarm, not
    // even for depth or true peak. rowAlarmOf() repeats the limits for single rows, so change both
    // or the lamp and the rows will disagree.
    return r.loudnessValid && (r.clipDepthDb > 3.0f || r.truePeakMaxDb > 0.0f || r.integratedLufs > -8.0f);
}

bool ReadoutPanel::rowAlarmOf (const ReadoutSnapshot& r, int row) noexcept
{
    if (! r.loudnessValid)
        return false;

    // The numbers are those returned by rowAt() and stored in the alarm column of `valueRows`. A
    // row with 0 there ends in the default and has no alarm.
    switch (row)
    {
        case 4: return r.clipDepthDb > 3.0f;
        case 8: return r.truePeakMaxDb > 0.0f;
        case 9: return r.integratedLufs > -8.0f;
        default: return false;
    }
}

bool ReadoutPanel::alarmActive() const noexcept
{
    return alarmOf (readouts);
}

bool ReadoutPanel::rowAlarmActive (int row) const noexcept
{
    return rowAlarmOf (readouts, row);
}

// Turns a design position into the row number that hoverTextForRow() understands, or 0 between
// rows. Apart from the lamp only the height counts, so a label and its value give the same row.
int ReadoutPanel::rowAt (juce::Point<int> designPoint) const
{
    const auto p = designPoint.toFloat();
    // The lamp lies within the height of the header row, so it has to be tested before that row.
    if (p.getDistanceFrom ({ 520.0f, 97.0f }) < 8.0f)
        return 2;

    const int y = designPoint.y;
    // Both limits are exclusive: 121 and 140 themselves are outside the PK IN row.
    const auto within = [y] (int low, int high) { return y > low && y < high; };

    if (within (88, 108))
        return 1;
    if (within (121, 140))
        return 3;
    if (within (142, 161))
        return 4;
    if (within (163, 182))
        return 5;
    if (within (202, 221))
        return 6;
    if (within (224, 243))
        return 7;
    if (within (249, 268))
        return 8;
    // This band overlaps the next one at 313 and 314, and that one overlaps the LRA band at 330.
    // The earlier test wins, so 313 is LUFS-I and 330 is DRIFT/MATCH.
    if (within (285, 315))
        return 9;
    if (within (312, 331))
        return 10;
    if (within (329, 348))
        return 11;

    // These rows exist only in layouts that draw them, so in others the same heights fall through
    // to 0.
    if (showLayoutSection)
    {
        if (hasLfe && within (363, 382))
            return 12;
        if (isSurroundLayout && within (385, 404))
            return 13;
    }
    return 0;
}

juce::String ReadoutPanel::hoverTextForRow (int row) const
{
    // False for rows without a limit of their own; the lamp's text asks alarmActive() instead,
    // which covers all the limits.
    const bool alarm = rowAlarmActive (row);
    switch (row)
    {
        case 1: return "Readout -- live clipper and output measurements  click held values to reset";
        case 2:
            return alarmActive() ? "Alarm -- a readout has exceeded its limits  check the readout panel"
                                 : "Alarm -- lights when any readout exceeds its threshold";
        case 3: return "PK IN -- peak level reaching the clipper after DRIVE";
        case 4:
            return alarm ? "CLIP DEPTH alarm -- clipping deeper than 3 dB  ease DRIVE back"
                         : "CLIP DEPTH -- how far peaks go past the vorl  2-3 dB strong, ease off past 3";
        case 5: return "CLIP % -- share of the program touching the clipper  about 1% is normal";
        case 6: return "TRIM -- attenuate the clipped output to set level, no change to the clipping";
        case 7: return "TP -- running true-peak at the output after TRIM";
        case 8:
            return alarm ? "TP MAX alarm -- true-peak above 0 dBFS  check level and downstream chain"
                         : "TP MAX -- highest true-peak since reset  keep at or below your ceiling";
        case 9:
            return alarm ? "LUFS-I alarm -- loudness above -8 LUFS  check your delivery target"
                         : "LUFS-I -- integrated loudness since reset  match to your delivery target";
        case 10:
            return readouts.matchEngaged
                ? "DRIFT -- how far the held match has drifted since press  re-press to re-capture"
                : "MATCH -- output minus input  what MATCH captures if you press now";
        case 11: return "LRA -- loudness range of the output  lower means more compressed dynamics";
        case 12: return "LFE PEAK -- low-frequency channel level  passed through unprocessed";
        case 13: return "CLIP BAL -- clip spread across front, surround and height groups";
        default: return {};
    }
}

//==============================================================================
juce::String ReadoutPanel::formatSignedPeak (float v)
{
    // At -120 and below there is no reading to show, only dashes. Above that the sign is explicit:
    // 1.5 reads "+1.5 dB".
    return v <= -120.0f ? juce::String ("-- dB") : withSign (v, 1) + " dB";
}

juce::String ReadoutPanel::formatTruePeak (float v)
{
    // Three decimals keep a value just over the 0 dB limit recognisable: 0.004 reads "+0.004 dB",
    // where one decimal would show "+0.0 dB".
    return v <= -120.0f ? juce::String ("-- dB") : withSign (v, 3) + " dB";
}

juce::String ReadoutPanel::formatDecibels (float v)
{
    return juce::String (v, 1) + " dB";
}

juce::String ReadoutPanel::formatPercent (float v)
{
    return juce::String (v, 1) + " %";
}

juce::String ReadoutPanel::formatRange (float v)
{
    return juce::String (v, 1) + " LU";
}

juce::String ReadoutPanel::formatLoudness (float v)
{
    return juce::String (v, 1);
}

juce::String ReadoutPanel::formatMatchValue (float v)
{
    // Always signed, because it is a difference; a result of 0 reads "+0.0".
    return withSign (v, 1);
}

//==============================================================================
void ReadoutPanel::restyleValueLabel()
{
    valueLabel.setFont (theme->getFont (13.0f));
    // Invisible unless it is being edited: paint() draws the TRIM value in the same place, and a
    // visible label would draw over it. Only the colours for the editing state below have
    // substance.
    valueLabel.setColour (juce::Label::textColourId, juce::Colours::transparentBlack);
    valueLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    valueLabel.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    valueLabel.setColour (juce::Label::backgroundWhenEditingColourId, theme->backgroundColour.brighter (0.06f));
    valueLabel.setColour (juce::Label::outlineWhenEditingColourId, theme->colourForLevel (0.3f));
    valueLabel.setColour (juce::Label::textWhenEditingColourId, theme->colourForLevel (0.85f));
}

void ReadoutPanel::themeChanged()
{
    // The label keeps copies of the theme's font and colours, so they have to be set again;
    // painting reads the theme afresh and needs just the repaint.
    restyleValueLabel();
    repaint();
}

void ReadoutPanel::resized()
{
    // Child bounds are relative to the panel, unlike the window's design coordinates used by the
    // drawing code.
    trimKnob.setBounds (-4, 113, 56, 56);
    valueLabel.setBounds (125, 124, 52, 15);
    // With the layout section shown the button moves down by 48 to make room for its rows.
    resetButton.setBounds (146, showLayoutSection ? 330 : 282, 52, 20);
}

//==============================================================================
void ReadoutPanel::drawRow (juce::Graphics& g, GlowCache& cache, const juce::String& label, float labelX,
                            const juce::String& value, float y, float valueHeight, bool bold, float valueY,
                            bool alarm)
{
    g.setFont (theme->getFont (11.0f));
    g.setColour (theme->colourForLevel (0.4f));
    drawTrackedText (g, label, labelX, y, 1.0f, leftAligned);

    g.setFont (valueFont (valueHeight, bold));
    // A negative `valueY` puts the value on the label's baseline. Only the LUFS-I row sets its
    // own, 309 against 301, for its larger figures.
    drawGlowText (g, cache, value, valueRightX, valueY < 0.0f ? y : valueY, 0.0f,
                  theme->colourForLevel (alarm ? 0.95f : 0.7f), rightAligned);
}

void ReadoutPanel::drawValueRow (juce::Graphics& g, const ValueRow& row)
{
    // The table holds a pointer to a member for the cache, so each row draws with its own cache on
    // this panel.
    drawRow (g, this->*row.cache, row.label, row.labelX, row.format (readouts), row.y, row.valueHeight, row.bold,
             row.valueY, rowAlarmOf (readouts, row.alarmRow));
}

void ReadoutPanel::paint (juce::Graphics& g)
{
    // From here on all drawing uses the window's design coordinates, the same that
    // repaintChanges() passes to repaintDesignArea().
    g.addTransform (juce::AffineTransform::translation ((float) -originX, (float) -originY));

    drawHeader (g);
    drawInputSection (g);
    drawOutputSection (g);
    drawLoudnessSection (g);
    if (showLayoutSection)
        drawLayoutSection (g);
}

void ReadoutPanel::drawHeader (juce::Graphics& g)
{
    g.setFont (theme->getFont (10.0f));
    g.setColour (theme->colourForLevel (0.4f));
    drawTrackedText (g, "READOUT", 560.0f, 100.0f, 3.0f, centred);

    if (alarmActive())
    {
        drawGlowDot (g, lampGlow, lampCentre, 4.0f, theme->colourForLevel (0.7f), 1);
    }
    else
    {
        g.setColour (theme->colourForLevel (0.3f));
        g.fillEllipse (516.0f, 93.0f, 8.0f, 8.0f);
    }
}

void ReadoutPanel::drawInputSection (juce::Graphics& g)
{
    drawValueRow (g, valueRows[pkInRow]);
    drawValueRow (g, valueRows[clipDepthRow]);
    drawValueRow (g, valueRows[clipPercentRow]);

    g.setColour (theme->colourForLevel (0.18f));
    drawDashedRule (g, 187.0f);
}

void ReadoutPanel::drawOutputSection (juce::Graphics& g)
{
    drawValueRow (g, valueRows[trimRow]);
    drawValueRow (g, valueRows[truePeakRow]);
    drawValueRow (g, valueRows[truePeakMaxRow]);

    g.setColour (theme->colourForLevel (0.18f));
    drawDashedRule (g, 277.0f);
}

void ReadoutPanel::drawLoudnessSection (juce::Graphics& g)
{
    drawValueRow (g, valueRows[lufsRow]);

    const bool hold = isHoldRunning();
    juce::Colour holdColour;
    if (hold)
    {
        // Two pulses a second: the factor is 1.0 at 125 ms and 0.4 at 375 ms of each half-second
        // period. It scales the alpha, so a base alpha of 200 swings between 200 and 80.
        const double f = 0.7 + 0.3 * std::sin (4.0 * juce::MathConstants<double>::pi * now() / 1000.0);
        const auto base = theme->colourForLevel (0.85f);
        holdColour = base.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (base.getAlpha() * f)));
    }

    g.setFont (theme->getFont (11.0f));
    g.setColour (hold ? holdColour : theme->colourForLevel (0.4f));
    // With MATCH engaged the same row shows the drift since the press; otherwise it shows what a
    // press would capture.
    drawTrackedText (g, (readouts.matchEngaged ? "DRIFT" : "MATCH") + triangleUp, 455.0f, matchBaselineY, 1.0f,
                     leftAligned);

    // Without a valid value the label stands alone, with no placeholder.
    if (readouts.matchValueValid)
    {
        g.setFont (theme->getFont (13.0f));
        drawGlowText (g, matchValueGlow, formatMatchValue (readouts.matchValueDb), valueRightX, matchBaselineY, 0.0f,
                      hold ? holdColour : theme->colourForLevel (0.7f), rightAligned);
    }

    drawValueRow (g, valueRows[lraRow]);
}

void ReadoutPanel::drawLayoutSection (juce::Graphics& g)
{
    g.setColour (theme->colourForLevel (0.18f));
    g.drawLine (450.0f, 359.0f, 684.0f, 359.0f, 0.5f);

    if (hasLfe)
    {
        drawValueRow (g, valueRows[lfeRow]);
        drawGlowDot (g, lfeDotGlow, lfeDotCentre, 3.0f, theme->colourForLevel (0.95f), 1);
    }

    // Reached with only an LFE channel too, in which case the section ends after the LFE row.
    if (! isSurroundLayout)
        return;

    g.setFont (theme->getFont (11.0f));
    g.setColour (theme->colourForLevel (0.4f));
    drawTrackedText (g, "CLIP BAL", 455.0f, shareBaselineY, 1.0f, leftAligned);

    // Each share passes its own cache, so the three different texts do not compete for one. The
    // value starts 10 units right of its letter.
    const auto drawShare = [&] (const char* letter, float letterX, GlowCache& cache, float value, float valueX) {
        g.setColour (theme->colourForLevel (0.3f));
        drawTrackedText (g, letter, letterX, shareBaselineY, 1.0f, leftAligned);
        drawGlowText (g, cache, juce::String (value, 1), valueX, shareBaselineY, 0.0f, theme->colourForLevel (0.7f),
                      leftAligned);
    };

    drawShare ("F", 528.0f, shareFrontGlow, readouts.clipShareFront, 538.0f);
    drawShare ("S", 567.0f, shareSurroundGlow, readouts.clipShareSurround, 577.0f);
    if (hasHeightChannels)
        drawShare ("H", 606.0f, shareHeightGlow, readouts.clipShareHeight, 616.0f);

    // One sign at the end of the row serves all the shares.
    drawGlowText (g, percentSignGlow, "%", valueRightX, shareBaselineY, 0.0f, theme->colourForLevel (0.7f), leftAligned);
}

//==============================================================================
void ReadoutPanel::mouseMove (const juce::MouseEvent& event)
{
    // The event's position is relative to the panel, so the origin is added to get the design
    // coordinates that rowAt() expects. Between rows the text is empty, which clears the hover
    // text.
    if (onHoverText)
        onHoverText (hoverTextForRow (rowAt (event.getPosition() + juce::Point<int> (originX, originY))));
}

void ReadoutPanel::mouseExit (const juce::MouseEvent&)
{
    if (onHoverText)
        onHoverText ({});
}

void ReadoutPanel::mouseDown (const juce::MouseEvent&)
{
}
