/*
 * Draws the DRIVE dial with its two level readouts and turns mouse gestures into Drive values. A
 * new meter level is stored, its old and new values become end angles, and only the rows between
 * them are marked for repainting. Painting shifts to design coordinates, draws the layers back to
 * front and notes which end angle each cached halo was rendered for; the next repaint calculation
 * reads that note. Drags and wheel steps work on the 0 to 1 scale and pass through normalisedToDb
 * before reaching the parameter. A Shift-drag lasts from press to release and reports its total
 * change in dB.
 */
#include "editor/DriveDial.h"

#include <cmath>
#include <iterator>

#include "theme/TrackedText.h"

namespace
{
constexpr float signalTrackRadius = 122.0f;
constexpr float clipRingRadius = 84.0f;
// This is where signalArcEndAngle puts 0 dB: 1.0 * 285 - 150 = 135 degrees. The two must change
// together.
constexpr float zeroMarkAngle = 135.0f;

const juce::Colour signalTrackColour { 0xff806600 };
const juce::Colour clipTrackColour { 0xff665000 };

float degreesToRadians (float degrees) noexcept
{
    return juce::degreesToRadians (degrees);
}

juce::Path arcPath (float radius, float fromDegrees, float toDegrees)
{
    juce::Path path;
    path.addCentredArc (DriveDial::centreX, DriveDial::centreY, radius, radius, 0.0f,
                        degreesToRadians (fromDegrees), degreesToRadians (toDegrees), true);
    return path;
}

juce::Path linePath (juce::Point<float> from, juce::Point<float> to)
{
    juce::Path path;
    path.startNewSubPath (from);
    path.lineTo (to);
    return path;
}

// Butt ends stop exactly at the given angle, so neighbouring arc segments meet without
// overlapping.
juce::PathStrokeType mitredButt (float thickness)
{
    return juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}

bool isCloseTo (float stored, float incoming, float tolerance) noexcept
{
    // Written so that a NaN on either side counts as a move.
    return std::abs (incoming - stored) < tolerance;
}

// Moving an arc's end also changes its stroke back to the joint before the
// old end (the arc is a polyline of 0.05 rad steps) and half a stroke width
// around that joint.
constexpr float endChangeDegrees = 8.0f;
// Half of the 15 unit stroke used for the arc and its segments; a wider stroke needs a larger
// value here, or repaints would miss its edges.
constexpr float signalArcHalfWidth = 7.5f;
constexpr float clipRingThickness = 8.0f;

// The bounding box of the ring between two radii over an angle range.
juce::Rectangle<float> sectorBounds (float innerRadius, float outerRadius, float fromDegrees, float toDegrees)
{
    // Points every 2 degrees or closer: the box misses the true extremes by
    // far less than the margin callers add.
    const int steps = juce::jmax (1, (int) std::ceil ((toDegrees - fromDegrees) / 2.0f));
    // These start values only fill the variables. The first point replaces them, otherwise the box
    // would always stretch to the dial's centre.
    auto left = DriveDial::centreX, right = DriveDial::centreX, top = DriveDial::centreY, bottom = DriveDial::centreY;
    bool first = true;
    for (int i = 0; i <= steps; ++i)
    {
        // A 9 degree range gives 5 steps of 1.8 degrees. The minimum of one step keeps this
        // division valid when both ends are equal.
        const float angle = fromDegrees + (toDegrees - fromDegrees) * (float) i / (float) steps;
        for (const float radius : { innerRadius, outerRadius })
        {
            const auto p = DriveDial::pointAt (angle, radius);
            left = first ? p.x : juce::jmin (left, p.x);
            right = first ? p.x : juce::jmax (right, p.x);
            top = first ? p.y : juce::jmin (top, p.y);
            bottom = first ? p.y : juce::jmax (bottom, p.y);
            first = false;
        }
    }
    return { left, top, right - left, bottom - top };
}

// Used both for drawing the ring and for predicting its halo area, so the two start from the same
// path.
juce::Path clipRingPath (float endAngle)
{
    return arcPath (clipRingRadius, -135.0f, endAngle);
}

// The glow area drawGlowPath gives the clip ring up to an end angle.
juce::Rectangle<int> clipRingGlowArea (std::optional<float> endAngle)
{
    if (! endAngle.has_value())
        return {};
    return glowAreaOf (clipRingPath (*endAngle).getBounds().expanded (clipRingThickness), 1);
}

constexpr int centred = juce::Justification::horizontallyCentred;
constexpr int leftAligned = juce::Justification::left;
} // namespace

//==============================================================================
DriveDial::DriveDial (PhosphorTheme* themeToUse, juce::RangedAudioParameter* drive)
    : ParameterWidget (themeToUse, drive)
{
    // The ring's halo area follows its end nearly on every meter tick.
    clipRingGlow.windowPixels = GlowCache::WindowPixels::remadeAtWholeScales;
    attachToParameter();
}

//==============================================================================
bool DriveDial::setSignalLevel (float dB)
{
    // The comparison is with the last stored level, which small moves leave alone, so slow drift
    // adds up: after two steps of 0.015 dB the difference is 0.03 and the arc moves. At the
    // tolerance of 0.02 dB the end travels about 0.19 degrees.
    if (isCloseTo (signalLevelDb, dB, 0.02f))
        return false;

    // The old end must be worked out before the level is overwritten, because the repaint covers
    // the stretch between both ends.
    const auto before = signalArcEndAngle (signalLevelDb);
    signalLevelDb = dB;
    repaintSignalArcChange (before, signalArcEndAngle (dB));
    return true;
}

bool DriveDial::setClipActivity (float dB)
{
    // The tolerance is tighter than the signal arc's because the ring spreads 6 dB over 270
    // degrees: 0.01 dB already moves its end by 0.45 degrees.
    if (isCloseTo (clipActivityDb, dB, 0.01f))
        return false;

    const auto before = clipRingEndAngle (clipActivityDb);
    clipActivityDb = dB;
    repaintClipRingChange (before, clipRingEndAngle (dB));
    return true;
}

void DriveDial::repaintDesignArea (juce::Rectangle<int> designArea)
{
    // Whole rows of the dial: the framework rounds anti-aliased edges and
    // resampled images (the clip ring's halo) at a repaint's side edge
    // unlike a whole repaint; a band as wide as the dial keeps every row as
    // a whole repaint draws it.
    const auto rows = designArea.translated (-originX, -originY);
    // Rows are now relative to the component, so design row 80 is row 0 here. The intersection
    // drops whatever a halo margin adds beyond the dial.
    repaint (juce::Rectangle<int> (0, rows.getY(), getWidth(), rows.getHeight()).getIntersection (getLocalBounds()));
}

void DriveDial::repaintSignalArcChange (std::optional<float> before, std::optional<float> after)
{
    // Levels from 0 dB up share the end at 135 degrees, and levels too low for an arc all give
    // nothing, so moves within either group need no repaint.
    if (before == after)
        return;

    constexpr float start = -150.0f;
    // A missing arc counts as one ending at its start, so an arc that appears or vanishes repaints
    // its whole length.
    float low = juce::jmin (before.value_or (start), after.value_or (start));
    float high = juce::jmax (before.value_or (start), after.value_or (start));
    if (signalArcGlow.tight.isValid())
    {
        // Several levels can arrive between two paints, so the halo on screen may belong to an end
        // older than the one passed in. That end has to lie within the stretch too, or remains of
        // the old halo would stay visible.
        low = juce::jmin (low, signalArcGlowEnd);
        high = juce::jmax (high, signalArcGlowEnd);
    }

    // Going from -3 dB to 0 dB moves the end from 106.5 to 135 degrees; the stretch then runs from
    // 98.5 to 135, the lower side being widened for the changed joint.
    const auto stretch = sectorBounds (signalTrackRadius - signalArcHalfWidth, signalTrackRadius + signalArcHalfWidth,
                                       juce::jmax (start, low - endChangeDegrees), high);
    // The 3 is the glow value drawSignalArc passes for this halo; if one changes, the other must
    // follow.
    repaintDesignArea (stretch.expanded ((float) glowReach (3) + 2.0f).getSmallestIntegerContainer());
}

void DriveDial::repaintClipRingChange (std::optional<float> before, std::optional<float> after)
{
    if (before == after)
        return;

    // The ring's halo covers the path's bounds: while they stay, only the
    // stretch near the end changes; when they move, the whole halo does.
    const auto was = clipRingGlowArea (before);
    const auto now = clipRingGlowArea (after);
    const bool cached = clipRingGlow.tight.isValid();
    // A cached image with a different area would leave pixels outside the short stretch, so it
    // also forces the full repaint below.
    if (was == now && ! now.isEmpty() && (! cached || clipRingGlow.area == now))
    {
        constexpr float start = -135.0f;
        // Both ends exist here: a missing one gives an empty area, which the condition above rules
        // out.
        float low = juce::jmin (*before, *after);
        float high = juce::jmax (*before, *after);
        if (cached)
        {
            low = juce::jmin (low, clipRingGlowEnd);
            high = juce::jmax (high, clipRingGlowEnd);
        }

        const float half = clipRingThickness * 0.5f;
        const auto stretch = sectorBounds (clipRingRadius - half, clipRingRadius + half,
                                           juce::jmax (start, low - endChangeDegrees), high);
        // The rounded end reaches half a stroke beyond the end angle.
        repaintDesignArea (stretch.expanded (half + (float) glowReach (1) + 2.0f).getSmallestIntegerContainer());
        return;
    }

    // Old, new and cached areas are all covered. When the ring lights up or goes dark one of them
    // is empty and is passed over.
    for (const auto& area : { was, now, cached ? clipRingGlow.area : juce::Rectangle<int>() })
        if (! area.isEmpty())
            repaintDesignArea (area.expanded (1));
}

float DriveDial::getNormalisedValue() const
{
    return getFiniteNormalisedValue();
}

float DriveDial::normalisedToDb (float normalised) const
{
    if (parameter == nullptr)
        return 0.0f;

    const auto& range = parameter->getNormalisableRange();
    // A NaN or infinite position becomes 0, the bottom of the range, before the clamp. Snapping
    // comes last, so callers receive a value the parameter can really hold.
    return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, std::isfinite (normalised) ? normalised : 0.0f)));
}

float DriveDial::getDriveDb() const
{
    return normalisedToDb (getNormalisedValue());
}

void DriveDial::setDriveDb (float dB)
{
    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    // Values beyond the range stop at its ends, so repeated steps at a limit do no harm.
    setValueFromEditor (range.snapToLegalValue (juce::jlimit (range.start, range.end, dB)));
}

//==============================================================================
juce::Point<float> DriveDial::pointAt (float angleDegrees, float radius) noexcept
{
    // Sine gives x and cosine y because 0 degrees is at the top; y is subtracted since it grows
    // downwards. With radius 100, 0 degrees gives (236, 150) and 90 degrees gives (336, 250).
    const auto a = degreesToRadians (angleDegrees);
    return { centreX + radius * std::sin (a), centreY - radius * std::cos (a) };
}

std::optional<float> DriveDial::signalArcEndAngle (float signalLevelDb) noexcept
{
    // The arc spans -30 to 0 dB: -15 dB gives v = 0.5 and an end of -7.5 degrees. Higher levels
    // stay at v = 1.
    const float v = juce::jmin ((signalLevelDb + 30.0f) / 30.0f, 1.0f);
    if (! (v > 0.001f)) // also no arc for a NaN
        return std::nullopt;

    return v * 285.0f - 150.0f;
}

int DriveDial::signalArcSegmentsTo (float endAngle) noexcept
{
    int count = 0;
    // A segment counts once its start lies before the end, even if only partly filled: an end of 0
    // degrees gives 22, since segment 21 starts at -0.375. A start exactly on the end does not
    // count, as in drawSignalArc.
    while (count < signalSegmentCount && signalSegmentWidth * (float) count - 150.0f < endAngle)
        ++count;
    return count;
}

std::optional<float> DriveDial::clipRingEndAngle (float clipActivityDb) noexcept
{
    // Written as a negated comparison so that a NaN leaves the ring dark.
    if (! (clipActivityDb > 0.001f))
        return std::nullopt;

    // The ring is full at 6 dB; 3 dB gives c = 0.5 and an end at 0 degrees, the top of the dial.
    const float c = juce::jlimit (0.0f, 1.0f, clipActivityDb / 6.0f);
    return c * 270.0f - 135.0f;
}

juce::Colour DriveDial::signalArcColour (float t) noexcept
{
    struct Stop
    {
        float position;
        juce::uint32 argb;
    };
    static constexpr Stop stops[] = { { 0.0f, 0xff806600 }, { 0.33f, 0xff806600 }, { 0.67f, 0xffffd700 }, { 0.85f, 0xffffe14d }, { 0.93f, 0xffffe99b }, { 1.0f, 0xffffe99b } };

    t = juce::jlimit (0.0f, 1.0f, t);
    for (size_t k = 1; k < std::size (stops); ++k)
    {
        if (stops[k].position >= t)
        {
            const auto& below = stops[k - 1];
            const auto& above = stops[k];
            if (above.position == below.position)
                return juce::Colour (above.argb);

            // For t = 0.5 the neighbours are 0.33 and 0.67, so the proportion is 0.5 and the
            // colour lies halfway between theirs.
            const float proportion = (t - below.position) / (above.position - below.position);
            return juce::Colour (below.argb).interpolatedWith (juce::Colour (above.argb), proportion);
        }
    }
    // Reached only for a NaN, which passes the clamp and fails every comparison; other positions
    // find a stop at 1.0 or below.
    return juce::Colour (0xffffe99b);
}

juce::String DriveDial::formatDrive (float dB)
{
    return (dB >= 0.0f ? "+" : "") + juce::String (dB, 1);
}

//==============================================================================
void DriveDial::paint (juce::Graphics& g)
{
    g.addTransform (juce::AffineTransform::translation ((float) -originX, (float) -originY));

    // The order matters: the zero mark crosses the arc and the labels and value lie on the knob
    // face, so each is drawn after what it covers.
    drawSignalTrack (g);
    drawSignalArc (g);
    drawZeroMark (g);
    drawScaleTicks (g);
    drawClipTrack (g);
    drawClipRing (g);
    drawKnobFace (g);
    drawLabels (g);
    drawValueText (g);
    drawZeroLabel (g);
}

const DriveDial::FixedStrokes& DriveDial::fixedStrokesFor (juce::Graphics& g)
{
    // The context's scale sets how finely a stroke's curves are flattened.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // A fresh slot has scale 0, which no real drawing context has, so it is never taken for a
    // finished set.
    for (size_t i = 0; i < fixedStrokes.size(); ++i)
        if (fixedStrokes[i].scale == scale)
            return fixedStrokes[lastFixedStrokes = i];

    // A miss overwrites the slot that was not used last, so switching between two scales keeps
    // both sets. The returned reference stays meaningful only until its slot is refilled for
    // another scale.
    lastFixedStrokes = 1 - lastFixedStrokes;
    auto& strokes = fixedStrokes[lastFixedStrokes];
    strokes.scale = scale;
    const auto stroke = [scale] (const juce::Path& path, float thickness) {
        juce::Path outline;
        mitredButt (thickness).createStrokedPath (outline, path, {}, scale);
        return outline;
    };
    // The track runs to 150 degrees, 15 beyond the arc's furthest end at 0 dB.
    strokes.signalTrack = stroke (arcPath (signalTrackRadius, -150.0f, 150.0f), 15.0f);
    strokes.clipTrack = stroke (arcPath (clipRingRadius, -135.0f, 135.0f), clipRingThickness);
    strokes.segments.clear();
    for (int i = 0; i < signalSegmentCount; ++i)
    {
        const float start = signalSegmentWidth * (float) i - 150.0f;
        strokes.segments.push_back (stroke (arcPath (signalTrackRadius, start, start + signalSegmentWidth), 15.0f));
    }
    return strokes;
}

void DriveDial::drawSignalTrack (juce::Graphics& g)
{
    g.setColour (signalTrackColour.withAlpha ((juce::uint8) 46));
    g.fillPath (fixedStrokesFor (g).signalTrack);
}

void DriveDial::drawSignalArc (juce::Graphics& g)
{
    const auto endAngle = signalArcEndAngle (signalLevelDb);
    if (! endAngle.has_value())
        return;

    // Turns the angle back into the filled share: -7.5 degrees gives 0.5 and key 500. One key step
    // equals 0.03 dB, so finer moves can share a key.
    const float v = (*endAngle + 150.0f) / 285.0f;
    const auto key = (std::uint64_t) juce::roundToInt (v * 1000.0f);
    const float end = *endAngle;
    const auto keyBefore = signalArcGlow.key;

    // The square is centred on the dial and reaches 137 units each way, 7.5 beyond the stroke's
    // outer edge at 129.5.
    drawCachedGlow (g, signalArcGlow, key, { 99.0f, 113.0f, 274.0f, 274.0f }, 3,
                    [this, end] (juce::Graphics& graphics) {
                        // The halo may be rendered at another scale than the window, so the
                        // outlines are fetched for the context handed in here, not for the outer
                        // one.
                        const auto& strokes = fixedStrokesFor (graphics);
                        for (int i = 0; i < signalSegmentCount; ++i)
                        {
                            const float start = signalSegmentWidth * (float) i - 150.0f;
                            if (start >= end)
                                break;

                            // The colour is taken at the segment's middle, from 0.0125 for the
                            // first to 0.9875 for the last. Whole segments use the stored
                            // outlines; only the last, cut off at the end angle, is stroked
                            // afresh.
                            graphics.setColour (signalArcColour (((float) i + 0.5f) / (float) signalSegmentCount));
                            if (start + signalSegmentWidth <= end)
                                graphics.fillPath (strokes.segments[(size_t) i]);
                            else
                                graphics.strokePath (arcPath (signalTrackRadius, start, end), mitredButt (15.0f));
                        }
                    });

    // A changed key shows that the halo was rendered anew. Otherwise the older end is kept,
    // because the image still shows that one.
    if (signalArcGlow.key != keyBefore)
        signalArcGlowEnd = end;
}

void DriveDial::drawZeroMark (juce::Graphics& g)
{
    drawGlowPath (g, zeroMarkGlow, 1, linePath (pointAt (zeroMarkAngle, 104.0f), pointAt (zeroMarkAngle, 141.0f)),
                  theme->colourForLevel (0.95f), 3.0f, 2);
}

void DriveDial::drawScaleTicks (juce::Graphics& g)
{
    g.setColour (theme->colourForLevel (0.4f));
    for (int i = -3; i <= 3; ++i)
    {
        const float angle = 45.0f * (float) i;
        // The ticks at both ends and at the top start further in and so come out longer.
        const float inner = (i == -3 || i == 0 || i == 3) ? 95.0f : 97.0f;
        g.drawLine ({ pointAt (angle, inner), pointAt (angle, 105.0f) }, 1.4f);
    }

    g.setColour (theme->colourForLevel (0.18f));
    for (int i = 0; i < 6; ++i)
    {
        // These finer ticks sit midway between the main ones, from -112.5 to 112.5 degrees.
        const float angle = -112.5f + 45.0f * (float) i;
        g.drawLine ({ pointAt (angle, 100.0f), pointAt (angle, 105.0f) }, 0.8f);
    }
}

void DriveDial::drawClipTrack (juce::Graphics& g)
{
    g.setColour (clipTrackColour.withAlpha ((juce::uint8) 76));
    g.fillPath (fixedStrokesFor (g).clipTrack);
}

void DriveDial::drawClipRing (juce::Graphics& g)
{
    const auto endAngle = clipRingEndAngle (clipActivityDb);
    if (! endAngle.has_value())
        return;

    const float c = (*endAngle + 135.0f) / 270.0f;
    const auto keyBefore = clipRingGlow.key;
    const auto areaBefore = clipRingGlow.area;
    drawGlowPath (g, clipRingGlow, (std::uint64_t) juce::roundToInt (c * 1000.0f), clipRingPath (*endAngle),
                  theme->colourForLevel (0.95f), clipRingThickness, 1);
    // The area is compared as well, since a small move can shift the ring's bounds while the
    // rounded key stays the same.
    if (clipRingGlow.key != keyBefore || clipRingGlow.area != areaBefore)
        clipRingGlowEnd = *endAngle;
}

void DriveDial::drawKnobFace (juce::Graphics& g)
{
    // A circle of radius 70 around the dial's centre; hoverTextAt uses the same radius for the
    // knob zone.
    const juce::Rectangle<float> face { 166.0f, 180.0f, 140.0f, 140.0f };
    g.setColour (theme->backgroundColour);
    g.fillEllipse (face);
    g.setColour (theme->colourForLevel (0.3f));
    g.drawEllipse (face, 1.2f);
    g.setColour (theme->colourForLevel (0.55f).withAlpha (0.3f));
    g.drawEllipse (face, 0.5f);
    g.setColour (theme->colourForLevel (0.18f));
    g.drawEllipse ({ 178.0f, 192.0f, 116.0f, 116.0f }, 0.5f);
}

void DriveDial::drawLabels (juce::Graphics& g)
{
    g.setColour (theme->colourForLevel (0.4f));
    g.setFont (theme->getFont (11.0f));
    drawTrackedText (g, "DRIVE", centreX, 226.0f, 4.0f, centred);
    g.setFont (theme->getFont (9.0f));
    drawTrackedText (g, "dB", centreX, 282.0f, 2.0f, centred);
}

void DriveDial::drawValueText (juce::Graphics& g)
{
    g.setFont (theme->getFont (30.0f));
    drawGlowText (g, valueTextGlow, formatDrive (getDriveDb()), centreX, 263.0f, 0.0f,
                  theme->colourForLevel (0.7f), centred);
}

void DriveDial::drawZeroLabel (juce::Graphics& g)
{
    g.setFont (theme->getFont (9.0f));
    drawGlowText (g, zeroLabelGlow, "0 dBFS", 348.0f, 361.0f, 1.0f, theme->colourForLevel (0.7f), leftAligned);
}

//==============================================================================
juce::String DriveDial::hoverTextAt (juce::Point<int> designPoint) const
{
    const auto p = designPoint.toFloat();
    // Offsets from the centre with y pointing up, so atan2 (dx, dy) gives the same clockwise angle
    // from the top that pointAt takes: (361, 250) is 90 degrees.
    const float dx = p.x - centreX;
    const float dy = centreY - p.y;
    const float d = std::sqrt (dx * dx + dy * dy);

    if (d > 107.0f && d < 145.0f)
    {
        const float angle = juce::radiansToDegrees (std::atan2 (dx, dy));
        // The mark's zone runs from 127 to 143 degrees, clear of the jump at 180, so no
        // wrap-around is needed.
        if (std::abs (angle - zeroMarkAngle) < 8.0f)
            return "0 dBFS -- the vorl  anything above this line is shaped by the clipper";
        return "Signal arc -- peak level approaching the vorl  0 dBFS is the vorl itself";
    }

    if (d > 76.0f && d < 92.0f)
    {
        // The same threshold as in clipRingEndAngle, so the text changes exactly when the ring
        // lights up.
        if (clipActivityDb > 0.001f)
            return "Clip ring -- how deep the signal is into the clipper  2-3 dB is a strong setting";
        return "Clip ring -- dark until the signal crosses the vorl, then shows the depth";
    }

    if (d <= 70.0f)
    {
        if (getDriveDb() <= 0.005f)
            return "DRIVE -- no drive added  a hot program is still clipped at its peaks";
        return "DRIVE -- push peaks into the clipper, aim 2-3 dB  Shift drag holds level";
    }

    return {};
}

void DriveDial::mouseMove (const juce::MouseEvent& event)
{
    if (onHoverText)
        onHoverText (hoverTextAt (event.getPosition() + juce::Point<int> (originX, originY)));
}

void DriveDial::mouseExit (const juce::MouseEvent&)
{
    if (onHoverText)
        onHoverText ({});
}

void DriveDial::mouseDown (const juce::MouseEvent& event)
{
    // The dial drags in normalised units.
    startDrag (event.getPosition(), getNormalisedValue());
    dragStartDb = getDriveDb();

    // Decided once at the press: pressing or releasing Shift later neither starts nor ends a hold.
    // A right-button press never holds, as it means a fine drag.
    holding = event.mods.isShiftDown() && event.mods.isLeftButtonDown();
    if (holding && onShiftDragStart)
        onShiftDragStart();
}

void DriveDial::mouseDrag (const juce::MouseEvent& event)
{
    const bool fine = event.mods.isCtrlDown() || event.mods.isRightButtonDown();
    const float factor = fine ? 0.1f : 1.0f;
    // Measured from the press rather than from the last event, so snapping errors do not add up.
    // Moving up raises the value: 40 pixels from 0.3 gives 0.5, or 0.32 in fine mode.
    const float n = getDragStartValue() + (float) (getDragStartPosition().y - event.getPosition().y) * 0.005f * factor;

    setValueFromEditor (normalisedToDb (n));

    // The value is read back after snapping, and the figure is the total since the press, not a
    // step to be added to earlier ones.
    if (holding && onShiftDragDelta)
        onShiftDragDelta (getDriveDb() - dragStartDb);
}

void DriveDial::mouseUp (const juce::MouseEvent&)
{
    if (holding)
    {
        // The owner hears the end of the hold before Drive's own drag is closed below.
        if (onShiftDragEnd)
            onShiftDragEnd();
        holding = false;
    }

    endDrag();
}

void DriveDial::mouseDoubleClick (const juce::MouseEvent& event)
{
    setValueFromEditor (0.0f);

    // Should the double-click arrive while the button is still held, the rest
    // of that press continues from the reset value instead of undoing it.
    restartDrag (event.getPosition(), getNormalisedValue());
    // The reset counts as part of the hold: a press at 4 dB reports -4, because restarting the
    // drag leaves dragStartDb alone.
    if (isDragging() && holding && onShiftDragDelta)
        onShiftDragDelta (getDriveDb() - dragStartDb);
}

void DriveDial::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    const float dy = wheelStep (event, wheel);
    if (dy == 0.0f)
        return;

    // A step of 1 moves 4 percent of the dial's travel before snapping.
    setValueFromEditor (wheelStepValue (getDriveDb(), normalisedToDb (getNormalisedValue() + dy * 0.04f), dy));
}
