#pragma once

#include <cstdint>
#include <vector>

#include "dsp/Biquad.h"

// The clipper's running state for one channel; all zero after a reset.
struct ClipperChannelState
{
    double gainDb = 0.0; // follower's gain reduction, never below 0 after an update
    double gainVelocity = 0.0; // dB per second
    double transientDb = 0.0; // transient gain reduction
    double envelope = 0.0; // peak envelope of the driven magnitude (linear)
    bool active = false; // activity detector output
    double fade = 0.0; // 0..1, share of the gain reduction applied
    double previousMagnitude = 0.0; // previous sample's driven magnitude
    double windowBoostDb = 0.0; // window boost of the last follower update
    int64_t windowCount = 0; // magnitudes written into the window
    int windowIndex = 0; // next write position in the window
    std::vector<double> window; // the last windowLength driven magnitudes (ring)
    int64_t sampleCounter = 0; // samples processed
    BiquadHistory vintageHistory; // VINTAGE output filter
    BiquadHistory sharpHistory; // SHARP input filter

    // The linear gains last computed and the dB values they belong to: the
    // follower's gain changes only on its updates and the transient term
    // often holds its cap, so a gain is recomputed only when its dB moved.
    struct GainMemo
    {
        double gainDb = 0.0, followerGain = 1.0, transientDb = 0.0, transientGain = 1.0;
    };
    GainMemo gainMemo;

    // Zeroes every field; the window becomes windowLength zeros and keeps its
    // allocation when that is large enough.
    void reset (int windowLength);
};
