#include "editor/ParameterWidget.h"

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
