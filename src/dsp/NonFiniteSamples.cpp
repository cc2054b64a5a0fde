#include "dsp/NonFiniteSamples.h"

#include <cmath>

namespace NonFiniteSamples
{
bool anyIn (const double* samples, int numSamples) noexcept
{
    // NaN or infinity anywhere makes its lane's sum NaN. Sums of their own
    // let the lanes run side by side instead of one addition after another.
    constexpr int lanes = 8;
    double sums[lanes] = {};
    int i = 0;
    for (; i + lanes <= numSamples; i += lanes)
        for (int lane = 0; lane < lanes; ++lane)
            sums[lane] += samples[i + lane] * 0.0;
    for (; i < numSamples; ++i)
        sums[0] += samples[i] * 0.0;

    double sum = 0.0;
    for (const auto laneSum : sums)
        sum += laneSum;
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
