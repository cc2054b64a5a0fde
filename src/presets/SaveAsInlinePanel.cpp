/*
 * Shows a small panel with a name field, a confirm and a cancel button. Return and Escape in the
 * field take the same paths as the buttons, through confirm and cancel to the owner's callbacks.
 * The panel starts hidden and showWithText opens it.
 */
#include "presets/SaveAsInlinePanel.h"

#include "presets/InlinePanelParts.h"
#include "theme/JuceCompat.h"

namespace InlinePanels
{
SaveAsInlinePanel::SaveAsInlinePanel()
{
    addAndMakeVisible (editor);
    InlinePanelParts::setUpButton (*this, confirmButton, confirmLookAndFeel, InlinePanelParts::confirmText(), "Save");
    InlinePanelParts::setUpButton (*this, cancelButton, cancelLookAndFeel, InlinePanelParts::cancelText(), "Cancel");

    editor.setSelectAllWhenFocused (true);
    editor.setTextToShowWhenEmpty ("Preset name", juce::Colour (0xff808080));
    editor.onReturnKey = [this] { confirm(); };
    editor.onEscapeKey = [this] { cancel(); };
    confirmButton.onClick = [this] { confirm(); };
    cancelButton.onClick = [this] { cancel(); };

    setVisible (false);
}

SaveAsInlinePanel::~SaveAsInlinePanel()
{
    // A JUCE look-and-feel must not be destroyed while a component still uses it, so the buttons
    // let go first.
    confirmButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

void SaveAsInlinePanel::showWithText (const juce::String& text)
{
    // The false keeps the field from announcing this as a change by the user.
    editor.setText (text, false);
    editor.selectAll();
    setVisible (true);
    // Focus exists only on screen (a browser being built is not there yet).
    if (isShowing())
    {
        grabKeyboardFocus();
        editor.grabKeyboardFocus();
    }
}

void SaveAsInlinePanel::confirm()
{
    // The text goes out as typed, even when empty, and the panel stays open unless the callback
    // hides it.
    if (onSave)
        onSave (editor.getText());
}

void SaveAsInlinePanel::cancel()
{
    if (onCancel)
        onCancel();
    else
        setVisible (false);
}

void SaveAsInlinePanel::paint (juce::Graphics& g)
{
    InlinePanelParts::fillBox (g);
    InlinePanelParts::drawOutline (g, getLocalBounds());
}

void SaveAsInlinePanel::resized()
{
    // At 400 by 200 the field is 240 by 40 at (80, 40). Cancel starts at x 120 and, 80 wide, ends
    // at 200, where confirm begins.
    const float w = (float) getWidth(), h = (float) getHeight();

    editor.applyFontToAllText (JuceCompat::makeDefaultFont (h * 0.15f));
    editor.setBounds ((int) (w * 0.2f), (int) ((double) h * 0.2), (int) (w * 0.6f), (int) (h * 0.2f));

    InlinePanelParts::place (cancelButton, cancelLookAndFeel, (int) (w * 0.3f), (int) (h * 0.7f), (int) (w * 0.2f),
                             (int) (h * 0.25f));
    InlinePanelParts::place (confirmButton, confirmLookAndFeel, (int) (w * 0.5f), (int) ((double) h * 0.7),
                             (int) (w * 0.2f), (int) (h * 0.25f));
}

void SaveAsInlinePanel::visibilityChanged()
{
    if (onVisibilityChanged)
        onVisibilityChanged();
}
} // namespace InlinePanels
