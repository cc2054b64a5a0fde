#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "theme/PhosphorTheme.h"

// The browser's preset list: a list box without a background of its own (the
// panel shows through), framed on its top, left and bottom edges, that hands
// every key to its owner and consumes it, so the framework's list keys never
// run and no key travels on to the parents. Message thread only.
class MListBox : public juce::ListBox
{
public:
    explicit MListBox (const juce::String& name);
    ~MListBox() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    // Never opaque, whatever the background colour: nothing fills the list.
    void colourChanged() override;

    std::function<bool (const juce::KeyPress&)> onKeyPress;
    PhosphorTheme* theme = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MListBox)
};
