#pragma once

#include <vector>

#include "dsp/Ballistics.h"
#include "dsp/ClipStatistics.h"
#include "dsp/MeterSnapshot.h"

// The readouts' motion: peak holds, attack-hold-release levels, the smoothed
// clip percentage and clip shares, moved once per processed block from the
// clipper's statistics and the block's true peak.
// Audio thread only; prepare allocates, everything else does not.
class ReadoutBallistics
{
public:
    // The ballistics constants for the rate and each main channel's readout
    // group (0 front, 1 surround, 2 height; others count in no group); then reset().
    void prepare (double sampleRate, const std::vector<int>& loudnessGroups);

    void reset() noexcept;

    // outputTruePeak is linear.
    void update (const ClipStatistics& s, double outputTruePeak) noexcept;

    // Fills the snapshot's peak, level, clip and share fields.
    void writeTo (MeterSnapshot& snapshot) const noexcept;

    int getPeakHoldSamples() const noexcept { return peakHoldSamples; }

private:
    double sampleRate = 48000.0;
    std::vector<int> groups;

    int peakHoldSamples = 0;
    double peakDecay = 1.0;
    double signalAttack = 0.0, clipAttack = 0.0;
    int releaseHoldSamples = 0;
    double release = 1.0;

    BallisticsState inputPeakHold, outputPeakHold, clipDepthHold;
    double truePeakMax = 0.0;
    double clipRatio = 0.0;
    BallisticsState signalLevel, clipActivity;
    double clipShareFront = 0.0, clipShareSurround = 0.0, clipShareHeight = 0.0;
    int smoothingStep = -1; // the block step that smoothing was computed for
    double smoothing = 0.0;
};
