#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "editor/EditableValueLabel.h"
#include "editor/PhosphorButtons.h"
#include "editor/ReadoutSnapshot.h"
#include "editor/TrimKnob.h"
#include "theme/GlowRenderer.h"
#include "theme/PhosphorTheme.h"

// The column of measurements on the right of the window: header and alarm
// lamp, the input, output and loudness sections and, for multichannel
// layouts, LFE PEAK and CLIP BAL. Owns the TRIM knob, the "reset" pill and
// the click-to-type TRIM field. It never reads the processor: the editor
// hands it a ReadoutSnapshot and starts the 2-second hold after MATCH is
// engaged. Drawn and hit-tested in the editor's design coordinates (the
// panel sits at 450, 80); child bounds are in the panel's own coordinates.
class ReadoutPanel : public juce::Component,
                     public PhosphorTheme::Listener
{
public:
    ReadoutPanel (PhosphorTheme* theme, juce::RangedAudioParameter* trim,
                  bool hasLfe, bool isSurroundLayout, bool hasHeightChannels);
    ~ReadoutPanel() override;

    std::function<void()> onResetRequested;
    std::function<void (const juce::String&)> onHoverText;

    // Takes the record and repaints while the hold runs or when it differs
    // from the stored one; returns whether it did.
    bool setReadouts (const ReadoutSnapshot& r);
    const ReadoutSnapshot& getReadouts() const noexcept { return readouts; }

    // The MATCH hold: 2000 ms of flickering DRIFT/MATCH row, repainting on
    // every feed.
    void startHold();
    bool isHoldRunning() const;

    // The TRIM readout (the knob's value callback): trimDb = -trim.
    void setTrimReadout (float trim);

    // Row number under a design point, 0 for none (numbering as hoverTextForRow).
    int rowAt (juce::Point<int> designPoint) const;
    bool alarmActive() const noexcept;
    bool rowAlarmActive (int row) const noexcept;
    // The hover text of a row (the alarm text while the row's alarm is on).
    juce::String hoverTextForRow (int row) const;

    bool showsLayoutSection() const noexcept { return showLayoutSection; }

    TrimKnob& getTrimKnob() noexcept { return trimKnob; }
    PhosphorPillButton& getResetButton() noexcept { return resetButton; }
    EditableValueLabel& getValueLabel() noexcept { return valueLabel; }

    // Applies a typed TRIM text: its number's magnitude, clamped to 0..30 dB
    // (text that is not a number gives 0), as one complete gesture.
    void applyTypedTrim (const juce::String& text);

    // The time source of the hold and its flicker (milliseconds); the
    // framework's high-resolution counter unless replaced.
    std::function<double()> clock;

    //==========================================================================
    // Value formats.
    static juce::String formatSignedPeak (float v); // PK IN
    static juce::String formatTruePeak (float v); // TP, TP MAX
    static juce::String formatDecibels (float v); // CLIP DEPTH, TRIM, LFE PEAK
    static juce::String formatPercent (float v); // CLIP %
    static juce::String formatRange (float v); // LRA
    static juce::String formatLoudness (float v); // LUFS-I
    static juce::String formatMatchValue (float v); // DRIFT / MATCH

    static constexpr int originX = 450;
    static constexpr int originY = 80;
    static constexpr double holdDurationMs = 2000.0;

    void themeChanged() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    PhosphorTheme* theme;

    GlowCache pkInGlow, clipDepthGlow, clipPercentGlow, trimGlow, truePeakGlow, truePeakMaxGlow,
        lufsGlow, lraGlow, lfeGlow;
    GlowCache shareFrontGlow, shareSurroundGlow, shareHeightGlow, percentSignGlow;
    GlowCache lampGlow, lfeDotGlow, matchValueGlow;

    TrimKnob trimKnob;
    PhosphorPillButton resetButton;
    ReadoutSnapshot readouts;
    EditableValueLabel valueLabel;

    const bool hasLfe;
    const bool isSurroundLayout;
    const bool hasHeightChannels;
    const bool showLayoutSection;

    double holdUntilMs = 0.0;
    bool holdNeedsFinalRepaint = false;

    // One value row: where paint draws it and what it shows of a record.
    struct ValueRow
    {
        GlowCache ReadoutPanel::*cache;
        const char* label;
        float labelX;
        float y;
        float valueHeight;
        bool bold;
        float valueY; // the value's baseline, y when negative
        int alarmRow; // the row whose alarm brightens the value, 0 for none
        juce::String (*format) (const ReadoutSnapshot&);
    };
    static const ValueRow valueRows[];

    double now() const;
    void restyleValueLabel();

    static bool rowAlarmOf (const ReadoutSnapshot& r, int row) noexcept;
    static bool alarmOf (const ReadoutSnapshot& r) noexcept;

    // Repaints the parts that show something else for the stored record than
    // for `before`, and the DRIFT/MATCH row when its colour is changing.
    void repaintChanges (const ReadoutSnapshot& before, bool matchRowChanging);
    void repaintDesignArea (juce::Rectangle<int> designArea);
    juce::Rectangle<int> valueArea (const ValueRow& row, const juce::String& text) const;
    juce::Font valueFont (float height, bool bold) const;

    void drawValueRow (juce::Graphics& g, const ValueRow& row);

    void drawRow (juce::Graphics& g, GlowCache& cache, const juce::String& label, float labelX,
                  const juce::String& value, float y, float valueHeight, bool bold, float valueY, bool alarm);
    void drawHeader (juce::Graphics& g);
    void drawInputSection (juce::Graphics& g);
    void drawOutputSection (juce::Graphics& g);
    void drawLoudnessSection (juce::Graphics& g);
    void drawLayoutSection (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReadoutPanel)
};
