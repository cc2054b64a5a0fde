#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// WAV files of 64-bit float samples (WAVE_FORMAT_IEEE_FLOAT, or EXTENSIBLE
// with the float sub-format; RIFF, RF64 or BW64), which the framework's WAV
// reader does not take. The samples are read as 32-bit floats, the precision
// the render hands the plug-in. The metadata values (bext, INFO, iXML, cue,
// smpl, the channel mask) are read by the framework's WAV reader from the
// same file, shown its header as if the samples were 32 bits wide.
namespace DoubleWavReader
{
struct WavFormat
{
    int formatTag = 0; // after EXTENSIBLE: the sub-format's tag
    int bitsPerSample = 0;
    int numChannels = 0;
};

// What the "fmt " chunk of a RIFF, RF64 or BW64 file says; nothing for a
// file that is not one.
std::optional<WavFormat> readWavFormat (const juce::File& file);

// Nothing when the file is not a 64-bit float WAV file.
std::unique_ptr<juce::AudioFormatReader> open (const juce::File& file);
} // namespace DoubleWavReader
