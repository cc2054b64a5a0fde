#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "presets/ButtonLAF.h"

namespace InlinePanels
{
// The browser's question or notice (MPresetManager::WarningInlinePanel): a
// painted message over a cross and a check mark, or over the check mark alone
// in message-only mode. The check mark calls onConfirm; the cross calls
// onCancel, or hides the panel when nobody listens. Constructed hidden.
// Message thread only.
class WarningInlinePanel : public juce::Component
{
public:
    WarningInlinePanel();
    ~WarningInlinePanel() override;

    void setMessageOnly (bool shouldShowMessageOnly);
    // Shows the panel with the text; the mode stays as the caller last set it.
    void showMessage (const juce::String& text);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

    LAFs::ButtonLAF confirmLookAndFeel { LAFs::ButtonLAF::textStyle };
    LAFs::ButtonLAF cancelLookAndFeel { LAFs::ButtonLAF::textStyle };
    juce::ToggleButton confirmButton;
    juce::ToggleButton cancelButton;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;
    // Called whenever the panel is shown or hidden (the owner blocks what
    // lies under it meanwhile).
    std::function<void()> onVisibilityChanged;
    juce::String message;
    bool messageOnly = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WarningInlinePanel)
};
} // namespace InlinePanels
