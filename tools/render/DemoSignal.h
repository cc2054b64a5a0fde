#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Built-in demo material, so a render can be tried without a file: four bars
// at 120 BPM of a drum pattern (kick, snare, hats), a bass line and a chord
// pad, stereo, peaking just under 0 dBFS. The same every time.
namespace DemoSignal
{
constexpr double sampleRate = 48000.0;
constexpr double lengthSeconds = 8.0;
constexpr float peakLevel = 0.9886f; // -0.1 dBFS

juce::AudioBuffer<float> generate();
} // namespace DemoSignal
