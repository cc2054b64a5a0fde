#pragma once

// What the widget tests share: a log of one parameter's change gestures as
// the host sees them, synthetic mouse and wheel events, and a step of the
// framework's message loop for work a widget posts to itself.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
// The framework's own step of its message loop (what the plug-in client's
// message thread calls); runs one batch of pending messages.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace WidgetTestSupport
{
// Delivers every message posted so far (a text editor's Return, for one).
inline void deliverPendingMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

// Change gestures of one parameter, in the order the host receives them.
struct GestureLog : juce::AudioProcessorListener
{
    GestureLog (juce::AudioProcessor& p, int index) : processor (p), parameterIndex (index) { processor.addListener (this); }
    ~GestureLog() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        if (index == parameterIndex)
            events.add ("begin");
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        if (index == parameterIndex)
            events.add ("end");
    }

    juce::String sequence() const { return events.joinIntoString (" "); }
    int count (const juce::String& event) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e == event ? 1 : 0;
        return n;
    }

    juce::AudioProcessor& processor;
    int parameterIndex;
    juce::StringArray events;
};

// A mouse event at a point in the component's own coordinates.
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<int> local, juce::ModifierKeys mods = {},
                                 int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    const auto position = local.toFloat();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, clicks, false };
}

// A mouse event at a design-area point, for a widget placed at origin.
inline juce::MouseEvent mouseAtDesign (juce::Component& component, juce::Point<int> origin, int designX, int designY,
                                       juce::ModifierKeys mods = {})
{
    return mouseAt (component, { designX - origin.x, designY - origin.y }, mods);
}

// A double-click in the order the framework delivers it: two presses, the
// second with a click count of 2, then the double-click itself.
inline void doubleClickAsTheFrameworkOrdersIt (juce::Component& component, juce::Point<int> at)
{
    const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
    component.mouseDown (mouseAt (component, at, left));
    component.mouseUp (mouseAt (component, at, left));
    component.mouseDown (mouseAt (component, at, left, 2));
    component.mouseUp (mouseAt (component, at, left, 2));
    component.mouseDoubleClick (mouseAt (component, at, left, 2));
}

inline juce::MouseWheelDetails wheelOf (float deltaY, bool reversed = false)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = deltaY;
    wheel.isReversed = reversed;
    return wheel;
}
} // namespace WidgetTestSupport
