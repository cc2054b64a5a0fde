#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <array>
#include <optional>
#include <vector>

#include "theme/GlowRenderer.h"
#include "editor/ParameterWidget.h"

// The large DRIVE dial: vertical drag, wheel and double-click edit the Drive
// parameter; an outer segmented arc shows the level reaching the clipper and
// an inner ring how deep the clipper works. A Shift-drag reports its DRIVE
// change to the owner, who moves TRIM by the same amount. Laid out, drawn and
// hit-tested in the editor's design coordinates (the dial sits at 16, 80).
class DriveDial : public ParameterWidget
{
public:
    DriveDial (PhosphorTheme* theme, juce::RangedAudioParameter* drive);

    std::function<void()> onShiftDragStart;
    std::function<void (float deltaDb)> onShiftDragDelta; // DRIVE change since the drag began
    std::function<void()> onShiftDragEnd;
    std::function<void (const juce::String&)> onHoverText;

    // Readouts fed by the editor's meter tick. Each repaints only when the
    // value moved by its tolerance (0.02 dB signal, 0.01 dB clip) or more, a
    // NaN always counting as a move; returns whether it repainted.
    bool setSignalLevel (float dB);
    bool setClipActivity (float dB);
    float getSignalLevel() const noexcept { return signalLevelDb; }
    float getClipActivity() const noexcept { return clipActivityDb; }

    // DRIVE in dB, read from the parameter.
    float getDriveDb() const;

    // Sets DRIVE (the editor's arrow keys): one complete gesture, or a step
    // of the drag gesture in progress, so the host never sees nested gestures.
    void setDriveDb (float dB);

    // The hover text of the zone under a design point (empty outside all zones).
    juce::String hoverTextAt (juce::Point<int> designPoint) const;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    //==========================================================================
    // Geometry in design units. Angles in degrees, 0 at twelve o'clock,
    // growing clockwise.
    static constexpr float centreX = 236.0f;
    static constexpr float centreY = 250.0f;
    static constexpr int originX = 16; // the dial's position in the design area
    static constexpr int originY = 80;
    static constexpr int signalSegmentCount = 40;
    static constexpr float signalSegmentWidth = 285.0f / 40.0f;

    static juce::Point<float> pointAt (float angleDegrees, float radius) noexcept;

    // End angle of the signal arc, or nothing when no arc is drawn.
    static std::optional<float> signalArcEndAngle (float signalLevelDb) noexcept;
    // How many segments reach up to an end angle.
    static int signalArcSegmentsTo (float endAngle) noexcept;
    // End angle of the clip ring, or nothing when it is dark.
    static std::optional<float> clipRingEndAngle (float clipActivityDb) noexcept;
    // The signal arc's own colour table (not subject to the intensity).
    static juce::Colour signalArcColour (float t) noexcept;
    // "+2.5": DRIVE with one decimal, "+" for values from 0 up.
    static juce::String formatDrive (float dB);

private:
    float signalLevelDb = -140.0f;
    float clipActivityDb = 0.0f;

    float dragStartDb = 0.0f; // where a Shift-drag's DRIVE change counts from
    bool holding = false;

    GlowCache signalArcGlow;
    GlowCache clipRingGlow;
    GlowCache valueTextGlow;
    GlowCache zeroMarkGlow;
    GlowCache zeroLabelGlow;

    // The end angles the two cached halos were rendered for: a new value
    // changes the halo only near the stretch between them and the new end.
    float signalArcGlowEnd = -150.0f;
    float clipRingGlowEnd = -135.0f;

    float getNormalisedValue() const;
    float normalisedToDb (float normalised) const;

    // Repaint what a new readout changes: the stretch of the arc or ring
    // between the old and the new end, with the reach of its halo (or, for
    // the ring, both halo areas when its halo moves).
    void repaintSignalArcChange (std::optional<float> before, std::optional<float> after);
    void repaintClipRingChange (std::optional<float> before, std::optional<float> after);
    void repaintDesignArea (juce::Rectangle<int> designArea);

    // Outlines of the dial's fixed strokes (the two tracks and every whole
    // arc segment), made once for each scale they are drawn at: the window's
    // and the signal arc halo's. Filling one gives exactly what stroking the
    // path at that scale gives.
    struct FixedStrokes
    {
        float scale = 0.0f;
        juce::Path signalTrack;
        juce::Path clipTrack;
        std::vector<juce::Path> segments;
    };
    std::array<FixedStrokes, 2> fixedStrokes;
    size_t lastFixedStrokes = 0;
    const FixedStrokes& fixedStrokesFor (juce::Graphics& g);

    void drawSignalTrack (juce::Graphics& g);
    void drawSignalArc (juce::Graphics& g);
    void drawZeroMark (juce::Graphics& g);
    void drawScaleTicks (juce::Graphics& g);
    void drawClipTrack (juce::Graphics& g);
    void drawClipRing (juce::Graphics& g);
    void drawKnobFace (juce::Graphics& g);
    void drawLabels (juce::Graphics& g);
    void drawValueText (juce::Graphics& g);
    void drawZeroLabel (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriveDial)
};
