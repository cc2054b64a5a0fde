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

float ParameterWidget::getFiniteNormalisedValue() const noexcept
{
    if (parameter == nullptr)
        return 0.0f;

    const float value = parameter->getValue();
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
    attachment->sendInitialUpdate();
}
