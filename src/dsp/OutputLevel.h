#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The last two level stages of the signal path: the hard clamp of a
// channel to the flavour's ceiling, and the Trim attenuation of the block.
namespace OutputLevel
{
// Every sample limited to [-ceiling, ceiling]; NaN becomes the ceiling.
void clampToCeiling (double* samples, int numSamples, double ceiling) noexcept;

// The first numChannels attenuated by trimDb (0 to 30 dB), with the gain
// computed in float as the host's float path would; no attenuation leaves
// the samples untouched.
void applyTrim (juce::AudioBuffer<double>& buffer, int numChannels, int numSamples, float trimDb) noexcept;
} // namespace OutputLevel
