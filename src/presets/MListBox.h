#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "theme/PhosphorTheme.h"

// The browser's preset list: a list box without a background of its own (the
// panel shows through), framed on its top, left and bottom edges, that hands
// every key to its owner and consumes it, so the framework's list keys never
// run and no key travels on to the parents. Dragged rows carry a picture of
// themselves as the list shows them selected. Message thread only.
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
    // The rows on screen among `rows`, painted selected on the theme's
    // background (black without a theme) inside the list's frame colour, and
    // opaque: the framework's picture is the rows at 60 % opacity, which a
    // screen without see-through windows shows over white.
    juce::ScaledImage createSnapshotOfRows (const juce::SparseSet<int>& rows, int& imageX, int& imageY) override;

    std::function<bool (const juce::KeyPress&)> onKeyPress;
    PhosphorTheme* theme = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MListBox)
};
