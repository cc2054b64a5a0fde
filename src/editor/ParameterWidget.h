#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "theme/PhosphorTheme.h"

// What every parameter control of the main window shares: it listens to the
// theme (repainting on a change) and edits one parameter through an
// attachment without an undo manager. The control's own constructor calls
// attachToParameter once its members exist, because the attachment reports
// the parameter's current value at once.
class ParameterWidget : public juce::Component,
                        public PhosphorTheme::Listener
{
public:
    ~ParameterWidget() override;

    void themeChanged() override;

protected:
    ParameterWidget (PhosphorTheme* theme, juce::RangedAudioParameter* parameter);

    // Makes the attachment (nothing without a parameter) and sends it the
    // current value; every later value reaches onValue too, after a repaint.
    void attachToParameter (std::function<void (float value)> onValue = {});

    // The parameter's normalised value, limited to 0..1, for painting and
    // dragging: a value that is no finite number reads as the parameter's
    // default, so nothing is ever drawn from one. 0 without a parameter.
    float getFiniteNormalisedValue() const noexcept;

    PhosphorTheme* const theme;
    juce::RangedAudioParameter* const parameter;
    std::unique_ptr<juce::ParameterAttachment> attachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterWidget)
};
