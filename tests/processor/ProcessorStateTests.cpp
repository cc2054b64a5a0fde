/*
 * Saves and loads processor states as bytes and checks what survives, both in the value tree and
 * in the engine's values. Some states come from a processor's own save; others are built from XML
 * text to hold content that setting parameters and entries would not produce. Damaged bytes must
 * leave the state exactly as it was, while a readable state replaces it and clears the undo
 * history. The remaining tests fix the rules for finding entries by id and type, and the one-time
 * action of timer 0.
 */
#include <gtest/gtest.h>

#include "processor/PluginProcessor.h"
#include "support/ProcessorParameters.h"
#include "support/ProcessorTestAccess.h"
#include "support/StateFiles.h"

using StateFiles::loadState;
using StateFiles::saveState;

namespace
{
juce::String stateXml (PluginProcessor& processor)
{
    // The whole tree as text, so one comparison catches a change in any parameter or entry.
    return processor.valueTreeState.copyState().toXmlString();
}

juce::MemoryBlock bytesOfXml (const juce::String& xmlText)
{
    juce::MemoryBlock bytes;
    const auto xml = juce::parseXML (xmlText);
    // Wraps the text in the same binary form that a save has, header included, so it enters
    // through the normal load path.
    juce::AudioProcessor::copyXmlToBinary (*xml, bytes);
    return bytes;
}
} // namespace

TEST (ProcessorState, SaveThenLoadRoundTripsParametersAndEntries)
{
    PluginProcessor source;
    setParameter (source, driveParamId, 9.5f);
    setParameter (source, flavorParamId, 2.0f);
    setParameter (source, trimParamId, 4.2f);
    setParameter (source, bypassParamId, 1.0f);
    // An int, a text with a slash and a double: one entry of each kind, since saving turns them
    // all into text.
    source.setStateEntry (812, windowWidthKey, extraTypeName);
    source.setStateEntry ("Mastering/Loud", presetNameKey, extraTypeName);
    source.setStateEntry (63.5, intensityKey, extraTypeName);

    const auto bytes = saveState (source);
    // The first 8 bytes are a header, 4 for the marker and 4 for the text length, so a state with
    // any XML has to be longer.
    ASSERT_GT (bytes.getSize(), 8u);
    EXPECT_EQ (juce::String (static_cast<const char*> (bytes.getData()), 4), "VC2!");

    PluginProcessor target;
    loadState (target, bytes);

    EXPECT_NEAR (parameterValue (target, driveParamId), 9.5f, 1.0e-4f);
    EXPECT_FLOAT_EQ (parameterValue (target, flavorParamId), 2.0f);
    EXPECT_NEAR (parameterValue (target, trimParamId), 4.2f, 1.0e-4f);
    EXPECT_FLOAT_EQ (parameterValue (target, bypassParamId), 1.0f);
    // The engine's own copies are checked too, because a load that refreshed only the tree would
    // leave the sound unchanged.
    EXPECT_NEAR (ProcessorTestAccess::engineValues (target).drive, 9.5f, 1.0e-4f);
    EXPECT_FLOAT_EQ (ProcessorTestAccess::engineValues (target).bypass, 1.0f);

    // After a save and a load every entry comes back as text.
    EXPECT_TRUE (target.getStateEntry (windowWidthKey, extraTypeName).isString());
    EXPECT_EQ (target.getStateEntry (windowWidthKey, extraTypeName).toString(), "812");
    EXPECT_EQ (target.getStateEntry (presetNameKey, extraTypeName).toString(), "Mastering/Loud");
    EXPECT_DOUBLE_EQ (static_cast<double> (target.getStateEntry (intensityKey, extraTypeName)), 63.5);
    // Saving the loaded state gives the same bytes, although its entries are now text and no
    // longer numbers.
    EXPECT_EQ (saveState (target), bytes);
}

TEST (ProcessorState, UnreadableBytesChangeNothing)
{
    PluginProcessor processor;
    setParameter (processor, driveParamId, 3.0f);
    processor.setStateEntry ("kept", presetNameKey, extraTypeName);
    const auto before = stateXml (processor);
    const auto good = saveState (processor);

    juce::MemoryBlock notVc2 = good;
    static_cast<char*> (notVc2.getData())[0] = 'X';

    auto damagedXml = good;
    // Offsets 12 and 20 lie behind the 8-byte header, inside the XML text. The header stays valid,
    // so this case gets as far as the parser and fails there.
    static_cast<char*> (damagedXml.getData())[12] = '<';
    static_cast<char*> (damagedXml.getData())[20] = '>';

    // Just the header: it announces a text, but none follows.
    const juce::MemoryBlock truncated (good.getData(), 8);
    const juce::MemoryBlock empty;

    // The marker is right and one byte follows the header, but the stated text length is 0.
    const juce::MemoryBlock zeroLength ("VC2!\0\0\0\0\0", 9);

    const std::vector<const juce::MemoryBlock*> unreadable { &notVc2, &damagedXml, &truncated, &empty, &zeroLength };
    for (const auto* bytes : unreadable)
    {
        loadState (processor, *bytes);
        EXPECT_EQ (stateXml (processor), before);
    }
    // A null pointer with size 0, then good data with a negative size: neither may be read or
    // change the state.
    processor.setStateInformation (nullptr, 0);
    processor.setStateInformation (good.getData(), -5);
    EXPECT_EQ (stateXml (processor), before);
    EXPECT_NEAR (ProcessorTestAccess::engineValues (processor).drive, 3.0f, 1.0e-4f);
}

TEST (ProcessorState, ABSlotsAreNeverSavedAndDroppedOnLoad)
{
    PluginProcessor processor;
    // Added straight to the live tree, since a save has to leave it out of the bytes without
    // removing it here.
    processor.valueTreeState.state.appendChild (juce::ValueTree ("ABSlots"), nullptr);
    const auto saved = saveState (processor);
    const auto savedXml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (savedXml, nullptr);
    EXPECT_EQ (savedXml->getChildByName ("ABSlots"), nullptr);
    EXPECT_TRUE (processor.valueTreeState.state.getChildWithName ("ABSlots").isValid()) << "the live tree is left alone";

    const auto withTwo = bytesOfXml ("<K48Vorl><ABSlots a=\"1\"/><ABSlots a=\"2\"/>"
                                     "<PARAM id=\"qv_k48_drive_s\" value=\"4\"/></K48Vorl>");
    PluginProcessor loaded;
    loadState (loaded, withTwo);
    const auto state = loaded.valueTreeState.copyState();
    ASSERT_TRUE (state.getChildWithName ("ABSlots").isValid()) << "only the first one is dropped";
    EXPECT_EQ (state.getChildWithName ("ABSlots").getProperty ("a").toString(), "2");
    // Drive comes after both slots in the XML and still arrives, so dropping a child does not cut
    // the load short.
    EXPECT_NEAR (ProcessorTestAccess::engineValues (loaded).drive, 4.0f, 1.0e-4f);
}

TEST (ProcessorState, EntryCaseRulesAndDuplicates)
{
    PluginProcessor processor;
    // Loading replaces the whole state, so a tree with one parameter and nothing else leaves no
    // extra entries behind.
    loadState (processor, bytesOfXml ("<K48Vorl><PARAM id=\"qv_k48_drive_s\" value=\"0\"/></K48Vorl>"));
    EXPECT_EQ (processor.getStateEntry (presetNameKey, extraTypeName).toString(), "-1") << "no EXTRA child";
    EXPECT_FALSE (PluginProcessor::hasExtraEntries (processor.valueTreeState));

    processor.setStateEntry (1, redDotStateKey, extraTypeName);
    EXPECT_TRUE (PluginProcessor::hasExtraEntries (processor.valueTreeState));
    // An unknown id gives "-1" even when entries of that type exist, the same answer as when there
    // are none.
    EXPECT_EQ (processor.getStateEntry ("never_written", extraTypeName).toString(), "-1");

    // The int stays an int until the state is saved and loaded.
    const auto dot = processor.getStateEntry (redDotStateKey, extraTypeName);
    EXPECT_TRUE (dot.isInt());
    EXPECT_EQ (static_cast<int> (dot), 1);

    // Ids and types match without regard to case.
    EXPECT_EQ (static_cast<int> (processor.getStateEntry ("QV_K48_REDDOTSTATE", extraTypeName)), 1);
    // Writing finds the existing entry despite the other spelling of id and type and changes it in
    // place. A second child would leave the first one at 1, and the read below would not give 0.
    processor.setStateEntry (0, "QV_K48_RedDotState", "Extra");
    EXPECT_EQ (static_cast<int> (processor.getStateEntry (redDotStateKey, extraTypeName)), 0);

    // A type that exists only in another case counts as absent for reading.
    EXPECT_EQ (processor.getStateEntry (redDotStateKey, "extra").toString(), "-1");

    // Two children with the same id: both are written, the first is read.
    const auto bytes = bytesOfXml ("<K48Vorl><EXTRA id=\"qv_k48_presetname\" value=\"first\"/>"
                                   "<EXTRA id=\"QV_K48_PRESETNAME\" value=\"second\"/></K48Vorl>");
    loadState (processor, bytes);
    EXPECT_EQ (processor.getStateEntry (presetNameKey, extraTypeName).toString(), "first");
    processor.setStateEntry ("both", presetNameKey, extraTypeName);
    int updated = 0;
    for (const auto& child : processor.valueTreeState.state)
        if (child.getProperty ("value").toString() == "both")
            ++updated;
    // Exactly two: both duplicates were updated and no third child was added.
    EXPECT_EQ (updated, 2);
}

TEST (ProcessorState, LoadClearsTheUndoHistory)
{
    PluginProcessor processor;
    processor.setStateEntry (700, windowWidthKey, extraTypeName);
    // Starts a new undo step, so the second write is separate from the first. The check that
    // follows makes sure there is a history for the load to clear.
    processor.undoManager.beginNewTransaction();
    processor.setStateEntry (800, windowWidthKey, extraTypeName);
    EXPECT_TRUE (processor.undoManager.canUndo());

    loadState (processor, saveState (processor));
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST (ProcessorState, TimerZeroSetsTheDotOncePerStart)
{
    PluginProcessor processor;
    processor.startTimer (0, 1000);
    // Called directly, so the test neither waits the 1000 ms nor needs a message loop. The timer
    // is started beforehand so that finding it stopped shows the callback did it.
    processor.timerCallback (0);
    EXPECT_EQ (processor.redDotPending, 1);
    EXPECT_EQ (static_cast<int> (processor.getStateEntry (redDotStateKey, extraTypeName)), 1);
    EXPECT_FALSE (processor.isTimerRunning (0));

    // Reset first, so that a callback for another timer would be noticed if it set the flag again.
    processor.redDotPending = 0;
    processor.timerCallback (3);
    EXPECT_EQ (processor.redDotPending, 0) << "other timers do nothing";
}
