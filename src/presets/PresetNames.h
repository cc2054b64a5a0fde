#pragma once

#include <juce_core/juce_core.h>

// The names the preset browser gives files and folders: typed names cleaned
// into safe file names, the numbered name of a save that would otherwise
// replace a preset, the next free "New Folder", and the checks that a target
// stays where it was meant to go. Nothing here touches the disk except to ask
// whether a name is taken.
namespace PresetNames
{
// The longest file name most file systems keep, in UTF-8 bytes.
constexpr int maxFileNameBytes = 255;

// A typed name made safe as a file or folder name, or empty when nothing
// usable is left: white space trimmed, the characters that file names may not
// hold removed (quotes, colons, asterisks, question marks, slashes, control
// characters ...), cut to 128 characters, then every dot, tilde and blank at
// either end removed (a leading dot would make a hidden file, a leading tilde
// a path in a home folder), and cut so that the name with the preset
// extension fits in maxFileNameBytes.
juce::String sanitise (const juce::String& typed);

// The preset file a cleaned name stands for in a folder: the name as typed,
// dots and all, with the preset extension appended ("Mix 1.5" gives
// "Mix 1.5.K48Preset").
juce::File presetFileFor (const juce::File& folder, const juce::String& cleanName);

// True for the Default preset's name in any letter case: a second preset of
// that name could be neither renamed nor deleted, and would compete with the
// Default preset at start-up.
bool isReservedName (const juce::String& cleanName);

// The first free preset file for a base name: the name itself, else
// name(2), name(3) ...; a name that already ends in a bracketed number goes on
// from that number ("Bass(7)" gives "Bass(8)"). The name is shortened when
// the number would push the file name past maxFileNameBytes.
juce::File nextFreePresetFile (const juce::File& folder, const juce::String& baseName);

// The first of "New Folder", "New Folder (2)", "New Folder (3)" ... that does
// not exist in parent.
juce::File nextNewFolder (const juce::File& parent);

// True when target's parent folder is folder itself (the name cannot have
// led anywhere else).
bool isDirectlyInside (const juce::File& target, const juce::File& folder);

// True when file lies below root (at any depth) and is not root itself.
bool isBelow (const juce::File& file, const juce::File& root);
} // namespace PresetNames
