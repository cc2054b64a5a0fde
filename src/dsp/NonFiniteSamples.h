#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Finding NaN and infinity in blocks of samples and turning them into
// silence, so a poisoned sample from upstream never reaches a filter
// history or a loudness sum.
namespace NonFiniteSamples
{
bool anyIn (const double* samples, int numSamples) noexcept;
bool anyIn (const juce::AudioBuffer<double>& buffer, int numChannels, int numSamples) noexcept;

// Copies the first numChannels of source into target with every non-finite
// sample made 0; source and target may be the same buffer.
void replaceWithSilence (const juce::AudioBuffer<double>& source, juce::AudioBuffer<double>& target, int numChannels,
                         int numSamples) noexcept;
} // namespace NonFiniteSamples
