// The utility row on a real processor: the A|B and Copy sequence, the
// slots-differ dot, MATCH and BYPASS as single gestures, hover forwarding.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/UtilityRow.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "support/ProcessorParameters.h"
#include "theme/ThemeTestSupport.h"

using namespace ThemeTestSupport;

namespace
{
// Logs gesture begins and ends for any parameter of the processor, in order and with the parameter
// index. Value changes are ignored, but their callbacks must exist because they are pure virtual
// in the base. It is registered from construction to destruction, so the processor must outlive
// it.
struct GestureCounter : juce::AudioProcessorListener
{
    explicit GestureCounter (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~GestureCounter() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.add ("begin " + juce::String (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.add ("end " + juce::String (index)); }

    juce::AudioProcessor& processor;
    juce::StringArray events;
};

// One left-button event at (5, 5), a point inside all four buttons. Position and mouse-down
// position are equal and the drag flag is false, so a press and release made from it count as a
// plain click.
juce::MouseEvent mouseOn (juce::Component& component)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> position (5.0f, 5.0f);
    return { juce::Desktop::getInstance().getMainMouseSource(), position,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, position, now, 1, false };
}

// The literal is split because a hex escape takes in all hex digits that follow: "\x92B" would be
// read as a single escape. The bytes e2 86 92 are the right arrow in UTF-8. The next constant is
// split for the same reason, as A is a hex digit too.
const juce::String aToB = juce::String (juce::CharPointer_UTF8 ("A\xe2\x86\x92"
                                                                "B"));
const juce::String bToA = juce::String (juce::CharPointer_UTF8 ("B\xe2\x86\x92"
                                                                "A"));

// A row wired to the state tree and the A|B slots of a real processor. The row is declared last
// and so destroyed first, while the processor and theme it points to still exist.
class UtilityRowTest : public ::testing::Test
{
protected:
    UtilityRowTest() { row.setBounds (16, 452, 668, 24); }

    // A press and release on the button, as its window would deliver them
    // (the mouse handlers are public on juce::Component).
    static void click (juce::Component& button)
    {
        // The press has to come first: a juce::Button triggers its click on release, and only if
        // it was down before.
        button.mouseDown (mouseOn (button));
        button.mouseUp (mouseOn (button));
    }

    // The ID must exist in the processor's state. This lookup and the next return null for an
    // unknown one, and both results are dereferenced at once.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.valueTreeState.getParameter (id); }
    // The raw value is in the parameter's own units: dB for Drive, 0 or 1 for a switch.
    float value (const juce::String& id) { return processor.valueTreeState.getRawParameterValue (id)->load(); }

    void setDrive (float dB) { setParameter (processor, driveParamId, dB); }

    juce::Image render (const juce::String& name)
    {
        const auto image = paintComponent (row, theme.backgroundColour);
        writeArtifact (image, "editor/UtilityRow_" + name + ".png");
        return image;
    }

    PluginProcessor processor;
    PhosphorTheme theme;
    UtilityRow row { &theme, &processor.valueTreeState, &processor.abStateSlots };
};
} // namespace

// Button bounds are relative to the row, not to its place at (16, 452). The right-hand pair is set
// from the row's end: 588 + 80 = 668, and MATCH ends at 502 + 80 = 582, 6 pixels before BYPASS.
// The dot starts 2 pixels after Copy's right edge at 62 + 50 = 112, and (24 - 4) / 2 = 10 centres
// it vertically.
TEST_F (UtilityRowTest, LayoutFollowsTheRowWidth)
{
    EXPECT_EQ (row.getABButton().getBounds(), juce::Rectangle<int> (0, 0, 58, 24));
    EXPECT_EQ (row.getCopyButton().getBounds(), juce::Rectangle<int> (62, 0, 50, 24));
    EXPECT_EQ (row.getMatchButton().getBounds(), juce::Rectangle<int> (502, 0, 80, 24));
    EXPECT_EQ (row.getBypassButton().getBounds(), juce::Rectangle<int> (588, 0, 80, 24));
    EXPECT_EQ (row.slotsDifferDotBounds(), juce::Rectangle<float> (114.0f, 10.0f, 4.0f, 4.0f));
    EXPECT_EQ (row.getABButton().getName(), "AB");
}

TEST_F (UtilityRowTest, ABAndCopySequenceOnTheProcessor)
{
    // A fresh processor: A lit, "A→B", both slots the same state.
    EXPECT_TRUE (row.getABButton().showsSlotA);
    EXPECT_EQ (row.getCopyButton().getButtonText(), aToB);
    EXPECT_FALSE (row.showsSlotsDifferDot());

    // First switch: B is filled with the current state, nothing changes.
    setDrive (6.0f);
    click (row.getABButton());
    EXPECT_FALSE (processor.abStateSlots.isSlotAActive());
    EXPECT_FALSE (row.getABButton().showsSlotA);
    EXPECT_EQ (row.getCopyButton().getButtonText(), bToA);
    // Both slots now hold 6 dB: A was stored as it was left, and B was filled from the same state.
    EXPECT_FLOAT_EQ (value (driveParamId), 6.0f);
    EXPECT_FALSE (row.showsSlotsDifferDot());

    // A change in B, then back to A: A's settings return and the slots differ.
    setDrive (10.0f);
    click (row.getABButton());
    EXPECT_TRUE (row.getABButton().showsSlotA);
    EXPECT_EQ (row.getCopyButton().getButtonText(), aToB);
    // Leaving B stored its 10 dB before A's 6 dB was loaded. Without that order the change made in
    // B would be lost, and the next click could not bring it back.
    EXPECT_FLOAT_EQ (value (driveParamId), 6.0f);
    EXPECT_TRUE (row.showsSlotsDifferDot());

    // And to B again: the change is back.
    click (row.getABButton());
    EXPECT_FLOAT_EQ (value (driveParamId), 10.0f);
    EXPECT_TRUE (row.showsSlotsDifferDot());

    // Copy while B is active: A takes the current state, the slots agree.
    click (row.getCopyButton());
    // A now has the 10 dB that B stored when it was last left, so the comparison finds no
    // difference.
    EXPECT_FALSE (row.showsSlotsDifferDot());
    EXPECT_EQ (row.getCopyButton().getButtonText(), bToA);
    EXPECT_FALSE (processor.abStateSlots.isSlotAActive());

    click (row.getABButton());
    // Loading A leaves Drive at 10 instead of its earlier 6, which proves that the copy reached
    // the slot and not just the dot.
    EXPECT_FLOAT_EQ (value (driveParamId), 10.0f);
    EXPECT_TRUE (row.getABButton().showsSlotA);
}

TEST_F (UtilityRowTest, CopyComparesTheCopiedSlotWithTheOtherAsLastStored)
{
    // Changes the live state while slot A keeps what it stored earlier. The copy writes 3 dB to B
    // and compares that with the stored A, not with the live settings, so the dot lights although
    // A is still the active slot.
    setDrive (3.0f);
    click (row.getCopyButton()); // A active: B = drive 3, A still the state at construction
    EXPECT_EQ (row.getCopyButton().getButtonText(), aToB);
    EXPECT_TRUE (row.showsSlotsDifferDot());
}

TEST_F (UtilityRowTest, ANewRowStartsFromTheProcessorsSlots)
{
    click (row.getABButton());
    // Built while B is active, as when an editor is opened again: the new row must read the active
    // slot from the processor instead of starting at A.
    UtilityRow second { &theme, &processor.valueTreeState, &processor.abStateSlots };
    EXPECT_FALSE (second.getABButton().showsSlotA);
    EXPECT_EQ (second.getCopyButton().getButtonText(), bToA);
}

TEST_F (UtilityRowTest, MatchAndBypassClicksAreSingleGesturesAndFollowTheirParameters)
{
    // A local object, so it leaves the processor's listener list before the fixture's processor is
    // destroyed.
    GestureCounter gestures (processor);
    const auto matchIndex = juce::String (parameter (matchParamId).getParameterIndex());
    const auto bypassIndex = juce::String (parameter (bypassParamId).getParameterIndex());

    click (row.getMatchButton());
    EXPECT_TRUE (row.getMatchButton().getToggleState());
    EXPECT_GT (value (matchParamId), 0.5f);
    click (row.getBypassButton());
    EXPECT_TRUE (row.getBypassButton().getToggleState());
    EXPECT_GT (value (bypassParamId), 0.5f);
    click (row.getBypassButton());
    EXPECT_LT (value (bypassParamId), 0.5f);

    // Three clicks make six events. Comparing the joined text checks their order and number at
    // once, so an extra gesture or one that overlaps another would show.
    EXPECT_EQ (gestures.events.joinIntoString (", "),
               "begin " + matchIndex + ", end " + matchIndex + ", begin " + bypassIndex + ", end " + bypassIndex
                   + ", begin " + bypassIndex + ", end " + bypassIndex);

    // The editor switching MATCH off (no gesture) takes the button with it.
    setParameter (processor, matchParamId, 0.0f);
    // The button has to follow the parameter within the call, as no message loop runs between the
    // change and this check.
    EXPECT_FALSE (row.getMatchButton().getToggleState());
    setParameter (processor, bypassParamId, 1.0f);
    EXPECT_TRUE (row.getBypassButton().getToggleState());
}

TEST_F (UtilityRowTest, HoverTextsAreForwardedAndClearedOnExit)
{
    // onHoverText is still an empty std::function here. Calling it would throw, so the row must
    // test it before forwarding.
    static_cast<juce::Component&> (row.getABButton()).mouseEnter (mouseOn (row.getABButton())); // nothing set: nothing sent

    juce::StringArray texts;
    row.onHoverText = [&] (const juce::String& text) { texts.add (text); };
    // The casts give the braced list one element type; the buttons have different classes, and the
    // loop needs nothing beyond juce::Component.
    for (juce::Component* button : { (juce::Component*) &row.getABButton(), (juce::Component*) &row.getCopyButton(),
                                     (juce::Component*) &row.getMatchButton(), (juce::Component*) &row.getBypassButton() })
    {
        button->mouseEnter (mouseOn (*button));
        button->mouseExit (mouseOn (*button));
    }

    const juce::StringArray expected {
        "A|B -- compare two settings without losing either  click to switch slots",
        "",
        "Copy -- duplicate the current slot's settings onto the other",
        "",
        "MATCH -- equal-loudness bypass reference  press in playback, re-press to re-capture",
        "",
        "BYPASS -- take VORL out of the path  pair with MATCH for a level-matched check",
        "",
    };
    EXPECT_EQ (texts, expected);
}

TEST_F (UtilityRowTest, PaintedSlotsAndDot)
{
    const auto lit = theme.colourForLevel (0.85f);
    // The A and B points lie near the left and right ends of the 58-pixel button. The dot's point
    // is its centre: 114 + 2 and 10 + 2.
    const juce::Point<int> insideA { 4, 4 }, insideB { 54, 4 }, dot { 116, 12 };

    auto image = render ("fresh");
    EXPECT_TRUE (near (image.getPixelAt (insideA.x, insideA.y), lit, 4));
    EXPECT_TRUE (near (image.getPixelAt (insideB.x, insideB.y), theme.backgroundColour, 4));
    EXPECT_TRUE (near (image.getPixelAt (dot.x, dot.y), theme.backgroundColour, 4));

    // The first click leaves 6 dB in both slots. Drive then goes to 9 in B, the second click
    // stores that and returns to A, and the third makes B active again with 6 and 9 in the slots.
    setDrive (6.0f);
    click (row.getABButton());
    setDrive (9.0f);
    click (row.getABButton());
    click (row.getABButton()); // B active, the slots differ
    image = render ("B_slotsDiffer");
    EXPECT_TRUE (near (image.getPixelAt (insideA.x, insideA.y), theme.backgroundColour, 4));
    EXPECT_TRUE (near (image.getPixelAt (insideB.x, insideB.y), lit, 4));
    EXPECT_TRUE (near (image.getPixelAt (dot.x, dot.y), lit, 24));

    // The outline of the A|B button: level 0.18, or 0.7 while the mouse is over it.
    auto& ab = row.getABButton();
    // Sets the state by hand in place of a real mouse, since the clicks above may have left the
    // button in another one. The button is painted alone, so (1, 12) is in its own coordinates, on
    // the left outline at half height.
    ab.setState (juce::Button::buttonNormal);
    EXPECT_TRUE (near (paintComponent (ab, theme.backgroundColour).getPixelAt (1, 12), theme.colourForLevel (0.18f), 12));
    ab.setState (juce::Button::buttonOver);
    const auto highlighted = paintComponent (ab, theme.backgroundColour);
    writeArtifact (highlighted, "editor/UtilityRow_ABButton_highlighted.png");
    EXPECT_TRUE (near (highlighted.getPixelAt (1, 12), theme.colourForLevel (0.7f), 12));
}
