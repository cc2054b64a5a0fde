/*
 * Chooses at each press which modifiers switch the slider into velocity mode, then lets
 * juce::Slider run the drag.
 */
#include "editor/FineTuneSlider.h"

void FineTuneSlider::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isLeftButtonDown())
        setVelocityModeParameters (fineSensitivity, fineThreshold, fineOffset, true,
                                   static_cast<juce::ModifierKeys::Flags> (juce::ModifierKeys::shiftModifier
                                                                           | juce::ModifierKeys::ctrlModifier));
    else if (event.mods.isRightButtonDown())
        setVelocityModeParameters (fineSensitivity, fineThreshold, fineOffset, true,
                                   juce::ModifierKeys::rightButtonModifier);

    juce::Slider::mouseDown (event);
}
