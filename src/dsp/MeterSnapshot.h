#pragma once

// The readouts after one processed block, in dB, LUFS, LU and percent: the
// one record the editor's meter refresh reads.
struct MeterSnapshot
{
    float inputPeakDb = -140.0f;
    float clipDepthDb = 0.0f;
    float signalLevelDb = -140.0f;
    float clipActivityDb = 0.0f;
    float clipPercent = 0.0f;
    float truePeakDb = -140.0f;
    float truePeakMaxDb = -140.0f;
    float integratedLufs = -100.0f;
    float loudnessRange = 0.0f;
    float lfePeakDb = -140.0f;
    float clipShareFront = 0.0f;
    float clipShareSurround = 0.0f;
    float clipShareHeight = 0.0f;
    bool loudnessValid = false; // at least one gated 400 ms block since the last reset
};
