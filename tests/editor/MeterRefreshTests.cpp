/*
 * Follows the meter readings from the engine to the editor's display, and the edits that travel
 * back to the host. makeReadoutSnapshot is tested alone with a table of readings. Most fixture
 * tests replace the editor's reader callbacks and stop its timers, so each refreshMeters or
 * refreshViewAndHost call is one tick under the test's control. The dial is fed on every tick, the
 * readout panel and the channel format on every second one, which is why several tests tick in
 * pairs. The last tests send arrow keys and mouse events and check the gestures the host recorded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/MeterRefresh.h"
#include "editor/PluginEditorTestSupport.h"

using namespace EditorTestSupport;

namespace
{
// Stands for a reading that isn't a number. It compares unequal to everything, itself included, so
// results need std::isnan rather than an equality check.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// The editor with its engine reads replaced by values the test sets.
struct MeterRefreshTest : EditorFixture
{
    // Returned by the editor's readMeters callback on each call, so a change made here is seen
    // from the next tick on.
    MeterReadings readings;
    // Plays the engine's cancel flag: a test raises it and the editor's tick takes it.
    bool cancelRaised = false;
    // The time the readout panel sees. It moves only when a test adds to it, so a hold can run out
    // without real waiting.
    double clock = 1000.0;

    // Opens the editor cut off from its timers and its engine. Use this where a test sets its own
    // readings, and openEditor where the real engine has to take part.
    PluginEditor& openFedEditor()
    {
        auto& e = openEditor();
        // With both timers stopped, ticks come only from the test, which keeps the odd and even
        // counts below predictable.
        e.stopTimer (PluginEditor::meterTimerId);
        e.stopTimer (PluginEditor::viewTimerId);
        e.readMeters = [this] { return readings; };
        // Reads and clears the flag in one step, so each raise is delivered to a single tick.
        e.takeMatchCancelled = [this] { return std::exchange (cancelRaised, false); };
        e.readoutPanel.clock = [this] { return clock; };
        return e;
    }

    void setMatch (bool on)
    {
        setParameter (*processor, matchParamId, on ? 1.0f : 0.0f);
    }
};
} // namespace

TEST (MeterRefresh, ReadoutRecordFromTheReadings)
{
    MeterReadings readings;
    // Each field gets a different number, so two fields swapped on the way to the readout would
    // show.
    readings.snapshot.inputPeakDb = -3.0f;
    readings.snapshot.clipDepthDb = 2.0f;
    readings.snapshot.clipPercent = 1.5f;
    readings.snapshot.truePeakDb = -0.4f;
    readings.snapshot.truePeakMaxDb = -0.2f;
    readings.snapshot.integratedLufs = -9.0f;
    readings.snapshot.loudnessRange = 4.0f;
    readings.snapshot.lfePeakDb = -12.0f;
    readings.snapshot.clipShareFront = 60.0f;
    readings.snapshot.clipShareSurround = 30.0f;
    readings.snapshot.clipShareHeight = 10.0f;
    readings.snapshot.loudnessValid = true;
    // Trim is stored as a positive amount and shown as a negative gain: 4.5 here reads as -4.5 dB
    // below.
    readings.trimValue = 4.5f;

    // The value is input minus output loudness, less the captured difference while MATCH is on. In
    // the second row that is -18 - (-13) = -5, and -5 - (-4) = -1: the output has drifted 1 dB
    // louder since the capture. With MATCH off nothing is subtracted, so -18 - (-14) gives -4.
    struct Case
    {
        bool matchOn;
        float input, output, captured;
        float value;
        bool valid;
    };
    // Loudness of -100, -120 or NaN counts as not measured, on either side. The result is then
    // invalid and its value is 0, so no figure computed from a placeholder reaches the display.
    const Case cases[] = {
        { true, -18.0f, -14.0f, -4.0f, 0.0f, true }, // no drift
        { true, -18.0f, -13.0f, -4.0f, -1.0f, true },
        { true, -18.0f, -100.0f, -4.0f, 0.0f, false }, // output without measurement
        { true, -120.0f, -14.0f, -4.0f, 0.0f, false },
        { false, -18.0f, -14.0f, -4.0f, -4.0f, true }, // what MATCH would capture now
        { false, -18.0f, -100.0f, 0.0f, 0.0f, false },
        { false, notANumber, -14.0f, 0.0f, 0.0f, false },
    };

    for (const auto& c : cases)
    {
        // Only these three fields change from row to row; the snapshot fields set above must come
        // through unchanged each time.
        readings.inputShortTermLufs = c.input;
        readings.outputShortTermLufs = c.output;
        readings.capturedDifferenceDb = c.captured;
        const auto r = MeterRefresh::makeReadoutSnapshot (readings, c.matchOn);

        EXPECT_FLOAT_EQ (r.matchValueDb, c.value) << c.input << " " << c.output << " " << c.matchOn;
        EXPECT_EQ (r.matchValueValid, c.valid) << c.input << " " << c.output << " " << c.matchOn;
        EXPECT_EQ (r.matchEngaged, c.matchOn);
        EXPECT_FLOAT_EQ (r.trimDb, -4.5f);
        EXPECT_FLOAT_EQ (r.inputPeakDb, -3.0f);
        EXPECT_FLOAT_EQ (r.clipDepthDb, 2.0f);
        EXPECT_FLOAT_EQ (r.clipPercent, 1.5f);
        EXPECT_FLOAT_EQ (r.truePeakDb, -0.4f);
        EXPECT_FLOAT_EQ (r.truePeakMaxDb, -0.2f);
        EXPECT_FLOAT_EQ (r.integratedLufs, -9.0f);
        EXPECT_FLOAT_EQ (r.loudnessRange, 4.0f);
        EXPECT_FLOAT_EQ (r.lfePeakDb, -12.0f);
        EXPECT_FLOAT_EQ (r.clipShareFront, 60.0f);
        EXPECT_FLOAT_EQ (r.clipShareSurround, 30.0f);
        EXPECT_FLOAT_EQ (r.clipShareHeight, 10.0f);
        EXPECT_TRUE (r.loudnessValid);
    }
}

TEST (MeterRefresh, NoTrimReadsAsPlainZero)
{
    MeterReadings readings;
    readings.trimValue = 0.0f;
    const auto r = MeterRefresh::makeReadoutSnapshot (readings, false);
    // Flipping the sign of 0.0f gives -0.0f, which equals 0 in a comparison but can print with a
    // minus. Only signbit tells the two apart, and the text check covers what the user sees.
    EXPECT_FALSE (std::signbit (r.trimDb));
    EXPECT_EQ (ReadoutPanel::formatDecibels (r.trimDb), "0.0 dB");
}

TEST_F (MeterRefreshTest, ReadoutPanelIsFedEveryOtherTickStartingWithTheSecond)
{
    auto& e = openFedEditor();
    // Taken before the first tick, as the state the panel must still show after it.
    const auto initial = e.readoutPanel.getReadouts();

    readings.snapshot.inputPeakDb = -6.0f;
    e.refreshMeters();
    EXPECT_EQ (e.meterTickCount, 1);
    EXPECT_EQ (e.readoutPanel.getReadouts(), initial);

    e.refreshMeters();
    EXPECT_EQ (e.meterTickCount, 2);
    EXPECT_FLOAT_EQ (e.readoutPanel.getReadouts().inputPeakDb, -6.0f);

    // Changed just before an odd tick, so a panel fed on every tick would already show -5 one step
    // too early.
    readings.snapshot.inputPeakDb = -5.0f;
    e.refreshMeters(); // tick 3: nothing
    EXPECT_FLOAT_EQ (e.readoutPanel.getReadouts().inputPeakDb, -6.0f);
    e.refreshMeters(); // tick 4
    EXPECT_FLOAT_EQ (e.readoutPanel.getReadouts().inputPeakDb, -5.0f);
}

TEST_F (MeterRefreshTest, DialRepaintsOnlyWhenItsValuesMoveByTheirTolerance)
{
    auto& e = openFedEditor();

    struct Step
    {
        // The reading fed in, followed by the level the dial should hold afterwards.
        float signal, clip;
        float shownSignal, shownClip;
    };
    // The move is measured from the value shown, not from the previous reading. The last row is
    // only 0.01 from the reading before it but 0.02 from the -20.00 on display, so it goes
    // through. Small steps can't add up to an unseen drift.
    const Step steps[] = {
        { -20.00f, 1.000f, -20.00f, 1.000f },
        { -19.99f, 1.009f, -20.00f, 1.000f }, // below both tolerances: no repaint
        { -19.98f, 1.015f, -19.98f, 1.015f }, // 0.02 counts as a move
    };
    for (const auto& step : steps)
    {
        readings.snapshot.signalLevelDb = step.signal;
        readings.snapshot.clipActivityDb = step.clip;
        e.refreshMeters(); // the dial is fed on every tick
        EXPECT_FLOAT_EQ (e.driveDial.getSignalLevel(), step.shownSignal) << step.signal;
        EXPECT_FLOAT_EQ (e.driveDial.getClipActivity(), step.shownClip) << step.clip;
    }

    // A difference with NaN is never at or above a tolerance, so a plain comparison would leave
    // the old level standing. The dial must take the NaN over all the same.
    readings.snapshot.signalLevelDb = notANumber;
    e.refreshMeters();
    EXPECT_TRUE (std::isnan (e.driveDial.getSignalLevel()));
}

TEST_F (MeterRefreshTest, CancelledMatchIsSwitchedOffAndTheHostIsTold)
{
    // The real engine: with no loudness measured yet, switching MATCH on
    // cancels itself and raises the flag for the editor.
    auto& e = openEditor();
    // Only the meter timer is stopped here; the readers stay connected to the real engine, because
    // its cancel flag is what is tested.
    e.stopTimer (PluginEditor::meterTimerId);
    setMatch (true);
    // Before the tick the two sides disagree: the engine has cancelled while the parameter still
    // says on. The next refreshMeters brings them together.
    EXPECT_GT (parameterOf (*processor, matchParamId).getValue(), 0.5f);
    EXPECT_TRUE (processor->meteringEngine.isMatchCancelled());

    // Forgets the notifications from switching MATCH on, so what follows holds only those of the
    // tick.
    host.events.clear();
    host.parameterChanges.clear();
    e.refreshMeters();
    EXPECT_EQ (parameterOf (*processor, matchParamId).getValue(), 0.0f);
    EXPECT_FALSE (processor->meteringEngine.isMatchCancelled());
    // Exactly one change is expected: the index of the MATCH parameter with the value 0.
    const std::vector<std::pair<int, float>> told { { parameterOf (*processor, matchParamId).getParameterIndex(), 0.0f } };
    EXPECT_EQ (host.parameterChanges, told);
    EXPECT_TRUE (host.events.empty()); // no change gesture around it
    EXPECT_FALSE (e.utilityRow.getMatchButton().getToggleState());

    // prepareToPlay cancels MATCH too; an open editor follows within one tick.
    setMatch (true);
    // The cancel happens inside the processor while the parameter stays on, so it again takes a
    // tick of the editor to switch it off.
    processor->prepareToPlay (48000.0, 256);
    e.refreshMeters();
    EXPECT_EQ (parameterOf (*processor, matchParamId).getValue(), 0.0f);
    processor->releaseResources();
}

TEST_F (MeterRefreshTest, CancelFlagWithMatchAlreadyOffChangesNothing)
{
    auto& e = openFedEditor();
    setMatch (false);
    cancelRaised = true;
    e.refreshMeters();
    // The flag must be taken even when there is nothing to switch off. Left raised, it would still
    // be there for a later tick that finds MATCH on.
    EXPECT_FALSE (cancelRaised);
    EXPECT_EQ (parameterOf (*processor, matchParamId).getValue(), 0.0f);
}

TEST_F (MeterRefreshTest, HoldStartsWhenMatchIsEngagedWithBothLoudnessValues)
{
    auto& e = openFedEditor();
    // The panel is fed on even ticks only. Two ticks always include one feed, whatever the count
    // was before.
    auto tickPair = [&e] {
        e.refreshMeters();
        e.refreshMeters();
    };

    readings.inputShortTermLufs = -18.0f;
    readings.outputShortTermLufs = -14.0f;
    tickPair();
    // Both loudness values are present but MATCH is off, so the values alone must not start a
    // hold.
    EXPECT_FALSE (e.readoutPanel.isHoldRunning());

    setMatch (true);
    tickPair();
    EXPECT_TRUE (e.readoutPanel.isHoldRunning());
    // The editor remembers the last state it saw, so it can tell MATCH being switched on from
    // MATCH staying on.
    EXPECT_TRUE (e.lastMatchEngaged);

    // Still engaged: no new hold once the first has run out.
    clock += 2500.0;
    tickPair();
    EXPECT_FALSE (e.readoutPanel.isHoldRunning());

    // Off and on again: a new hold.
    setMatch (false);
    // The off state has to be seen by a feed. Without these ticks the next feed would find MATCH
    // on as before, and no new hold would start.
    tickPair();
    setMatch (true);
    tickPair();
    EXPECT_TRUE (e.readoutPanel.isHoldRunning());

    // Engaged while a loudness value is missing: no hold.
    clock += 2500.0;
    // The clock has just moved past the hold started above, so a hold found running at the end
    // could only be a new one.
    setMatch (false);
    tickPair();
    // -100 counts as not measured, so there is no valid value to hold when MATCH goes on.
    readings.outputShortTermLufs = -100.0f;
    setMatch (true);
    tickPair();
    EXPECT_FALSE (e.readoutPanel.isHoldRunning());
}

TEST_F (MeterRefreshTest, ChannelFormatTextFollowsTheLayout)
{
    auto& e = openFedEditor();
    // The text is already right when the editor opens, before the first tick.
    EXPECT_EQ (e.topStrip.getChannelFormat(), processor->getChannelFormatName());

    juce::AudioProcessor::BusesLayout surround;
    surround.inputBuses.add (juce::AudioChannelSet::create5point1());
    surround.outputBuses.add (juce::AudioChannelSet::create5point1());
    ASSERT_TRUE (processor->setBusesLayout (surround));

    // The first tick is odd, and the format is refreshed together with the readouts on even ones,
    // so the new layout shows one tick later.
    e.refreshMeters();
    EXPECT_NE (e.topStrip.getChannelFormat(), "5.1"); // odd tick
    e.refreshMeters();
    EXPECT_EQ (e.topStrip.getChannelFormat(), "5.1");
}

TEST_F (MeterRefreshTest, PendingDisplayUpdateReachesTheHostExactlyOnce)
{
    auto& e = openFedEditor();
    host.displayUpdates = 0;

    // With nothing pending, a view tick must not bother the host.
    e.refreshViewAndHost();
    EXPECT_EQ (host.displayUpdates, 0);

    processor->hostDisplayUpdatePending = 1;
    // The meter tick must leave the flag alone. The first view tick below delivers it, while the
    // second view tick and timer id 7 find nothing more to send.
    e.timerCallback (PluginEditor::meterTimerId);
    EXPECT_EQ (host.displayUpdates, 0);
    e.timerCallback (PluginEditor::viewTimerId);
    e.timerCallback (PluginEditor::viewTimerId);
    e.timerCallback (7);
    EXPECT_EQ (host.displayUpdates, 1);
}

//==============================================================================
namespace
{
// Builds a left-button event at a position local to the target. The press position equals the
// current one and the drag flag is false, so it serves for presses, releases and double-clicks but
// not for a drag.
juce::MouseEvent dialEvent (juce::Component& target, juce::Point<float> position, int clicks)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                             &target, &target, now, position, now, clicks, false);
}
} // namespace

TEST_F (MeterRefreshTest, ArrowKeysStepDriveAndFlavourInOneGestureEach)
{
    auto& e = openFedEditor();
    const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
    const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);

    struct Case
    {
        int key;
        juce::ModifierKeys mods;
        const juce::String& parameterId;
        float before, after;
    };
    // A plain step on DRIVE is 1 and a Shift step 0.1, with the result held between 0 and 18:
    // 17.95 + 0.1 would be 18.05 and stops at 18, and 0.5 - 1 stops at 0. Flavour has three
    // positions, 0 to 2, and wraps round at both ends. Shift makes no difference to it.
    const Case cases[] = {
        { juce::KeyPress::upKey, shift, driveParamId, 17.95f, 18.0f },
        { juce::KeyPress::upKey, {}, driveParamId, 17.5f, 18.0f },
        { juce::KeyPress::upKey, {}, driveParamId, 2.0f, 3.0f },
        { juce::KeyPress::upKey, ctrl, driveParamId, 2.0f, 3.0f }, // modifiers other than Shift are ignored
        { juce::KeyPress::downKey, {}, driveParamId, 0.5f, 0.0f },
        { juce::KeyPress::downKey, shift, driveParamId, 1.0f, 0.9f },
        { juce::KeyPress::leftKey, {}, flavorParamId, 0.0f, 2.0f }, // VINTAGE -> SHARP
        { juce::KeyPress::leftKey, shift, flavorParamId, 1.0f, 0.0f },
        { juce::KeyPress::rightKey, {}, flavorParamId, 2.0f, 0.0f }, // SHARP -> VINTAGE
        { juce::KeyPress::rightKey, {}, flavorParamId, 1.0f, 2.0f },
    };

    for (const auto& c : cases)
    {
        setParameter (*processor, c.parameterId, c.before);
        // Cleared after the starting value is set, so only the key press is left in the log.
        host.events.clear();

        EXPECT_TRUE (e.keyPressed (juce::KeyPress (c.key, c.mods, 0)));
        // Compared with a small tolerance because the value passes through the parameter's 0 to 1
        // range and back.
        EXPECT_NEAR (plainValue (*processor, c.parameterId), c.after, 1.0e-4f) << c.parameterId << " " << c.before;

        const auto index = juce::String (parameterOf (*processor, c.parameterId).getParameterIndex());
        // Comparing the complete list rules out a second gesture as well as an absent one.
        EXPECT_EQ (host.events, (std::vector<juce::String> { "begin " + index, "end " + index }))
            << c.parameterId << " " << c.before;
    }

    // Any other key is passed on and changes nothing.
    setParameter (*processor, driveParamId, 4.0f);
    host.events.clear();
    for (const auto& key : { juce::KeyPress ('a'), juce::KeyPress (juce::KeyPress::pageUpKey),
                             juce::KeyPress (juce::KeyPress::returnKey) })
        EXPECT_FALSE (e.keyPressed (key));
    EXPECT_FLOAT_EQ (plainValue (*processor, driveParamId), 4.0f);
    EXPECT_TRUE (host.events.empty());
}

TEST_F (MeterRefreshTest, ArrowKeyDuringADragAndADoubleClickNeverNestGestures)
{
    auto& e = openFedEditor();
    auto& dial = e.driveDial;
    setParameter (*processor, driveParamId, 5.0f);
    host.events.clear();

    // An arrow key while the mouse is held on the dial.
    dial.mouseDown (dialEvent (dial, { 220.0f, 170.0f }, 1));
    // The press has already opened a gesture on DRIVE. The key's step from 5 to 6 has to join it,
    // since a second begin would nest.
    EXPECT_TRUE (e.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_FLOAT_EQ (plainValue (*processor, driveParamId), 6.0f);
    dial.mouseUp (dialEvent (dial, { 220.0f, 170.0f }, 1));

    // A double-click: down, up, down, double-click, up.
    dial.mouseDown (dialEvent (dial, { 220.0f, 170.0f }, 1));
    dial.mouseUp (dialEvent (dial, { 220.0f, 170.0f }, 1));
    dial.mouseDown (dialEvent (dial, { 220.0f, 170.0f }, 2));
    // The reset to 0 arrives while the second press is still held, so it too falls inside an open
    // gesture. The release after it must not bring the old value back.
    dial.mouseDoubleClick (dialEvent (dial, { 220.0f, 170.0f }, 2));
    dial.mouseUp (dialEvent (dial, { 220.0f, 170.0f }, 2));
    EXPECT_FLOAT_EQ (plainValue (*processor, driveParamId), 0.0f);

    // The same on the TRIM knob, and a Shift-drag on DRIVE that carries TRIM.
    auto& knob = e.readoutPanel.getTrimKnob();
    setParameter (*processor, trimParamId, 9.0f);
    knob.mouseDown (dialEvent (knob, { 28.0f, 28.0f }, 1));
    knob.mouseUp (dialEvent (knob, { 28.0f, 28.0f }, 1));
    knob.mouseDown (dialEvent (knob, { 28.0f, 28.0f }, 2));
    knob.mouseDoubleClick (dialEvent (knob, { 28.0f, 28.0f }, 2));
    knob.mouseUp (dialEvent (knob, { 28.0f, 28.0f }, 2));
    EXPECT_FLOAT_EQ (plainValue (*processor, trimParamId), 0.0f);

    const auto shiftDrag = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    // The press point stays at y = 170 whatever y is passed, so shifted (120.0f) reads as a drag
    // 50 pixels upwards with Shift held.
    auto shifted = [&dial, shiftDrag] (float y) {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> p (220.0f, y);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, shiftDrag,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &dial, &dial, now, { 220.0f, 170.0f }, now, 1, true);
    };
    dial.mouseDown (shifted (170.0f));
    dial.mouseDrag (shifted (120.0f));
    // At this point the drag is editing DRIVE and TRIM together, and the key has to fit into that
    // without opening another gesture.
    EXPECT_TRUE (e.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    dial.mouseUp (shifted (120.0f));
    // TRIM was 0 after its double-click, so anything above 0 shows that the Shift-drag carried it
    // along.
    EXPECT_GT (plainValue (*processor, trimParamId), 0.0f);

    // These flags cover everything since the log was cleared, not just the last drag.
    EXPECT_FALSE (host.nested);
    EXPECT_FALSE (host.unmatchedEnd);
    EXPECT_TRUE (host.allClosed());
    // Guards the three checks above, which would also hold if no gesture had reached the host at
    // all.
    EXPECT_FALSE (host.events.empty());
}
