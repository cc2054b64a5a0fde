/*
 * Fills name editors with black at alpha 76 of 255, about 30% opaque.
 */
#include "presets/TreeEditorLAF.h"

void TreeEditorLAF::fillTextEditorBackground (juce::Graphics& g, int, int, juce::TextEditor&)
{
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x4c));
}
