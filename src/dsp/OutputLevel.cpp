/*
 * Clamps one channel or trims several in place, holding no state between calls.
 */
#include "dsp/OutputLevel.h"

#include "dsp/Decibels.h"

#include <algorithm>
#include <cmath>

namespace OutputLevel
{
void clampToCeiling (double* samples, int numSamples, double ceiling) noexcept
{
    // The argument order in std::min matters: a comparison with NaN fails, so its first argument
    // is returned.
    for (int i = 0; i < numSamples; ++i)
        samples[i] = samples[i] < -ceiling ? -ceiling : std::min (ceiling, samples[i]);
}

void applyTrim (juce::AudioBuffer<double>& buffer, int numChannels, int numSamples, float trimDb) noexcept
{
    const float gain = Decibels::toGain (-trimDb);
    // Skipping a cleared buffer also keeps its cleared flag, which getWritePointer would drop.
    if (std::abs (gain - 1.0f) <= 1.0e-6f || buffer.hasBeenCleared())
        return;

    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (channel), static_cast<double> (gain), numSamples);
}
} // namespace OutputLevel
