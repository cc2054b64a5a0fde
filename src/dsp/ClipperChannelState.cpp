/*
 * Returns one channel's clipper state to rest.
 */
#include "dsp/ClipperChannelState.h"

#include <algorithm>

void ClipperChannelState::reset (int windowLength)
{
    gainDb = 0.0;
    gainVelocity = 0.0;
    transientDb = 0.0;
    envelope = 0.0;
    active = false;
    fade = 0.0;
    previousMagnitude = 0.0;
    windowBoostDb = 0.0;
    windowCount = 0;
    windowIndex = 0;
    // At least one entry, so write position 0 is valid.
    window.assign (static_cast<size_t> (std::max (windowLength, 1)), 0.0);
    sampleCounter = 0;
    vintageHistory = {};
    sharpHistory = {};
    // The memo's gains return to 1, matching its 0 dB.
    gainMemo = {};
}
