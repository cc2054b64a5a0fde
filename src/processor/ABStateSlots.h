#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A|B compare: two complete copies of the plug-in state (parameters and
// "EXTRA" entries), one of them active. Switching stores the live state into
// the slot being left and installs the other one; Copy fills the inactive
// slot. Memory only: the slots never travel with the saved state.
// Every operation runs on the message thread; the copy and the replacement
// take the state's own lock.
class ABStateSlots
{
public:
    explicit ABStateSlots (juce::AudioProcessorValueTreeState& stateToCompare);

    // The live state goes into the active slot.
    void storeActiveSlot();
    // The live state goes into the inactive slot; nothing else changes.
    void copyToOtherSlot();

    // Switch to that slot; nothing when it is already active.
    void selectSlotA();
    void selectSlotB();

    bool slotsDiffer() const;
    bool isSlotAActive() const { return slotAActive; }

private:
    juce::AudioProcessorValueTreeState* state;
    juce::ValueTree slotA;
    juce::ValueTree slotB;
    bool slotAActive = true;
    bool slotACaptured = false;
    bool slotBCaptured = false;

    // Fills a slot that has never been stored with the live state.
    void captureSlot (juce::ValueTree& slot, bool& captured);
    void recallSlot (const juce::ValueTree& slot);
    void switchToOtherSlot();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ABStateSlots)
};
