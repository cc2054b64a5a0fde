#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The "EXTRA" entries of a state tree, where the plug-in keeps its own
// settings beside the parameters: children of one type, each with an "id"
// and a "value". Types and ids match without regard to case. The live state,
// a new Default preset and the rewrite of a Default preset's size all read
// and change entries here; the caller holds whatever lock guards its tree.
namespace StateEntries
{
// Sets "value" of every matching entry; appends one when none matches.
void write (juce::ValueTree& tree, const juce::String& type, const juce::String& id, const juce::var& value,
            juce::UndoManager* undoManager);

// Appends an entry ("id" first, then "value") even when a matching one exists.
void append (juce::ValueTree& tree, const juce::String& type, const juce::String& id, const juce::var& value,
             juce::UndoManager* undoManager);

// The first matching entry's "value" (void when it has none), or the string
// "-1". A tree with no child whose type is spelled exactly `type` reads as
// "-1" for every id.
juce::var read (const juce::ValueTree& tree, const juce::String& type, const juce::String& id);

// Whether any child's type is spelled exactly `type`.
bool holdsType (const juce::ValueTree& tree, const juce::String& type);
} // namespace StateEntries
