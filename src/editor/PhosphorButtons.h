#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "theme/PhosphorTheme.h"

// The hover behaviour every button of the main window shares: entering sends
// the button's hover text to the owner's callback, leaving sends an empty
// text; the button's own over/down state is updated as the framework does.
template <typename ButtonBase>
class PhosphorHoverButton : public ButtonBase
{
public:
    template <typename... BaseArgs>
    explicit PhosphorHoverButton (PhosphorTheme* themeToUse, BaseArgs&&... baseArgs)
        : ButtonBase (std::forward<BaseArgs> (baseArgs)...), theme (themeToUse)
    {
    }

    std::function<void (const juce::String&)> onHoverText;
    PhosphorTheme* theme = nullptr;
    juce::String hoverText;

    void mouseEnter (const juce::MouseEvent& event) override
    {
        if (onHoverText)
            onHoverText (hoverText);
        ButtonBase::mouseEnter (event);
    }

    void mouseExit (const juce::MouseEvent& event) override
    {
        if (onHoverText)
            onHoverText ({});
        ButtonBase::mouseExit (event);
    }
};

// Copy, MATCH and BYPASS: an outlined text button that lights when on (or
// while an off button is pressed). Whether clicks toggle it is the owner's.
class PhosphorTextButton : public PhosphorHoverButton<juce::TextButton>
{
public:
    PhosphorTextButton (PhosphorTheme* theme, const juce::String& buttonText);
    ~PhosphorTextButton() override;

    // Lit when the toggle state differs from the down state.
    static bool isLit (bool toggleState, bool isDown) noexcept { return toggleState != isDown; }

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhosphorTextButton)
};

// The top strip's menu button: a rounded frame with three lines.
class PhosphorMenuButton : public PhosphorHoverButton<juce::Button>
{
public:
    PhosphorMenuButton (PhosphorTheme* theme, const juce::String& name);
    ~PhosphorMenuButton() override;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhosphorMenuButton)
};

// The readout panel's "reset" pill: an outlined pill with the button's name.
class PhosphorPillButton : public PhosphorHoverButton<juce::Button>
{
public:
    PhosphorPillButton (PhosphorTheme* theme, const juce::String& name);
    ~PhosphorPillButton() override;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhosphorPillButton)
};
