/*
 * Shows a message with one or two buttons and reports the answer through callbacks. The message is
 * painted, not held by a child component, so a new text needs a repaint. The mode flag takes
 * effect in resized, which also sets whether the cross is visible. A click on the check mark
 * leaves the panel showing unless onConfirm hides it.
 */
#include "presets/WarningInlinePanel.h"

#include "presets/InlinePanelParts.h"
#include "theme/JuceCompat.h"

namespace InlinePanels
{
WarningInlinePanel::WarningInlinePanel()
{
    InlinePanelParts::setUpButton (*this, confirmButton, confirmLookAndFeel, InlinePanelParts::confirmText(), "Save");
    InlinePanelParts::setUpButton (*this, cancelButton, cancelLookAndFeel, InlinePanelParts::cancelText(), "Cancel");

    confirmButton.onClick = [this] {
        if (onConfirm)
            onConfirm();
    };
    cancelButton.onClick = [this] {
        if (onCancel)
            onCancel();
        else
            setVisible (false);
    };

    setVisible (false);
}

WarningInlinePanel::~WarningInlinePanel()
{
    confirmButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

void WarningInlinePanel::setMessageOnly (bool shouldShowMessageOnly)
{
    messageOnly = shouldShowMessageOnly;
    // Changing the flag leaves the bounds alone, so no layout would follow by itself.
    resized();
    repaint();
}

void WarningInlinePanel::showMessage (const juce::String& text)
{
    // When this shows a hidden panel, onVisibilityChanged runs inside the call, while message
    // still holds the previous text.
    setVisible (true);
    message = text;
    repaint();
}

void WarningInlinePanel::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();

    g.setFont (JuceCompat::makeDefaultFont (h * 0.18f));
    InlinePanelParts::fillBox (g);

    g.setColour (juce::Colours::white);
    g.drawFittedText (message, { 0, (int) (h * 0.3f), (int) w, (int) (h * 0.2f) }, juce::Justification::centred, 2);

    InlinePanelParts::drawOutline (g, getLocalBounds());
}

void WarningInlinePanel::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const int buttonWidth = (int) (w * 0.2f), buttonHeight = (int) (h * 0.25f);
    const int y = (int) ((double) h * 0.7);

    if (messageOnly)
    {
        // A lone check mark is centred: at width 300 it gets x 120 and width 60.
        cancelButton.setVisible (false);
        InlinePanelParts::place (confirmButton, confirmLookAndFeel, (int) (w * 0.4f), y, buttonWidth, buttonHeight);
        return;
    }

    // The two buttons meet at mid-width: at width 300 the cross starts at 90, the check mark at
    // 150.
    cancelButton.setVisible (true);
    InlinePanelParts::place (cancelButton, cancelLookAndFeel, (int) (w * 0.3f), (int) (h * 0.7f), buttonWidth,
                             buttonHeight);
    InlinePanelParts::place (confirmButton, confirmLookAndFeel, (int) (w * 0.5f), y, buttonWidth, buttonHeight);
}

void WarningInlinePanel::visibilityChanged()
{
    if (onVisibilityChanged)
        onVisibilityChanged();
}
} // namespace InlinePanels
