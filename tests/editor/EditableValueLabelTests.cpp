// The editable value label: the text its editor opens with, Tab and
// Shift-Tab commits, a commit queued for a label that is gone, no outline.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "editor/EditableValueLabel.h"
#include "editor/PluginEditorTestSupport.h"
#include "editor/WidgetTestSupport.h"
#include "theme/ThemeTestSupport.h"

using namespace ThemeTestSupport;
using namespace WidgetTestSupport;

namespace
{
const juce::KeyPress tab { juce::KeyPress::tabKey };
const juce::KeyPress shiftTab { juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0 };

// The callbacks all write into one list, so a test can check which of them ran and in what order.
// A text entry carries the label's text at that moment, such as "text 7".
struct LabelFixture : ::testing::Test
{
    LabelFixture()
    {
        label.setBounds (0, 0, 60, 16);
        label.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::black); // as the panel sets it
        label.setEditable (true, false, false);
        label.onTextChange = [this] { calls.add ("text " + label.getText()); };
        label.onTab = [this] { calls.add ("tab"); };
        label.onShiftTab = [this] { calls.add ("shift-tab"); };
    }

    // Some tests end with the editor still open. Closing it here with its text discarded keeps a
    // commit from reaching the callbacks, and it happens while calls, the first member to be
    // destroyed, still exists.
    ~LabelFixture() override { label.hideEditor (true); }

    // The label owns the returned editor and deletes it when editing ends, so the reference must
    // not be used once a commit has been delivered.
    juce::TextEditor& openEditor()
    {
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        EXPECT_NE (editor, nullptr);
        return *editor;
    }

    EditableValueLabel label;
    // Declared after the label so that it is destroyed before the label it refers to.
    EditorTestSupport::ShownOnDesktop shown { label };
    juce::StringArray calls;
};
} // namespace

TEST_F (LabelFixture, WithoutAnEditTextFunctionTheEditorOpensWithTheLabelText)
{
    label.setText ("12.5", juce::dontSendNotification);
    EXPECT_EQ (openEditor().getText(), "12.5");
}

TEST_F (LabelFixture, TheEditTextFunctionFillsTheEditorAllSelected)
{
    // The label's own text stays empty, so "-3.0" can only have come from the function. Its four
    // characters give the expected selection, 0 to 4.
    label.editTextFunction = [] { return juce::String ("-3.0"); };
    auto& editor = openEditor();
    EXPECT_EQ (editor.getText(), "-3.0");
    EXPECT_EQ (editor.getHighlightedRegion(), juce::Range<int> (0, 4));
}

TEST_F (LabelFixture, TabCommitsAfterTheKeyEventAndThenCallsItsCallback)
{
    struct Case
    {
        const char* typed;
        juce::KeyPress key;
        const char* expected;
    };
    // The cases share one label and depend on their order, as each starts from the text the one
    // before left: empty, then 7, then 8. The last types 8 over 8, so only the callback is
    // expected.
    const Case cases[] = {
        { "", tab, "tab" }, // unchanged text: nothing new committed
        { "7", tab, "text 7, tab" },
        { "8", shiftTab, "text 8, shift-tab" },
        { "8", shiftTab, "shift-tab" },
    };

    for (const auto& c : cases)
    {
        calls.clear();
        auto& editor = openEditor();
        editor.setText (c.typed, false);

        EXPECT_TRUE (editor.keyPressed (c.key));
        EXPECT_TRUE (calls.isEmpty()) << "the commit waits for the message loop";
        EXPECT_TRUE (label.isBeingEdited());

        deliverPendingMessages();
        EXPECT_EQ (calls.joinIntoString (", "), c.expected) << c.typed;
        EXPECT_FALSE (label.isBeingEdited());
        EXPECT_EQ (label.getText(), c.typed);
    }
}

TEST_F (LabelFixture, OtherKeysAreTheTextEditorsOwn)
{
    auto& editor = openEditor();
    editor.setText ("", false);
    EXPECT_TRUE (editor.keyPressed (juce::KeyPress ('5', {}, '5')));
    EXPECT_EQ (editor.getText(), "5");
    // The commit for Tab is queued, not run within the key event, so one queued by mistake would
    // show only after the messages are delivered.
    deliverPendingMessages();
    EXPECT_FALSE (calls.contains ("tab"));
}

TEST (EditableValueLabel, ACommitQueuedForADeletedLabelDoesNothing)
{
    bool called = false;
    auto label = std::make_unique<EditableValueLabel>();
    label->setSize (60, 16);
    label->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::black);
    label->setEditable (true, false, false);
    label->onTab = [&called] { called = true; };
    auto shown = std::make_unique<EditorTestSupport::ShownOnDesktop> (*label);
    label->showEditor();
    ASSERT_NE (label->getCurrentTextEditor(), nullptr);
    label->getCurrentTextEditor()->setText ("4", false);
    label->getCurrentTextEditor()->keyPressed (tab);

    // The desktop helper goes first, as it refers to the label. No messages are delivered between
    // the key press and here, so the commit is still queued when the label dies.
    shown.reset();
    label.reset(); // with its editor still open
    deliverPendingMessages();
    EXPECT_FALSE (called);
}

TEST_F (LabelFixture, TheEditorDrawsNoOutlineInAnyState)
{
    const juce::Colour fill (0xff202020);
    // Set before the editor opens, since it takes its colours from the label at that point.
    label.setColour (juce::Label::backgroundWhenEditingColourId, fill);
    label.setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xffffe99b));
    auto& editor = openEditor();

    EXPECT_EQ (editor.findColour (juce::TextEditor::outlineColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (editor.findColour (juce::TextEditor::focusedOutlineColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (editor.findColour (juce::TextEditor::textColourId), juce::Colour (0xffffe99b));
    EXPECT_EQ (editor.findColour (juce::TextEditor::highlightColourId), juce::Colour (0xffffe99b).withAlpha ((juce::uint8) 76));
    EXPECT_EQ (editor.findColour (juce::CaretComponent::caretColourId), juce::Colour (0xffffe99b));

    // Even with outline colours forced on, the look-and-feel draws none.
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::red);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::red);
    editor.setText ("", false);
    const auto image = paintComponent (editor, fill);
    writeArtifact (image, "editor/EditableValueLabel_editor.png");
    EXPECT_EQ (countNear (image, image.getBounds(), juce::Colours::red, 60), 0);
    // Between them these two corner pixels touch all four edges, so an outline along any side
    // would change at least one.
    EXPECT_TRUE (near (image.getPixelAt (0, 0), fill, 2));
    EXPECT_TRUE (near (image.getPixelAt (image.getWidth() - 1, image.getHeight() - 1), fill, 2));
}
