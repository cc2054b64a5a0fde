/*
 * Ties a control to the theme and to one parameter, and keeps the host's change gestures balanced.
 * Drags, wheel steps and typed values share one depth counter, so setValueFromEditor can tell
 * whether a gesture is already open. Without an attachment the gesture and value calls do nothing.
 */
#include "editor/ParameterWidget.h"

#include <cmath>

ParameterWidget::ParameterWidget (PhosphorTheme* themeToUse, juce::RangedAudioParameter* parameterToEdit)
    : theme (themeToUse), parameter (parameterToEdit)
{
    jassert (theme != nullptr);
    jassert (parameter != nullptr);

    // The theme is used without a null check here and in the destructor, so it must exist and
    // outlive the control.
    theme->addListener (this);
}

ParameterWidget::~ParameterWidget()
{
    // One end is enough at any depth, because the host was told only of the outermost begin.
    if (attachment != nullptr && gestureDepth > 0)
        attachment->endGesture();

    theme->removeListener (this);
}

void ParameterWidget::themeChanged()
{
    repaint();
}

float ParameterWidget::getFiniteNormalisedValue() const noexcept
{
    if (parameter == nullptr)
        return 0.0f;

    const float value = parameter->getValue();
    // Limiting alone would let NaN through, as its comparisons are all false, so finiteness is
    // tested first.
    return juce::jlimit (0.0f, 1.0f, std::isfinite (value) ? value : parameter->getDefaultValue());
}

void ParameterWidget::attachToParameter (std::function<void (float value)> onValue)
{
    if (parameter == nullptr)
        return;

    attachment = std::make_unique<juce::ParameterAttachment> (*parameter,
                                                              [this, onValue = std::move (onValue)] (float value) {
                                                                  repaint();
                                                                  if (onValue && std::isfinite (value))
                                                                      onValue (value);
                                                              });
    // Sent after the attachment is stored, so onValue can already use it.
    attachment->sendInitialUpdate();
}

float ParameterWidget::wheelStepValue (float current, float proposed, float direction) const
{
    if (parameter == nullptr)
        return proposed;

    const auto& range = parameter->getNormalisableRange();
    const auto legal = [&range] (float value) {
        return range.snapToLegalValue (juce::jlimit (range.start, range.end, value));
    };

    const float snapped = legal (proposed);
    // With an interval of 0.1 and current at 1.0, a proposed 1.04 snaps back to 1.0 and the result
    // becomes 1.1. A continuous range has no interval to step by and returns the snapped value.
    if (snapped != current || ! (range.interval > 0.0f) || direction == 0.0f)
        return snapped;
    return legal (current + std::copysign (range.interval, direction));
}

void ParameterWidget::beginGesture()
{
    // The null test comes first, so the depth stays 0 without an attachment. Two begins and two
    // ends run 1, 2, 1, 0, and the host hears the first and the last.
    if (attachment != nullptr && gestureDepth++ == 0)
        attachment->beginGesture();
}

void ParameterWidget::endGesture()
{
    if (attachment != nullptr && gestureDepth > 0 && --gestureDepth == 0)
        attachment->endGesture();
}

void ParameterWidget::setValueFromEditor (float plainValue)
{
    if (attachment == nullptr)
        return;

    if (gestureDepth > 0)
        attachment->setValueAsPartOfGesture (plainValue);
    else
        attachment->setValueAsCompleteGesture (plainValue);
}

void ParameterWidget::startDrag (juce::Point<int> position, float anchorValue)
{
    // A press that arrives before the last one was released stays in its gesture.
    if (! dragging)
    {
        dragging = true;
        beginGesture();
    }

    dragStartPosition = position;
    dragStartValue = anchorValue;
}

void ParameterWidget::restartDrag (juce::Point<int> position, float anchorValue)
{
    if (! dragging)
        return;

    dragStartPosition = position;
    dragStartValue = anchorValue;
}

void ParameterWidget::endDrag()
{
    // A stray mouse-up must not close a gesture that something other than a drag opened.
    if (! dragging)
        return;

    dragging = false;
    endGesture();
}

float ParameterWidget::wheelStep (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) noexcept
{
    if (event.mods.isAnyMouseButtonDown())
        return 0.0f;

    return wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
}
