/*
 * Designs the two biquads that weight a signal before its loudness is measured, deriving the
 * coefficients from the sample rate with the bilinear transform. prepare must run again when the
 * rate changes, while reset clears only the filter memory and keeps the design.
 */
#include "dsp/KWeightingFilter.h"

#include "dsp/Decibels.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
// Analogue prototype of the K-weighting curve, fitted so that the bilinear
// transform reproduces the published 48 kHz coefficients.
constexpr double shelfFrequency = 1681.974450955533;
constexpr double shelfGainDb = 3.999843853973347;
constexpr double shelfQuality = 0.7071752369554196;
constexpr double shelfBandExponent = 0.4996667741545416;
constexpr double highPassFrequency = 38.13547087602444;
constexpr double highPassQuality = 0.5003270373238773;

} // namespace

void KWeightingFilter::prepare (double sampleRate)
{
    {
        // The tangent pre-warps the corner, so it lands on the intended frequency despite the
        // transform's compression towards Nyquist.
        const auto k = std::tan (juce::MathConstants<double>::pi * shelfFrequency / sampleRate);
        const auto vh = Decibels::toGain (shelfGainDb);
        const auto vb = std::pow (vh, shelfBandExponent);
        const auto a0 = 1.0 + k / shelfQuality + k * k;
        shelf = {};
        // These terms give unity gain at DC and vh, about 1.585, at Nyquist.
        shelf.b0 = (vh + vb * k / shelfQuality + k * k) / a0;
        shelf.b1 = 2.0 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / shelfQuality + k * k) / a0;
        shelf.a1 = 2.0 * (k * k - 1.0) / a0;
        shelf.a2 = (1.0 - k / shelfQuality + k * k) / a0;
    }
    {
        const auto k = std::tan (juce::MathConstants<double>::pi * highPassFrequency / sampleRate);
        const auto a0 = 1.0 + k / highPassQuality + k * k;
        highPass = {};
        // The numerator is not divided by a0, so the gain at Nyquist equals a0, about 1.005 at 48
        // kHz.
        highPass.b0 = 1.0;
        highPass.b1 = -2.0;
        highPass.b2 = 1.0;
        highPass.a1 = 2.0 * (k * k - 1.0) / a0;
        highPass.a2 = (1.0 - k / highPassQuality + k * k) / a0;
    }
}

void KWeightingFilter::reset() noexcept
{
    shelf.s1 = shelf.s2 = 0.0;
    highPass.s1 = highPass.s2 = 0.0;
}
