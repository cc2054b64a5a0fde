#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "theme/PhosphorTheme.h"

// The browser's folder tree: a tree view that hands every key to its owner
// and consumes it. (Small first form; the full tree lands separately.)
class MTreeView : public juce::TreeView
{
public:
    explicit MTreeView (const juce::String& name = {}) : juce::TreeView (name) {}

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (onKeyPress)
            onKeyPress (key);
        return true;
    }

    void setTheme (PhosphorTheme* newTheme) { theme = newTheme; }

    std::function<bool (const juce::KeyPress&)> onKeyPress;
    PhosphorTheme* theme = nullptr;
};
