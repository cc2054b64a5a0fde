/*
 * Exercises A/B switching against a real processor: edits go to the live state, a switch stores
 * that state in the slot being left and recalls the other, and a copy fills the inactive slot
 * while the active one stays selected. The tests observe the result through the parameters, the
 * engine's own values, the extra state entries and the undo history. Most of them start from one
 * shared setup in which the slots differ and A is active.
 */
#include <gtest/gtest.h>

#include "processor/ABStateSlots.h"
#include "processor/PluginProcessor.h"
#include "support/ProcessorParameters.h"
#include "support/ProcessorTestAccess.h"

namespace
{
// Serialises the processor's state with Drive set to the given value, then puts the earlier Drive
// back, so the caller gets a loadable state while the live sound stays as it was.
juce::MemoryBlock stateWithDrive (PluginProcessor& processor, float drive)
{
    const auto previous = parameterValue (processor, driveParamId);
    setParameter (processor, driveParamId, drive);
    juce::MemoryBlock bytes;
    processor.getStateInformation (bytes);
    setParameter (processor, driveParamId, previous);
    return bytes;
}

class ABStateSlotsTest : public ::testing::Test
{
protected:
    PluginProcessor processor;
    // Must follow the processor: it is built from the processor's value tree state and, declared
    // later, is destroyed first.
    ABStateSlots slots { processor.valueTreeState };

    float drive() { return parameterValue (processor, driveParamId); }

    // A holds Drive 6, B holds Drive 12 with Flavor 0 and an intensity entry;
    // A is active again.
    void prepareTwoDifferentSlots()
    {
        setParameter (processor, driveParamId, 6.0f);
        // This first switch carries Drive 6 into both slots; the edits after it belong to B and
        // are stored there only when A is selected again.
        slots.selectSlotB();
        setParameter (processor, driveParamId, 12.0f);
        setParameter (processor, flavorParamId, 0.0f);
        processor.setStateEntry (0.2, intensityKey, extraTypeName);
        slots.selectSlotA();
    }
};
} // namespace

TEST_F (ABStateSlotsTest, FirstSwitchKeepsTheSoundAndFillsBoth)
{
    setParameter (processor, driveParamId, 6.0f);
    ASSERT_TRUE (slots.isSlotAActive());

    slots.selectSlotB();

    EXPECT_FALSE (slots.isSlotAActive());
    EXPECT_NEAR (drive(), 6.0f, 0.01f);
    EXPECT_NEAR (ProcessorTestAccess::engineValues (processor).drive, 6.0f, 0.01f);
    EXPECT_FALSE (slots.slotsDiffer());
}

TEST_F (ABStateSlotsTest, SwitchingExchangesParametersAndEntries)
{
    // Read before the setup, which edits Flavor and the intensity only while B is active; A must
    // bring these initial values back.
    const auto flavourA = parameterValue (processor, flavorParamId);
    const auto intensityA = processor.getStateEntry (intensityKey, extraTypeName).toString();
    prepareTwoDifferentSlots();

    // A comes back whole: parameters, the engine's copies and the entries.
    EXPECT_TRUE (slots.isSlotAActive());
    EXPECT_NEAR (drive(), 6.0f, 0.01f);
    EXPECT_NEAR (ProcessorTestAccess::engineValues (processor).drive, 6.0f, 0.01f);
    EXPECT_FLOAT_EQ (parameterValue (processor, flavorParamId), flavourA);
    EXPECT_EQ (processor.getStateEntry (intensityKey, extraTypeName).toString(), intensityA);
    EXPECT_TRUE (slots.slotsDiffer());

    slots.selectSlotB();
    EXPECT_NEAR (drive(), 12.0f, 0.01f);
    EXPECT_FLOAT_EQ (parameterValue (processor, flavorParamId), 0.0f);
    EXPECT_FLOAT_EQ (ProcessorTestAccess::engineValues (processor).flavor, 0.0f);
    EXPECT_DOUBLE_EQ (static_cast<double> (processor.getStateEntry (intensityKey, extraTypeName)), 0.2);
}

TEST_F (ABStateSlotsTest, CopyFillsTheOtherSlotWithoutSwitching)
{
    prepareTwoDifferentSlots();
    ASSERT_TRUE (slots.slotsDiffer());

    slots.copyToOtherSlot();

    EXPECT_TRUE (slots.isSlotAActive());
    EXPECT_NEAR (drive(), 6.0f, 0.01f);
    EXPECT_FALSE (slots.slotsDiffer());

    // Without the copy this switch would recall B's earlier Drive of 12.
    slots.selectSlotB();
    EXPECT_NEAR (drive(), 6.0f, 0.01f);
}

TEST_F (ABStateSlotsTest, SelectingTheActiveSlotDoesNothing)
{
    prepareTwoDifferentSlots();
    // Moves the live Drive away from the 6 stored in A, so an unwanted recall would show as 6
    // instead of 3.
    setParameter (processor, driveParamId, 3.0f);
    processor.setStateEntry (1, redDotStateKey, extraTypeName);
    ASSERT_TRUE (processor.undoManager.canUndo());

    slots.selectSlotA();

    // Nothing stored, nothing replaced: the edit and its undo history stay.
    EXPECT_TRUE (slots.isSlotAActive());
    EXPECT_NEAR (drive(), 3.0f, 0.01f);
    EXPECT_TRUE (processor.undoManager.canUndo());

    // A real round trip does store the edit: leaving A saves 3, and returning recalls it.
    slots.selectSlotB();
    slots.selectSlotA();
    EXPECT_NEAR (drive(), 3.0f, 0.01f);
}

TEST_F (ABStateSlotsTest, RecallClearsTheUndoHistory)
{
    processor.setStateEntry (1, redDotStateKey, extraTypeName);
    ASSERT_TRUE (processor.undoManager.canUndo());

    slots.selectSlotB();

    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (ABStateSlotsTest, LiveEditsNeverReachARecalledSlot)
{
    prepareTwoDifferentSlots();

    // The live tree is A's recalled copy; an in-place edit must stay out of A.
    processor.setStateEntry (0.1, intensityKey, extraTypeName);
    // B now receives the live state with intensity 0.1. Had the edit leaked into A's stored copy,
    // both slots would hold 0.1 and compare equal.
    slots.copyToOtherSlot();

    EXPECT_TRUE (slots.slotsDiffer());
}

TEST_F (ABStateSlotsTest, PresetLoadChangesOnlyTheLiveState)
{
    prepareTwoDifferentSlots();
    slots.selectSlotB();
    // Taken while B is live, so Drive is back at 12 before the load and the 3 checked below can
    // only come from the loaded state.
    const auto preset = stateWithDrive (processor, 3.0f);

    processor.setStateInformation (preset.getData(), static_cast<int> (preset.getSize()));
    EXPECT_NEAR (drive(), 3.0f, 0.01f);
    EXPECT_FALSE (slots.isSlotAActive());

    // A is untouched by the load; leaving B stores the loaded state into it.
    slots.selectSlotA();
    EXPECT_NEAR (drive(), 6.0f, 0.01f);
    slots.selectSlotB();
    EXPECT_NEAR (drive(), 3.0f, 0.01f);
}
