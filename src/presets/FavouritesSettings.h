#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The favourites settings file that every instance of either plug-in format
// shares: "K48 Vorl_Presets.settings" in "Quorvan/K48 Vorl" of the user's
// application-data folder (~/.config, or XDG_CONFIG_HOME, on Linux), in the
// framework's XML properties format, with one key whose value is the
// favourites' full paths joined by line feeds. Message thread only.
namespace FavouritesSettings
{
// The key that holds the favourites.
juce::String favouritesKey();

juce::PropertiesFile::Options options();

// Where the file lives; the folder is created only when the file is written.
juce::File file();

std::unique_ptr<juce::PropertiesFile> open();

// The stored text as a list: lines end at LF, CR LF or CR; blank lines go,
// the other lines stay as stored (not trimmed); of entries that differ only
// in letter case the first stays.
juce::StringArray parse (const juce::String& text);

// The list as stored: joined by line feeds, none after the last entry.
juce::String join (const juce::StringArray& favourites);

// The favourites as the file holds them now, read from disk (another
// instance may have changed them since this one last looked). When this
// object holds changes it could not write, its own copy is the truth.
juce::StringArray readStored (juce::PropertiesFile& settings);

// What `stored` becomes when it takes the changes that turned `before` into
// `after`: entries that left are removed in any letter case, entries that
// came are appended unless present with exactly that spelling. Entries that
// this instance never touched stay as stored.
juce::StringArray applyChanges (juce::StringArray stored, const juce::StringArray& before,
                                const juce::StringArray& after);
} // namespace FavouritesSettings
