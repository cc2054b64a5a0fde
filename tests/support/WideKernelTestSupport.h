#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "dsp/simd/KernelChoice.h"
#include "support/PinkNoise.h"

// Helpers for comparing the wide kernels with the plain ones. A test that
// needs the wide path skips itself on a processor that has none.
namespace WideKernelTestSupport
{
inline bool wideKernelsAvailable()
{
    return KernelChoice::supported() != KernelChoice::Level::plain;
}

// Odd host block lengths, short and long, so that every kernel's tail and
// every chunk boundary is crossed.
inline constexpr int oddBlockLengths[] = { 1, 3, 7, 13, 31, 63, 129, 257, 511 };

// Program-like material: pink noise with a slow swell, peaking near `peak`,
// a different seed on every channel.
inline juce::AudioBuffer<double> programMaterial (int numChannels, int numSamples, double peak, unsigned seed = 5)
{
    juce::AudioBuffer<double> buffer (numChannels, numSamples);
    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto noise = pinkNoise (static_cast<size_t> (numSamples), seed + static_cast<unsigned> (channel));
        for (int i = 0; i < numSamples; ++i)
        {
            const double swell = 0.6 + 0.4 * std::sin (0.0007 * i + channel);
            buffer.setSample (channel, i, peak * swell * noise[static_cast<size_t> (i)] / 4.0);
        }
    }
    return buffer;
}

inline double largestDifference (const double* a, const double* b, int length)
{
    double worst = 0.0;
    for (int i = 0; i < length; ++i)
        worst = std::max (worst, std::abs (a[i] - b[i]));
    return worst;
}
} // namespace WideKernelTestSupport
