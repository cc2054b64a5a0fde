#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

// The processor's side of presets: the preset root that every instance shares,
// the list of preset files below it, and the Default preset (created from the
// live state when the root has none, then loaded). Runs on the thread that
// creates the processor or on the message thread; reports nothing.
class PresetStore
{
public:
    PresetStore();

    // The one preset root of the whole plug-in: the shared documents folder
    // on Windows, the user's documents folder elsewhere (the shared one is not
    // writable for users there), then "Quorvan/<product>/Presets".
    static juce::File getPresetRoot();

    const juce::File& getPresetFolder() const { return presetFolder; }

    void setValueTreeState (juce::AudioProcessorValueTreeState* newState) { state = newState; }
    void setUndoManager (juce::UndoManager* newUndoManager) { undoManager = newUndoManager; }

    // The owner's lock around its live state tree, held while the Default
    // preset's entries are added and the state is copied.
    void setStateLock (const juce::CriticalSection* newStateLock) { stateLock = newStateLock; }

    // Every preset file below the root. Hidden temporaries of writes are never
    // listed; those old enough to be abandoned are deleted.
    juce::Array<juce::File> listPresetFiles() const;

    // When the list holds no Default preset: adds the Default preset's three
    // entries to the live state and writes the state as the root's Default
    // preset. The new file is appended to the returned list only when it was
    // written completely.
    juce::Array<juce::File> createDefaultPresetIfMissing (juce::Array<juce::File> presetFiles);

    // Creates the Default preset when the root lacks one, then loads it into
    // the processor (whose state and undo manager the store then works on).
    void loadDefaultPreset (PluginProcessor& processor);

private:
    juce::File presetFolder;
    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::UndoManager* undoManager = nullptr;
    const juce::CriticalSection* stateLock = nullptr;

    juce::MemoryBlock addDefaultEntriesAndCopyState();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetStore)
};
