#pragma once

#include "dsp/Biquad.h"

// The K-weighting pre-filter of loudness measurement: a high shelf of about
// +4 dB above 1.7 kHz followed by a 38 Hz high-pass, both designed from the
// analogue prototype with the pre-warped bilinear transform for any rate.
class KWeightingFilter
{
public:
    struct Stage : TransposedBiquad
    {
        // Transposed direct form II.
        double processSample (double x) noexcept
        {
            const auto y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
            return y;
        }
    };

    // Designs both stages for the rate and zeroes their states.
    void prepare (double sampleRate);

    double processSample (double x) noexcept { return highPass.processSample (shelf.processSample (x)); }

    void reset() noexcept;

    // For kernels that run several filters side by side.
    Stage& getShelfForProcessing() noexcept { return shelf; }
    Stage& getHighPassForProcessing() noexcept { return highPass; }

private:
    Stage shelf;
    Stage highPass;
};
