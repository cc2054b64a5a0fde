#include "editor/ParameterWidget.h"

#include <cmath>

ParameterWidget::ParameterWidget (PhosphorTheme* themeToUse, juce::RangedAudioParameter* parameterToEdit)
    : theme (themeToUse), parameter (parameterToEdit)
{
    jassert (theme != nullptr);
    jassert (parameter != nullptr);

    theme->addListener (this);
}

ParameterWidget::~ParameterWidget()
{
    theme->removeListener (this);
}

void ParameterWidget::themeChanged()
{
    repaint();
}

void ParameterWidget::attachToParameter (std::function<void (float value)> onValue)
{
    if (parameter == nullptr)
        return;

    attachment = std::make_unique<juce::ParameterAttachment> (*parameter,
                                                              [this, onValue = std::move (onValue)] (float value) {
                                                                  repaint();
                                                                  if (onValue)
                                                                      onValue (value);
                                                              });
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
    if (snapped != current || ! (range.interval > 0.0f) || direction == 0.0f)
        return snapped;
    return legal (current + std::copysign (range.interval, direction));
}
