#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

// Running the render program and looking at what it wrote.
namespace RenderToolSupport
{
struct ToolRun
{
    int exitCode = -1;
    juce::String output; // stdout, plus stderr when it was asked for
};

// Runs the built program with these arguments and waits for it.
ToolRun runTool (const juce::StringArray& arguments, bool includeErrorOutput);

struct AudioFileContents
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    int bitsPerSample = 0;
    bool floatingPoint = false;
};

std::optional<AudioFileContents> readAudioFile (const juce::File& file);

enum class FileFormat
{
    wav,
    aiff
};

void writeAudioFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                     FileFormat format, int bitsPerSample);

// A 32-bit float WAV file whose header carries this WAVE channel mask (one bit
// per channel), or no mask at all when it is 0.
void writeWavFileWithMask (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                           juce::uint32 channelMask);

// The WAVE channel mask of a file, 0 when it has none.
juce::uint32 readChannelMask (const juce::File& file);

// Largest absolute sample and where it is, on one channel.
struct ChannelPeak
{
    int frame = -1;
    float magnitude = 0.0f;
};
ChannelPeak findPeak (const juce::AudioBuffer<float>& audio, int channel);

double toDb (double linear);

// Stereo BS.1770 measurements of a whole buffer by an independent meter:
// integrated loudness and the 3-second loudness at the end. Nothing when
// the meter is not available in this build.
struct LoudnessMeasurement
{
    double integratedLufs = -100.0;
    double shortTermLufs = -100.0;
};
std::optional<LoudnessMeasurement> measureStereoLoudness (const juce::AudioBuffer<float>& audio, double sampleRate);

// BS.1770 integrated loudness by the independent meter, one weight class per
// channel: 'F' front (1.0), 'S' surround (1.41), 'H' height (1.0), 'L' LFE
// (not counted). Nothing when the meter is not available in this build.
std::optional<double> measureIntegratedLoudness (const juce::AudioBuffer<float>& audio, double sampleRate,
                                                 const juce::String& channelClasses);
} // namespace RenderToolSupport
