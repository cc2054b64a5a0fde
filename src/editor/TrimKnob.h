#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "editor/ParameterWidget.h"
#include "processor/ParameterRanges.h"

// The small TRIM knob of the readout panel: diagonal drag, wheel and
// double-click edit the Trim parameter (0 to 30 dB of attenuation), shown as
// an arc and a pointer. Every edit of Trim from the editor goes through the
// gesture methods below, so a drag here, the DRIVE dial's Shift-drag, a wheel
// step and a typed value never nest change gestures.
class TrimKnob : public ParameterWidget
{
public:
    TrimKnob (PhosphorTheme* theme, juce::RangedAudioParameter* trim);

    std::function<void (float trimDb)> onValueChanged; // the parameter's value reached the knob
    std::function<void (const juce::String&)> onHoverText;

    // Trim in dB of attenuation, read from the parameter.
    float getPlainValue() const;

    // Gestures on Trim, for the DRIVE dial's Shift-drag too. Begin and end
    // pair up (nested begins are counted and only the outermost reaches the
    // host); a complete-gesture value set while a gesture is open becomes a
    // step of that gesture.
    using ParameterWidget::beginGesture;
    using ParameterWidget::endGesture;
    void setValueAsPartOfGesture (float trimDb) { setValueFromEditor (trimDb); }
    void setValueAsCompleteGesture (float trimDb) { setValueFromEditor (trimDb); }

    // Pointer angle in degrees (0 at twelve o'clock, clockwise) for a Trim
    // value: +150 for no attenuation, -150 for 30 dB.
    static float pointerAngle (float trimDb) noexcept;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    static constexpr float maximumTrimDb = ParameterRanges::trim.maximum;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrimKnob)
};
