#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "editor/PhosphorButtons.h"
#include "processor/ABStateSlots.h"
#include "theme/PhosphorTheme.h"

// The row under the dial and the readouts: the A|B switch and Copy of the
// A|B compare on the left, the MATCH and BYPASS switches on the right, and a
// dot beside Copy while the two stored slots differ. Laid out in the row's
// own design coordinates (the editor places it at 16, 452, 668 x 24).
class UtilityRow : public juce::Component,
                   public PhosphorTheme::Listener
{
public:
    // The A|B switch: draws A and B side by side with the active slot lit.
    // Clicking does not toggle it; it mirrors the slots through
    // UtilityRow::refreshSlotLabels.
    class ABToggleButton : public PhosphorHoverButton<juce::Button>
    {
    public:
        explicit ABToggleButton (PhosphorTheme* theme);
        ~ABToggleButton() override;

        bool showsSlotA = true;

    protected:
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ABToggleButton)
    };

    UtilityRow (PhosphorTheme* theme, juce::AudioProcessorValueTreeState* state, ABStateSlots* slots);
    ~UtilityRow() override;

    std::function<void (const juce::String&)> onHoverText;

    // Brings the A|B button and the Copy label in line with the active slot.
    void refreshSlotLabels();

    ABToggleButton& getABButton() noexcept { return abButton; }
    PhosphorTextButton& getCopyButton() noexcept { return copyButton; }
    PhosphorTextButton& getMatchButton() noexcept { return matchButton; }
    PhosphorTextButton& getBypassButton() noexcept { return bypassButton; }

    // Where the slots-differ dot is drawn, and whether it is.
    juce::Rectangle<float> slotsDifferDotBounds() const;
    bool showsSlotsDifferDot() const;

    void themeChanged() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    PhosphorTheme* theme;
    juce::AudioProcessorValueTreeState* state;
    ABStateSlots* abSlots;

    ABToggleButton abButton;
    PhosphorTextButton copyButton;
    PhosphorTextButton matchButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> matchAttachment;
    PhosphorTextButton bypassButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> bypassAttachment;

    void switchSlots();
    void copySlot();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UtilityRow)
};
