// The gesture bookkeeping DRIVE and TRIM share: every edit from a drag, the
// wheel, a double-click or a value set elsewhere in the editor reaches the
// host as one begin/end pair, never nested; a control destroyed mid-drag
// still ends its gesture; a double-click during a press is not undone by the
// rest of the press. One table of cases, run over both controls.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "editor/DriveDial.h"
#include "editor/TrimKnob.h"
#include "editor/WidgetTestSupport.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "support/ProcessorParameters.h"

using namespace WidgetTestSupport;

namespace
{
const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };

// One of the two controls on a processor of its own, rebuilt on demand.
struct Control
{
    // Used in failure messages, to tell which control a shared case failed on.
    const char* name;
    juce::String parameterId;
    juce::Rectangle<int> bounds;
    juce::Point<int> centre; // in the control's own coordinates
    // Returns the common base class, so the cases can drive either control through the same
    // pointer.
    std::function<std::unique_ptr<ParameterWidget> (PhosphorTheme*, juce::RangedAudioParameter*)> make;
    std::function<void (ParameterWidget&, float)> setValue; // an arrow key, a typed value
};

// Each setValue casts the widget down without a check, so it may only be given a widget built by
// make of the same entry.
std::vector<Control> bothControls()
{
    return {
        { "DRIVE", driveParamId, { DriveDial::originX, DriveDial::originY, 434, 300 }, { 200, 150 }, [] (PhosphorTheme* theme, juce::RangedAudioParameter* parameter) { return std::make_unique<DriveDial> (theme, parameter); }, [] (ParameterWidget& widget, float value) { static_cast<DriveDial&> (widget).setDriveDb (value); } },
        { "TRIM", trimParamId, { 0, 0, 56, 56 }, { 28, 28 }, [] (PhosphorTheme* theme, juce::RangedAudioParameter* parameter) { return std::make_unique<TrimKnob> (theme, parameter); }, [] (ParameterWidget& widget, float value) { static_cast<TrimKnob&> (widget).setValueAsCompleteGesture (value); } },
    };
}

// One control with its own processor, theme and gesture log. The order of the members matters:
// parameter comes from processor, gestures needs both, and in destruction the widget goes before
// the theme and processor it uses.
struct ControlOnProcessor
{
    explicit ControlOnProcessor (const Control& c) : control (c) { rebuild(); }

    void rebuild()
    {
        // The new widget is built before the old one is destroyed. If the old one was being
        // dragged, its destructor has to end the open gesture.
        widget = control.make (&theme, parameter);
        widget->setBounds (control.bounds);
    }

    float plainValue() const { return parameter->convertFrom0to1 (parameter->getValue()); }

    // An event at an offset from the control's centre. By default the left button is held; passing
    // {} as mods means no button, which the wheel cases rely on.
    juce::MouseEvent at (juce::Point<int> offset = {}, juce::ModifierKeys mods = left, int clicks = 1)
    {
        return mouseAt (*widget, control.centre + offset, mods, clicks);
    }

    // Only a reference, so the Control must outlive this object. The tests create the subject
    // inside a loop over the table, which stays alive for the whole loop.
    const Control& control;
    PluginProcessor processor;
    PhosphorTheme theme;
    juce::RangedAudioParameter* parameter = processor.valueTreeState.getParameter (control.parameterId);
    std::unique_ptr<ParameterWidget> widget;
    GestureLog gestures { processor, parameter->getParameterIndex() };
};
} // namespace

TEST (ParameterWidgetGestures, EveryEditReachesTheHostAsBeginEndPairsNeverNested)
{
    struct Case
    {
        const char* what;
        // Performs the edit; the expected string is the sequence of begins and ends it leaves in
        // the log.
        std::function<void (ControlOnProcessor&)> act;
        const char* expected;
    };
    const Case cases[] = {
        { "drag",
          [] (ControlOnProcessor& c) {
              c.widget->mouseDown (c.at());
              c.widget->mouseDrag (c.at ({ 5, -10 }));
              c.widget->mouseDrag (c.at ({ 10, -20 }));
              c.widget->mouseUp (c.at ({ 10, -20 }));
          },
          "begin end" },
        { "wheel step", [] (ControlOnProcessor& c) { c.widget->mouseWheelMove (c.at ({}, {}), wheelOf (0.5f)); },
          "begin end" },
        { "double-click as the framework orders it",
          [] (ControlOnProcessor& c) { doubleClickAsTheFrameworkOrdersIt (*c.widget, c.control.centre); },
          "begin end begin end begin end" },
        { "double-click arriving while the button is held",
          [] (ControlOnProcessor& c) {
              // The press opens the gesture and the double-click edits within it, so one pair is
              // expected for all four events.
              c.widget->mouseDown (c.at ({}, left, 2));
              c.widget->mouseDoubleClick (c.at ({}, left, 2));
              c.widget->mouseDrag (c.at ({}, left, 2));
              c.widget->mouseUp (c.at ({}, left, 2));
          },
          "begin end" },
        { "value set during a drag",
          [] (ControlOnProcessor& c) {
              c.widget->mouseDown (c.at());
              c.widget->mouseDrag (c.at ({ 0, -10 }));
              // The value is set while the drag's gesture is open and must join it; a pair of its
              // own would nest.
              c.control.setValue (*c.widget, 4.0f);
              c.widget->mouseDrag (c.at ({ 0, -20 }));
              c.widget->mouseUp (c.at ({ 0, -20 }));
          },
          "begin end" },
        { "value set alone", [] (ControlOnProcessor& c) { c.control.setValue (*c.widget, 4.0f); }, "begin end" },
        { "wheel while a button is held, and a wheel step of nothing",
          [] (ControlOnProcessor& c) {
              // The first wheel event has the left button held and is ignored. The second has no
              // button but moves by nothing, so it must not open an empty gesture.
              c.widget->mouseWheelMove (c.at(), wheelOf (0.5f));
              c.widget->mouseWheelMove (c.at ({}, {}), wheelOf (0.0f));
          },
          "" },
        { "control destroyed mid-drag",
          [] (ControlOnProcessor& c) {
              c.widget->mouseDown (c.at());
              c.widget->mouseDrag (c.at ({ 0, -10 }));
              // Replaces the control without a mouse-up, so the end can only come from the
              // destruction.
              c.rebuild();
          },
          "begin end" },
    };

    for (const auto& control : bothControls())
        for (const auto& c : cases)
        {
            // A fresh processor and control for each case, so a gesture left open by one can't
            // affect the next.
            ControlOnProcessor subject (control);
            // Starts away from both 0, where a double-click leads, and 4, the value the cases set,
            // so each of those edits is a real change. The log is cleared afterwards to drop this
            // setup.
            setParameter (*subject.parameter, 10.0f);
            subject.gestures.events.clear();
            c.act (subject);
            EXPECT_EQ (subject.gestures.sequence(), c.expected) << control.name << ": " << c.what;
            // Checked on whichever widget is current. In the destroyed case that is the
            // replacement, which must not start out dragging.
            EXPECT_FALSE (subject.widget->isGestureOpen()) << control.name << ": " << c.what;
            EXPECT_FALSE (subject.widget->isDragging()) << control.name << ": " << c.what;
        }
}

TEST (ParameterWidgetGestures, ADoubleClickDuringAPressIsNotUndoneByTheRestOfThePress)
{
    for (const auto& control : bothControls())
    {
        ControlOnProcessor subject (control);
        setParameter (*subject.parameter, 10.0f);
        subject.widget->mouseDown (subject.at ({}, left, 2));
        subject.widget->mouseDoubleClick (subject.at ({}, left, 2));
        // A drag with no movement. If the control still worked from the value at the press, this
        // would put 10 back.
        subject.widget->mouseDrag (subject.at ({}, left, 2));
        subject.widget->mouseUp (subject.at ({}, left, 2));
        EXPECT_FLOAT_EQ (subject.plainValue(), 0.0f) << control.name;
    }
}
