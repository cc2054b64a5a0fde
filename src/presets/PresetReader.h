#pragma once

#include <juce_core/juce_core.h>

#include "processor/StateBytesValidator.h"

// Reads a preset file for loading and tells whether its bytes are this
// plug-in's state (the framework's binary XML of a "K48Vorl" tree), so that a
// file that cannot be read, or holds anything else, is never handed to the
// processor and never becomes the current preset.
namespace PresetReader
{
enum class Problem
{
    none,
    unreadable, // missing, no permission, a read error
    notPresetState // read, but not a state this plug-in wrote
};

struct Result
{
    juce::MemoryBlock data; // the file's bytes when problem is none
    Problem problem = Problem::unreadable;
};

// Bigger files are refused unread: a preset is well under a kilobyte, and
// every state from outside is held to the same limit.
constexpr juce::int64 maxPresetBytes = static_cast<juce::int64> (StateBytesValidator::maximumBytes);

// The bytes pass the state check (StateBytesValidator) and parse as a
// "K48Vorl" tree.
bool isPresetState (const juce::MemoryBlock& data);

Result read (const juce::File& file);
} // namespace PresetReader
