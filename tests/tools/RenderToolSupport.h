#pragma once

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

// Running the render program and looking at what it wrote.
namespace RenderToolSupport
{
// A fixture with a fresh folder of its own, below this process's temporary
// home: test processes run in parallel, and a shared temporary folder would
// let two of them take the same free name at once. The folder is made
// writable again before it goes, whatever a test did to it.
class FolderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    juce::File folder;
};

struct ToolRun
{
    int exitCode = -1;
    juce::String output; // stdout, plus stderr when it was asked for
};

// Runs the built program with these arguments and waits for it.
ToolRun runTool (const juce::StringArray& arguments, bool includeErrorOutput);

// Starts the program, waits until a file whose name starts with namePrefix
// appears in folder (at most 20 s), sends the signal and returns the exit
// status (-1 when the program did not exit normally or the file never came).
int runToolAndSignal (const juce::StringArray& arguments, const juce::File& folder, const juce::String& namePrefix,
                      int signalNumber);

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

// A WAV file of 32 or 64-bit float samples written byte by byte: with this
// channel mask in a WAVE_FORMAT_EXTENSIBLE header (mono and stereo too), or a
// plain IEEE float header when the mask is 0.
void writeFloatWavBytes (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bitsPerSample,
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

// Integrated loudness, loudness range and true peak (linear) of a whole
// buffer by the independent meter, channels classed as below; nothing when the
// meter is not available. The integrated loudness is -inf without a gated block.
struct FullMeasurement
{
    double integratedLufs = -100.0; // as the plug-in reads no measurement
    double loudnessRange = 0.0;
    double truePeak = 0.0;
};
std::optional<FullMeasurement> measureFully (const juce::AudioBuffer<float>& audio, double sampleRate,
                                             const juce::String& channelClasses);

// BS.1770 integrated loudness by the independent meter, one weight class per
// channel: 'F' front (1.0), 'S' surround (1.41), 'H' height (1.0), 'L' LFE
// (not counted). Nothing when the meter is not available in this build.
std::optional<double> measureIntegratedLoudness (const juce::AudioBuffer<float>& audio, double sampleRate,
                                                 const juce::String& channelClasses);
} // namespace RenderToolSupport
