#pragma once

#include <juce_core/juce_core.h>

// The current preset as the state records it ("qv_k48_presetname"): its path
// relative to the preset root, without the extension, with the separators of
// the system that recorded it. A project or a preset may come from another
// system or be damaged, so both separators are read, and a name that leads
// outside the preset root (a ".." step, an absolute path, a drive) names no
// preset at all.
namespace RecordedPresetName
{
// The name after the last separator ('/' or '\'): the title's text.
juce::String baseNameOf (const juce::String& recorded);

// The preset file that the name records below root; an empty file when the
// name is empty or leads outside root.
juce::File presetFileFor (const juce::String& recorded, const juce::File& root);

// The name to record for a preset file below root: its relative path without
// the extension's characters.
juce::String forPresetFile (const juce::File& preset, const juce::File& root);
} // namespace RecordedPresetName
