#pragma once

// The K-weighting pre-filter of loudness measurement: a high shelf of about
// +4 dB above 1.7 kHz followed by a 38 Hz high-pass, both designed from the
// analogue prototype with the pre-warped bilinear transform for any rate.
class KWeightingFilter
{
public:
    struct Stage
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double s1 = 0.0, s2 = 0.0;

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

    const Stage& getShelf() const noexcept { return shelf; }
    const Stage& getHighPass() const noexcept { return highPass; }

private:
    Stage shelf;
    Stage highPass;
};
