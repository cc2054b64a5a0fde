#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "theme/PhosphorTheme.h"

// The browser's preset list: a list box that hands every key to its owner
// and consumes it. (Small first form; the full list lands separately.)
class MListBox : public juce::ListBox
{
public:
    explicit MListBox (const juce::String& name) : juce::ListBox (name, nullptr)
    {
        setMouseClickGrabsKeyboardFocus (true);
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (onKeyPress)
            onKeyPress (key);
        return true;
    }

    std::function<bool (const juce::KeyPress&)> onKeyPress;
    PhosphorTheme* theme = nullptr;
};
