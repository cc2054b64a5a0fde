#pragma once

#include "dsp/LoudnessMeter.h"
#include "dsp/MeterSnapshot.h"
#include "editor/ReadoutSnapshot.h"

#include <juce_core/juce_core.h>

class PluginProcessor;

// What the editor's 16 ms meter tick reads from the engine, read in one
// place, and the record it makes of it for the readout panel.
struct MeterReadings
{
    MeterSnapshot snapshot;
    float trimValue = 0.0f; // Trim in dB of attenuation
    float inputShortTermLufs = LoudnessMeter::noLoudness; // 3-second loudness
    float outputShortTermLufs = LoudnessMeter::noLoudness;
    float capturedDifferenceDb = 0.0f; // what MATCH captured when it was engaged

    // Input minus output 3-second loudness, NaN when either has no measurement.
    float loudnessDifference() const noexcept
    {
        return LoudnessMeter::difference (inputShortTermLufs, outputShortTermLufs);
    }
};

namespace MeterRefresh
{
// The engine's current values (every read race-free and whole).
MeterReadings read (PluginProcessor& processor);

// Clears the engine's "MATCH was cancelled" flag; true when it was set.
bool takeMatchCancelled (PluginProcessor& processor);

// The display name of the current main input layout.
juce::String channelFormatName (PluginProcessor& processor);

// The readout panel's record: the meter values, the negated Trim and the
// MATCH/DRIFT value (what MATCH would capture now, or the drift while it is
// engaged).
ReadoutSnapshot makeReadoutSnapshot (const MeterReadings& readings, bool matchEngaged);
} // namespace MeterRefresh
