#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// Audio file input of the render (WAV of 8 to 32-bit integer or 32 and
// 64-bit float samples, and AIFF), the demo material in memory, and whole
// buffers written the way a render writes.
namespace AudioFiles
{
struct OpenedInput
{
    std::unique_ptr<juce::AudioFormatReader> reader; // null when the file cannot be read
    juce::String error;
};

OpenedInput openInputFile (const juce::File& file);

// Reads a WAV file held in memory (the demo material).
OpenedInput openInputData (juce::MemoryBlock data);

// Encodes a buffer as a 32-bit float WAV file in memory.
juce::MemoryBlock encodeFloatWav (const juce::AudioBuffer<float>& audio, double sampleRate);

// Writes a whole buffer as a 32-bit float file in the format its name asks
// for, the way a render writes (the unprocessed demo).
juce::Result writeFloatFile (const juce::File& target, const juce::AudioBuffer<float>& audio, double sampleRate);

// The input's metadata values as the WAV output carries them: those of a WAV
// input, without the channel mask (written from the channel order) and the
// reader's own notes; nothing from an AIFF input.
juce::StringPairArray metadataForWavOutput (const juce::AudioFormatReader& reader);
} // namespace AudioFiles
