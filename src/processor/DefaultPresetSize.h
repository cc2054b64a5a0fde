#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The Default preset's window size. A new Default preset holds the initial
// size, which is also what a fresh window opens at and the aspect ratio the
// window keeps. "Set Default Size" writes another size into every Default
// preset file of the preset tree: each file keeps its own content and only
// its width and height entries change (appended when missing); a file whose
// bytes are not a state is left untouched.
namespace DefaultPresetSize
{
inline constexpr int initialWidth = 780;
inline constexpr int initialHeight = 577;

struct Outcome
{
    juce::Array<juce::File> rewritten;
    juce::Array<juce::File> skipped; // unreadable, empty, not a state, or not this plug-in's state
    juce::Array<juce::File> failed; // the write did not go through; the file is as it was
};

// The state blob with its size entries set, or an empty block when the blob
// is not a readable state of this plug-in.
juce::MemoryBlock withWindowSize (const juce::MemoryBlock& state, float width, float height);

// Rewrites every Default preset ("Default" + extension, any letter case) in
// the list from its own content.
Outcome writeToDefaultPresets (const juce::Array<juce::File>& presetFiles, float width, float height);
} // namespace DefaultPresetSize
