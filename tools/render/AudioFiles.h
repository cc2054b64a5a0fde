#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// Audio file input and output of the render: WAV and AIFF in, 32-bit float
// WAV out, written under a temporary name beside the target and moved into
// place only once everything has been written.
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

class OutputWavFile
{
public:
    // Nothing exists on disk under the target's name until commit succeeds.
    OutputWavFile (const juce::File& target, double sampleRate, int numChannels,
                   const juce::AudioChannelSet& preferredLayout);
    ~OutputWavFile();

    bool isOpen() const { return writer != nullptr; }
    const juce::String& getError() const { return error; }

    bool write (const juce::AudioBuffer<float>& block, int startFrame, int numFrames);

    // Finishes the file and moves it onto the target; false (with the error
    // set and nothing left behind) when that fails.
    bool commit();

private:
    juce::File target;
    juce::TemporaryFile temporary;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::FileOutputStream* fileStream = nullptr; // owned by the writer
    juce::String error;
};

// Writes a whole buffer to a file the same way (the unprocessed demo).
juce::Result writeFloatWavFile (const juce::File& target, const juce::AudioBuffer<float>& audio,
                                double sampleRate);
} // namespace AudioFiles
