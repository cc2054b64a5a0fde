#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "presets/ButtonLAF.h"

namespace InlinePanels
{
// The browser's name question (MPresetManager::SaveAsInlinePanel): a one-line
// editor over a cross and a check mark. Return or the check mark hands the
// typed text, unchanged, to onSave; Escape or the cross calls onCancel, or
// hides the panel when nobody listens. Constructed hidden. Message thread only.
class SaveAsInlinePanel : public juce::Component,
                          public juce::TextEditor::Listener
{
public:
    SaveAsInlinePanel();
    ~SaveAsInlinePanel() override;

    // Puts the text in the editor, selected, and shows the panel with the
    // keyboard focus in the editor.
    void showWithText (const juce::String& text);

    void confirm();
    void cancel();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

    juce::TextEditor editor;
    LAFs::ButtonLAF confirmLookAndFeel { LAFs::ButtonLAF::textStyle };
    LAFs::ButtonLAF cancelLookAndFeel { LAFs::ButtonLAF::textStyle };
    juce::ToggleButton confirmButton;
    juce::ToggleButton cancelButton;
    std::function<void (juce::String)> onSave;
    std::function<void()> onCancel;
    // Called whenever the panel is shown or hidden (the owner blocks what
    // lies under it meanwhile).
    std::function<void()> onVisibilityChanged;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveAsInlinePanel)
};
} // namespace InlinePanels
