// The browser's two inline panels on their own: layout at the browser's
// unscaled panel size, Return and Escape, the buttons' callbacks, the
// message-only mode and the painted message.

#include <gtest/gtest.h>

#include "editor/WidgetTestSupport.h"
#include "presets/MPresetManager.h"
#include "theme/ThemeTestSupport.h"

using namespace ThemeTestSupport;

namespace
{
void pressKey (juce::TextEditor& editor, int keyCode)
{
    editor.keyPressed (juce::KeyPress (keyCode));
    // The editor hands Return and Escape on through its message queue.
    WidgetTestSupport::deliverPendingMessages();
}
} // namespace

TEST (SaveAsInlinePanel, PartsSitWhereTheLayoutPutsThem)
{
    MPresetManager::SaveAsInlinePanel panel;
    EXPECT_FALSE (panel.isVisible());
    panel.setSize (336, 116);

    EXPECT_EQ (panel.editor.getBounds(), juce::Rectangle<int> (67, 23, 201, 23));
    EXPECT_EQ (panel.cancelButton.getBounds(), juce::Rectangle<int> (100, 81, 67, 29));
    EXPECT_EQ (panel.confirmButton.getBounds(), juce::Rectangle<int> (168, 81, 67, 29));
    EXPECT_FLOAT_EQ (panel.confirmLookAndFeel.getReferenceHeight(), 29.0f);
    EXPECT_NEAR (panel.editor.getFont().getHeight(), 17.4f, 1.0e-4f);

    EXPECT_EQ (panel.editor.getTextToShowWhenEmpty(), "Preset name");
    EXPECT_EQ (panel.confirmButton.getTooltip(), "Save");
    EXPECT_EQ (panel.cancelButton.getTooltip(), "Cancel");
    EXPECT_EQ (panel.confirmButton.getButtonText(), juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x94")));
    EXPECT_EQ (panel.cancelButton.getButtonText(), juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x98")));
}

TEST (SaveAsInlinePanel, ReturnAndCheckMarkSaveTheTextAsTypedEscapeAndCrossCancel)
{
    MPresetManager::SaveAsInlinePanel panel;
    panel.setSize (336, 116);

    // Nobody listening: the check mark and Return do nothing, the cross and
    // Escape hide the panel.
    panel.showWithText ("New Preset");
    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.editor.getHighlightedText(), "New Preset");
    pressKey (panel.editor, juce::KeyPress::returnKey);
    panel.confirmButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_TRUE (panel.isVisible());
    pressKey (panel.editor, juce::KeyPress::escapeKey);
    EXPECT_FALSE (panel.isVisible());
    panel.showWithText ("x");
    panel.cancelButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_FALSE (panel.isVisible());

    juce::StringArray saved;
    int cancels = 0;
    panel.onSave = [&saved] (juce::String name) { saved.add (name); };
    panel.onCancel = [&cancels] { ++cancels; };

    panel.showWithText ("  Bass  ");
    pressKey (panel.editor, juce::KeyPress::returnKey);
    panel.confirmButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    pressKey (panel.editor, juce::KeyPress::escapeKey);
    panel.cancelButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();

    EXPECT_EQ (saved.joinIntoString ("|"), "  Bass  |  Bass  ");
    EXPECT_EQ (cancels, 2);
    // With a listener the panel leaves hiding to its owner.
    EXPECT_TRUE (panel.isVisible());
}

TEST (WarningInlinePanel, QuestionAndMessageOnlyLayoutsAndCallbacks)
{
    MPresetManager::WarningInlinePanel panel;
    EXPECT_FALSE (panel.isVisible());
    panel.setSize (336, 116);

    EXPECT_TRUE (panel.cancelButton.isVisible());
    EXPECT_EQ (panel.cancelButton.getBounds(), juce::Rectangle<int> (100, 81, 67, 29));
    EXPECT_EQ (panel.confirmButton.getBounds(), juce::Rectangle<int> (168, 81, 67, 29));

    panel.setMessageOnly (true);
    EXPECT_FALSE (panel.cancelButton.isVisible());
    EXPECT_EQ (panel.confirmButton.getBounds(), juce::Rectangle<int> (134, 81, 67, 29));

    // showMessage shows the panel and keeps the mode.
    panel.showMessage ("Cannot delete the Default Preset!");
    EXPECT_TRUE (panel.isVisible());
    EXPECT_TRUE (panel.messageOnly);
    EXPECT_EQ (panel.message, "Cannot delete the Default Preset!");

    // Without listeners the check mark does nothing and the cross hides.
    panel.setMessageOnly (false);
    panel.confirmButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_TRUE (panel.isVisible());
    panel.cancelButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_FALSE (panel.isVisible());

    int confirms = 0, cancels = 0;
    panel.onConfirm = [&confirms] { ++confirms; };
    panel.onCancel = [&cancels] { ++cancels; };
    panel.showMessage ("Delete preset 'Bass'?");
    panel.confirmButton.triggerClick();
    panel.cancelButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_EQ (confirms, 1);
    EXPECT_EQ (cancels, 1);
    EXPECT_TRUE (panel.isVisible());

    // The check mark still confirms in message-only mode.
    panel.setMessageOnly (true);
    panel.confirmButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_EQ (confirms, 2);
}

TEST (WarningInlinePanel, PaintsTheMessageInWhiteInItsBand)
{
    MPresetManager::WarningInlinePanel panel;
    panel.setSize (336, 116);
    panel.showMessage ("Overwrite the preset 'Bass'?");

    const auto image = paintComponent (panel);
    writeArtifact (image, "browser_warning_panel.png");

    // White text only inside the band (0, 34, 336, 23); the box is dark grey
    // over black with a light grey outline.
    const auto white = juce::Colours::white;
    EXPECT_GT (countNear (image, { 0, 34, 336, 23 }, white, 60), 40);
    EXPECT_EQ (countNear (image, { 1, 1, 334, 30 }, white, 60), 0);
    EXPECT_TRUE (near (image.getPixelAt (0, 60), juce::Colours::lightgrey, 2));
    const auto box = juce::Colours::black.interpolatedWith (juce::Colours::darkgrey, 76.0f / 255.0f);
    EXPECT_TRUE (near (image.getPixelAt (20, 70), box, 2));
}
