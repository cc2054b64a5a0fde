/*
 * Turns typed text into file names and finds names that are still free. A typed name goes through
 * sanitise first; the result then serves presetFileFor, isReservedName or the numbering in
 * nextFreePresetFile. Lengths are measured in UTF-8 bytes with the extension included, because
 * that is what the limit applies to. The free names are only looked up, not created, so a caller
 * must still expect one to be taken by the time it writes.
 */
#include "presets/PresetNames.h"

#include "processor/Identifiers.h"
#include "processor/PresetFiles.h"

namespace PresetNames
{
namespace
{
const juce::String newFolderName { "New Folder" };

bool isEndCharacter (juce::juce_wchar c)
{
    return c == '.' || c == '~' || juce::CharacterFunctions::isWhitespace (c);
}

juce::String stripEnds (juce::String s)
{
    int start = 0;
    // For a name made only of end characters, start reaches the length, the second loop does not
    // run and the result is empty.
    while (start < s.length() && isEndCharacter (s[start]))
        ++start;

    int end = s.length();
    while (end > start && isEndCharacter (s[end - 1]))
        --end;

    return s.substring (start, end);
}

juce::String withoutControlCharacters (const juce::String& s)
{
    juce::String kept;
    kept.preallocateBytes (s.getNumBytesAsUTF8());
    for (auto p = s.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c >= 0x20 && c != 0x7f)
            kept << juce::String::charToString (c);
    }
    return kept;
}

int fileNameBytes (const juce::String& baseName)
{
    return static_cast<int> ((baseName + presetExtension).getNumBytesAsUTF8());
}

// Drops characters from the end until the name with the preset extension fits.
juce::String cutToFit (juce::String baseName)
{
    // Dropping whole characters never splits a multi-byte one. With the ten bytes of ".K48Preset",
    // 82 three-byte characters make 256 bytes and are cut to 81, which make 253.
    while (baseName.isNotEmpty() && fileNameBytes (baseName) > maxFileNameBytes)
        baseName = baseName.dropLastCharacters (1);
    return baseName;
}
} // namespace

juce::String sanitise (const juce::String& typed)
{
    auto name = juce::File::createLegalFileName (withoutControlCharacters (typed.trim()));
    name = stripEnds (name);
    // The second strip is needed because the cut can leave a dot or blank at the new end.
    return stripEnds (cutToFit (name));
}

juce::File presetFileFor (const juce::File& folder, const juce::String& cleanName)
{
    return folder.getChildFile (cleanName + presetExtension);
}

bool isReservedName (const juce::String& cleanName)
{
    return (cleanName + presetExtension).equalsIgnoreCase (PresetFiles::defaultPresetFileName());
}

juce::File nextFreePresetFile (const juce::File& folder, const juce::String& baseName)
{
    const auto asGiven = folder.getChildFile (baseName + presetExtension);
    if (! asGiven.exists())
        return asGiven;

    auto prefix = baseName;
    int number = 2;

    // "Bass(7)" goes on as "Bass(8)"; longer digit runs are not counted as a
    // number (they would overflow) and get a bracket of their own.
    const auto open = baseName.lastIndexOfChar ('(');
    // A name such as "(7)" has its bracket at 0 and would leave no prefix, so it becomes "(7)(2)"
    // instead.
    if (baseName.endsWithChar (')') && open > 0)
    {
        const auto digits = baseName.substring (open + 1, baseName.length() - 1);
        // Nine digits at most keep the sum below in range: 999999999 + 1 still fits an int.
        if (digits.isNotEmpty() && digits.length() <= 9 && digits.containsOnly ("0123456789"))
        {
            number = digits.getIntValue() + 1;
            prefix = baseName.substring (0, open);
        }
    }

    for (;; ++number)
    {
        const auto bracket = "(" + juce::String (number) + ")";
        // Measured again in each round, since the bracket grows, as from "(9)" to "(10)". A prefix
        // once shortened stays short.
        while (prefix.isNotEmpty() && fileNameBytes (prefix + bracket) > maxFileNameBytes)
            prefix = stripEnds (prefix.dropLastCharacters (1));

        const auto candidate = folder.getChildFile (prefix + bracket + presetExtension);
        if (! candidate.exists())
            return candidate;
    }
}

juce::File nextNewFolder (const juce::File& parent)
{
    auto candidate = parent.getChildFile (newFolderName);
    for (int number = 2; candidate.exists(); ++number)
        candidate = parent.getChildFile (newFolderName + " (" + juce::String (number) + ")");
    return candidate;
}

bool isDirectlyInside (const juce::File& target, const juce::File& folder)
{
    // A root directory is its own parent in JUCE, so target != folder keeps it from counting as
    // inside itself.
    return folder != juce::File() && target != folder && target.getParentDirectory() == folder;
}

bool isBelow (const juce::File& file, const juce::File& root)
{
    return root != juce::File() && file.isAChildOf (root);
}
} // namespace PresetNames
