/*
 * Turns a centre frequency, gain and Q into peaking filter coefficients.
 */
#include "dsp/Biquad.h"

#include <juce_core/juce_core.h>

#include <cmath>

BiquadCoefficients BiquadCoefficients::makePeaking (double sampleRate, double f0, double gainDb, double q) noexcept
{
    const double w0 = juce::MathConstants<double>::twoPi * f0 / sampleRate;
    // Half the gain in dB: the numerator multiplies by a and the denominator divides by it, so the
    // centre gain is a squared.
    const double a = std::pow (10.0, gainDb / 40.0);
    const double alpha = std::sin (w0) / (2.0 * q);
    const double a0 = 1.0 + alpha / a;

    BiquadCoefficients c;
    c.b0 = (1.0 + alpha * a) / a0;
    c.b1 = -2.0 * std::cos (w0) / a0;
    c.b2 = (1.0 - alpha * a) / a0;
    c.a1 = -2.0 * std::cos (w0) / a0;
    c.a2 = (1.0 - alpha / a) / a0;
    return c;
}
