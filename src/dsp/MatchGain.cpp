/*
 * Turns a loudness difference into two gains of 0 dB or less, one per path, and multiplies a block
 * by the gain of the path in use. capture and clear write the gains; parameterChanged alone sets
 * engaged, and while that is false apply leaves the buffer as it is.
 */
#include "dsp/MatchGain.h"

#include "dsp/Decibels.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float limitDb = 18.0f;
} // namespace

bool MatchGain::capture (float difference) noexcept
{
    if (! std::isfinite (difference))
    {
        processedGainDb.store (0.0f);
        bypassGainDb.store (0.0f);
        return false;
    }

    // A soft limit: no difference ever reaches 18 dB of compensation.
    const auto gain = std::tanh (difference / limitDb) * limitDb;
    // At most one gain is below zero, since the louder path is turned down and the other left
    // alone: a difference of +6 gives 18 * tanh (6 / 18), about 5.8, so processed stays 0 and
    // bypass takes -5.8.
    processedGainDb.store (std::min (0.0f, gain));
    bypassGainDb.store (std::min (0.0f, -gain));
    capturedDifferenceDb.store (difference);
    return true;
}

void MatchGain::clear() noexcept
{
    processedGainDb.store (0.0f);
    bypassGainDb.store (0.0f);
    capturedDifferenceDb.store (0.0f);
}

void MatchGain::cancel() noexcept
{
    clear();
    cancelled.store (true);
}

float MatchGain::parameterChanged (float newValue, float difference) noexcept
{
    if (newValue > 0.5f)
    {
        if (capture (difference))
        {
            // Raised only after capture has stored both gains, so that apply finds them once it
            // sees the flag.
            engaged.store (true);
            return 1.0f;
        }
        engaged.store (false);
        cancelled.store (true);
        return 0.0f;
    }

    clear();
    engaged.store (false);
    return 0.0f;
}

void MatchGain::apply (juce::AudioBuffer<double>& buffer, int numSamples, int numChannels, bool bypassed) const noexcept
{
    if (! engaged.load())
        return;

    const auto gain = Decibels::toGain (bypassed ? getBypassGainDb() : getProcessedGainDb());
    if (! std::isfinite (gain) || std::abs (gain - 1.0f) <= 1.0e-6f || numChannels < 1 || numSamples < 1
        || buffer.hasBeenCleared())
        return;

    const auto channels = std::min (numChannels, buffer.getNumChannels());
    const auto samples = std::min (numSamples, buffer.getNumSamples());
    for (int channel = 0; channel < channels; ++channel)
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (channel), static_cast<double> (gain), samples);
}
