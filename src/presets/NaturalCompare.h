#pragma once

#include <juce_core/juce_core.h>

// Orders names as people read them: runs of digits compare by their value
// ("Bank 9" before "bank 10", "a01" the same as "a1"), everything else by
// character with letter case folded. Returns -1, 0 or 1.
//
// Runs of any length compare exactly (by their length without leading zeros,
// then digit by digit). Digits are the ASCII ones; case folding uses a fixed
// table (ASCII, Latin, Greek, Cyrillic), so no locale changes the order.
int naturalCompare (const juce::String& a, const juce::String& b);
