#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

#include "theme/PhosphorTheme.h"

// The PDF user guides: three languages, each in a dark and a print variant,
// in the "User Guides" folder beside the preset root, and the themed dialog
// that tells where to put them when one is missing.
namespace UserGuides
{
constexpr int guideCount = 6;

// In this order: English, German, Japanese dark, then the same in print.
const std::array<const char*, guideCount>& fileSuffixes();

// The folder that holds the guides: beside the preset root, under the same
// maker and product folders.
juce::File guidesFolder (const juce::File& presetRoot);

// The six guide files in the order of fileSuffixes().
std::array<juce::File, guideCount> buildPaths (const juce::File& presetRoot);

// The index into buildPaths() of a guide menu item (8 to 13), or -1.
int guideIndexForMenuItem (int menuItemId) noexcept;

// A guide can be opened when it is an existing file (not a folder).
bool canOpen (const juce::File& guide);

juce::String missingGuideTitle();
juce::String missingGuideMessage();

// Sets up the dialog that reports a missing guide, with its label as owned
// content.
void prepareMissingGuideDialog (juce::DialogWindow::LaunchOptions& options, const PhosphorTheme& theme);
} // namespace UserGuides
