#pragma once

#include <cmath>

// The record the editor's meter tick hands to the readout panel every other
// tick: a copy of the meter values plus the TRIM readout and the MATCH/DRIFT
// value, so the panel never reads anything the audio thread writes.
struct ReadoutSnapshot
{
    float inputPeakDb = -140.0f;
    float clipDepthDb = 0.0f;
    float clipPercent = 0.0f;
    float trimDb = 0.0f; // the negated Trim parameter, <= 0
    float truePeakDb = -140.0f;
    float truePeakMaxDb = -140.0f;
    float integratedLufs = -100.0f;
    float loudnessRange = 0.0f;
    float lfePeakDb = -140.0f;
    float clipShareFront = 0.0f;
    float clipShareSurround = 0.0f;
    float clipShareHeight = 0.0f;
    float matchValueDb = 0.0f; // what MATCH would capture now, or the drift while engaged
    bool matchEngaged = false;
    bool matchValueValid = false; // both 3-second loudness values were measured
    bool loudnessValid = false; // the output has at least one gated block

    // Floats compare with ==, so a record holding a NaN never equals another.
    bool operator== (const ReadoutSnapshot& other) const noexcept
    {
        return inputPeakDb == other.inputPeakDb
            && clipDepthDb == other.clipDepthDb
            && clipPercent == other.clipPercent
            && trimDb == other.trimDb
            && truePeakDb == other.truePeakDb
            && truePeakMaxDb == other.truePeakMaxDb
            && integratedLufs == other.integratedLufs
            && loudnessRange == other.loudnessRange
            && lfePeakDb == other.lfePeakDb
            && clipShareFront == other.clipShareFront
            && clipShareSurround == other.clipShareSurround
            && clipShareHeight == other.clipShareHeight
            && matchValueDb == other.matchValueDb
            && matchEngaged == other.matchEngaged
            && matchValueValid == other.matchValueValid
            && loudnessValid == other.loudnessValid;
    }

    bool operator!= (const ReadoutSnapshot& other) const noexcept { return ! (*this == other); }

    // Stores the MATCH/DRIFT value: a value that is not finite (a 3-second
    // loudness without measurement) is kept as 0 and marked invalid.
    void setMatchValue (float value) noexcept
    {
        matchValueValid = std::isfinite (value);
        matchValueDb = matchValueValid ? value : 0.0f;
    }
};
