#include "processor/ABStateSlots.h"

ABStateSlots::ABStateSlots (juce::AudioProcessorValueTreeState& stateToCompare)
    : state (&stateToCompare),
      slotA (stateToCompare.copyState()),
      slotB (stateToCompare.copyState())
{
}

void ABStateSlots::storeActiveSlot()
{
    auto copy = state->copyState();
    if (slotAActive)
    {
        slotA = copy;
        slotACaptured = true;
    }
    else
    {
        slotB = copy;
        slotBCaptured = true;
    }
}

void ABStateSlots::copyToOtherSlot()
{
    auto copy = state->copyState();
    if (slotAActive)
    {
        slotB = copy;
        slotBCaptured = true;
    }
    else
    {
        slotA = copy;
        slotACaptured = true;
    }
}

void ABStateSlots::selectSlotA()
{
    if (! slotAActive)
        switchToOtherSlot();
}

void ABStateSlots::selectSlotB()
{
    if (slotAActive)
        switchToOtherSlot();
}

void ABStateSlots::switchToOtherSlot()
{
    storeActiveSlot();
    slotAActive = ! slotAActive;

    // A slot that was never filled takes the live state, so the first switch
    // leaves the sound as it is.
    auto& active = slotAActive ? slotA : slotB;
    captureSlot (active, slotAActive ? slotACaptured : slotBCaptured);
    recallSlot (active);
}

void ABStateSlots::captureSlot (juce::ValueTree& slot, bool& captured)
{
    if (captured)
        return;

    slot = state->copyState();
    captured = true;
}

void ABStateSlots::recallSlot (const juce::ValueTree& slot)
{
    // The live state gets its own copy: later edits must never reach the slot.
    if (slot.isValid())
        state->replaceState (slot.createCopy());
}

bool ABStateSlots::slotsDiffer() const
{
    if (slotA == slotB)
        return false;
    if (slotA.isValid() != slotB.isValid())
        return true;
    return ! slotA.isEquivalentTo (slotB);
}
