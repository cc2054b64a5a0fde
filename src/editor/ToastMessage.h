#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A fading notice drawn over its owner's children: a rounded box with one
// line of white text that fades in, holds one second and fades out.
class ToastMessage : public juce::Component,
                     public juce::MultiTimer
{
public:
    static constexpr int fadeInTimerId = 6;
    static constexpr int fadeOutTimerId = 7;
    static constexpr int holdTimerId = 8;
    static constexpr int fadeInIntervalMs = 25;
    static constexpr int fadeOutIntervalMs = 25;
    static constexpr int holdMs = 1000;

    ToastMessage();
    ~ToastMessage() override;

    // Shows the text: active from alpha 0, fading in (a toast that is still
    // showing starts again from the fade-in).
    void show (const juce::String& message);

    void timerCallback (int timerID) override;
    void paintOverChildren (juce::Graphics& g) override;

    bool active = false;
    float alpha = 0.0f;
    juce::String text;
    juce::Rectangle<int> box;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToastMessage)
};
