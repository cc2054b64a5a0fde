#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "theme/PhosphorTheme.h"

// What every parameter control of the main window shares: it listens to the
// theme (repainting on a change), edits one parameter through an attachment
// without an undo manager, and keeps the host's change gestures paired for a
// drag, a wheel step or a set value. The control's own constructor calls
// attachToParameter once its members exist, because the attachment reports
// the parameter's current value at once.
class ParameterWidget : public juce::Component,
                        public PhosphorTheme::Listener
{
public:
    // Closes a gesture still open (the control destroyed mid-drag) for the host.
    ~ParameterWidget() override;

    void themeChanged() override;

    // True while a change gesture of this control is open.
    bool isGestureOpen() const noexcept { return gestureDepth > 0; }

    // True between a mouse-down on the control and the next mouse-up.
    bool isDragging() const noexcept { return dragging; }

protected:
    ParameterWidget (PhosphorTheme* theme, juce::RangedAudioParameter* parameter);

    // Makes the attachment (nothing without a parameter) and sends it the
    // current value; every later value reaches onValue too, after a repaint.
    void attachToParameter (std::function<void (float value)> onValue = {});

    // Change gestures. Begin and end pair up: nested begins are counted and
    // only the outermost reaches the host; an end without a begin is ignored.
    void beginGesture();
    void endGesture();

    // Sets a plain value: a step of the gesture that is open, or a complete
    // gesture of its own, so the host never sees nested gestures.
    void setValueFromEditor (float plainValue);

    // A drag: the first mouse-down opens its gesture and anchors it at the
    // press position and `anchorValue` (in the unit the control drags in);
    // the mouse-up closes it. Restarting re-anchors a drag in progress (a
    // double-click during the press), so the rest of the press continues from
    // the new value instead of undoing it; it does nothing outside a drag.
    void startDrag (juce::Point<int> position, float anchorValue);
    void restartDrag (juce::Point<int> position, float anchorValue);
    void endDrag();
    juce::Point<int> getDragStartPosition() const noexcept { return dragStartPosition; }
    float getDragStartValue() const noexcept { return dragStartValue; }

    // The vertical step of a wheel event, turned back for a reversed wheel;
    // zero when the event moves nothing (a mouse button held, or no vertical
    // movement).
    static float wheelStep (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) noexcept;

    // The plain value a wheel step sets: `proposed` limited to the range and
    // snapped to it, unless that lands on `current` again (a step smaller
    // than half a snap interval, as the skewed bottom of a range makes them),
    // then one snap interval from `current` in the step's direction. Every
    // step thus moves the value until the end of the range.
    float wheelStepValue (float current, float proposed, float direction) const;

    // The parameter's normalised value, limited to 0..1, for painting and
    // dragging: a value that is no finite number reads as the parameter's
    // default, so nothing is ever drawn from one. 0 without a parameter.
    float getFiniteNormalisedValue() const noexcept;

    PhosphorTheme* const theme;
    juce::RangedAudioParameter* const parameter;
    std::unique_ptr<juce::ParameterAttachment> attachment;

private:
    juce::Point<int> dragStartPosition;
    float dragStartValue = 0.0f;
    bool dragging = false;
    int gestureDepth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterWidget)
};
