/*
 * Looks up settings among a tree's direct children by linear scan: write and read share one
 * case-blind comparison, write falls back on append, and read is gated by holdsType.
 */
#include "processor/StateEntries.h"

namespace StateEntries
{
namespace
{
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };

bool matches (const juce::ValueTree& child, const juce::String& type, const juce::String& id)
{
    return child.getType().toString().equalsIgnoreCase (type)
        && child.getProperty (idProperty).toString().equalsIgnoreCase (id);
}
} // namespace

void write (juce::ValueTree& tree, const juce::String& type, const juce::String& id, const juce::var& value,
            juce::UndoManager* undoManager)
{
    bool matched = false;
    // No early exit, so duplicates all get the same value; each child is a handle to the shared
    // node, so setting it changes the tree itself.
    for (auto child : tree)
    {
        if (matches (child, type, id))
        {
            child.setProperty (valueProperty, value, undoManager);
            matched = true;
        }
    }

    if (! matched)
        append (tree, type, id, value, undoManager);
}

void append (juce::ValueTree& tree, const juce::String& type, const juce::String& id, const juce::var& value,
             juce::UndoManager* undoManager)
{
    // Filled before it is attached, so the tree's listeners see a complete entry.
    juce::ValueTree entry (type);
    entry.setProperty (idProperty, id, undoManager);
    entry.setProperty (valueProperty, value, undoManager);
    tree.appendChild (entry, undoManager);
}

juce::var read (const juce::ValueTree& tree, const juce::String& type, const juce::String& id)
{
    // This gate is case-sensitive: with only an "extra" child, asking for "EXTRA" skips the scan,
    // though matches would accept it.
    if (holdsType (tree, type))
        for (const auto& child : tree)
            if (matches (child, type, id))
                return child.getProperty (valueProperty);

    return juce::String ("-1");
}

bool holdsType (const juce::ValueTree& tree, const juce::String& type)
{
    return tree.getChildWithName (type).isValid();
}
} // namespace StateEntries
