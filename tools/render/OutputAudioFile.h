#pragma once

#include "OutputTarget.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

// The output file's encoding: 32-bit float samples in the format the
// output's name asks for, written front to back in one pass. The length is
// known before the first sample, so the header is written once, complete,
// and the file can go to a pipe as well as to a disk.
namespace OutputAudioFile
{
enum class Format
{
    wav, // RIFF WAVE, RF64 once the audio passes 4 GiB
    aiff // AIFF-C with 'fl32' samples
};

// From the name's extension: .wav, .aif or .aiff (any case); a name without
// an extension (a pipe, a device) is WAV; nothing for any other extension.
std::optional<Format> formatForName (const juce::File& file);

juce::String describe (Format format); // "WAV" or "AIFF-C", for the report

// The sentence that refuses another extension.
juce::String unsupportedExtensionMessage (const juce::File& file);

struct Description
{
    Format format = Format::wav;
    double sampleRate = 48000.0;
    int numChannels = 0;
    juce::int64 numFrames = 0;
    juce::uint32 channelMask = 0; // WAV only; 0: none
    // WAV only: the metadata values of the framework's WAV reader (bext, INFO,
    // iXML, cue, smpl ...), written as the framework's WAV writer makes them.
    juce::StringPairArray wavMetadata;
};

class Encoder
{
public:
    Encoder (OutputTarget& target, const Description& description);

    // The header; false when the format cannot hold the audio.
    bool begin();

    // Frames in the file's channel order, in order, numFrames of them in all.
    bool write (const juce::AudioBuffer<float>& block, int startFrame, int numFrames);

    // Pads the file and checks that every promised frame was written.
    bool end();

    const juce::String& getError() const { return error; }

private:
    bool send (const juce::MemoryBlock& bytes);

    OutputTarget& target;
    Description description;
    juce::int64 framesWritten = 0;
    juce::HeapBlock<char> interleaved;
    int interleavedFrames = 0;
    juce::String error;
};

// The WAV metadata chunks the framework's writer makes from these values,
// each whole (name, size, even-padded contents); empty when there are none.
juce::MemoryBlock wavMetadataChunks (const juce::StringPairArray& metadata, double sampleRate, int numChannels);
} // namespace OutputAudioFile
