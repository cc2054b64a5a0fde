#include "presets/MListBox.h"

MListBox::MListBox (const juce::String& name) : juce::ListBox (name, nullptr)
{
    setMouseClickGrabsKeyboardFocus (true);
}

MListBox::~MListBox()
{
    onKeyPress = nullptr;
}

void MListBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::transparentBlack);
}

void MListBox::paintOverChildren (juce::Graphics& g)
{
    const auto colour = theme != nullptr ? theme->colourForLevel (0.7f) : juce::Colour (0xffd3d3d3);
    g.setColour (colour.withAlpha ((juce::uint8) 0x80));
    // Wider than the list, so the right edge lies outside it and only the top,
    // left and bottom edges show.
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth() * 1.1f, (float) getHeight()), 1.0f);
}

bool MListBox::keyPressed (const juce::KeyPress& key)
{
    if (onKeyPress)
        onKeyPress (key);
    return true;
}

void MListBox::colourChanged()
{
    juce::ListBox::colourChanged();
    setOpaque (false);
    if (auto* viewport = getViewport())
        viewport->setOpaque (false);
}
