#include "dsp/NonFiniteSamples.h"

#include <cmath>

namespace NonFiniteSamples
{
bool anyIn (const double* samples, int numSamples) noexcept
{
    double sum = 0.0;
    for (int i = 0; i < numSamples; ++i)
        sum += samples[i] * 0.0; // NaN or infinity anywhere makes the sum NaN
    return sum != 0.0;
}

bool anyIn (const juce::AudioBuffer<double>& buffer, int numChannels, int numSamples) noexcept
{
    for (int channel = 0; channel < numChannels; ++channel)
        if (anyIn (buffer.getReadPointer (channel), numSamples))
            return true;
    return false;
}

void replaceWithSilence (const juce::AudioBuffer<double>& source, juce::AudioBuffer<double>& target, int numChannels,
                         int numSamples) noexcept
{
    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* in = source.getReadPointer (channel);
        auto* out = target.getWritePointer (channel);
        for (int i = 0; i < numSamples; ++i)
            out[i] = std::isfinite (in[i]) ? in[i] : 0.0;
    }
}
} // namespace NonFiniteSamples
