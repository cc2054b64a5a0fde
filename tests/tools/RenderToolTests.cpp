// k48vorl-render, run as a separate process the way a user runs it: files in,
// files and printed readouts out.

#include <gtest/gtest.h>

#include "RenderToolSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace RenderToolSupport;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int pluginLatency = 3;

class RenderToolTest : public FolderTest
{
protected:
    juce::StringArray filesInFolder() const
    {
        juce::StringArray names;
        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false))
            names.add (entry.getFileName());
        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, ".*"))
            names.addIfNotAlreadyThere (entry.getFileName());
        names.sort (false);
        return names;
    }
};

juce::var parseJson (const juce::String& text)
{
    return juce::JSON::parse (text);
}

// A deterministic noise burst, for signals that must pass the clipper
// unchanged in level but be recognisable.
juce::AudioBuffer<float> noise (int channels, int frames, float level, juce::uint32 seed)
{
    juce::AudioBuffer<float> audio (channels, frames);
    juce::Random random ((juce::int64) seed);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < frames; ++i)
            audio.setSample (channel, i, level * (random.nextFloat() * 2.0f - 1.0f));
    return audio;
}

// A sine at a given level, continuous over the whole buffer.
juce::AudioBuffer<float> sine (int channels, int frames, double frequency, float level)
{
    juce::AudioBuffer<float> audio (channels, frames);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < frames; ++i)
            audio.setSample (channel, i, level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / sampleRate));
    return audio;
}
} // namespace

//==============================================================================
// The plug-in's 3-sample latency as the output file shows it: every channel's
// impulse at its own place (compensated, the default) or 3 frames later with
// --no-latency-compensation, for
// every layout size, block size, precision and input format; the output has
// the input's length, channel count and rate, as 32-bit float.
TEST_F (RenderToolTest, ImpulsesComeOutDelayedByTheLatencyUnlessCompensated)
{
    struct Case
    {
        const char* name;
        int channels;
        FileFormat format;
        int bits;
        int blockSize;
        bool doublePrecision;
        bool compensate;
    };

    const Case cases[] = {
        { "stereo", 2, FileFormat::wav, 32, 512, false, false },
        { "mono-aiff-24", 1, FileFormat::aiff, 24, 64, false, false },
        { "5.1-double-odd-blocks", 6, FileFormat::wav, 32, 100, true, false },
        { "7.1.4-compensated", 12, FileFormat::wav, 32, 512, false, true },
        { "9.1.6-compensated-24", 16, FileFormat::wav, 24, 333, false, true },
        { "stereo-compensated-block-1", 2, FileFormat::wav, 16, 1, true, true },
    };

    constexpr int frames = 4800;
    constexpr float level = 0.25f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Each channel's impulse at its own place, so a swapped or shifted
        // channel shows. With compensation, channel 0's impulse sits two frames
        // before the end: it must still be in the output.
        const auto impulseFrame = [&] (int channel) { return c.compensate && channel == 0 ? frames - 2 : 1000 + 37 * channel; };

        juce::AudioBuffer<float> input (c.channels, frames);
        input.clear();
        for (int channel = 0; channel < c.channels; ++channel)
            input.setSample (channel, impulseFrame (channel), level);

        const auto inputFile = file (juce::String (c.name) + (c.format == FileFormat::wav ? ".wav" : ".aiff"));
        const auto outputFile = file (juce::String (c.name) + "-out.wav");
        writeAudioFile (inputFile, input, sampleRate, c.format, c.bits);

        juce::StringArray arguments { inputFile.getFullPathName(), outputFile.getFullPathName(), "--block",
                                      juce::String (c.blockSize) };
        if (c.doublePrecision)
            arguments.add ("--double");
        if (! c.compensate)
            arguments.add ("--no-latency-compensation");

        const auto run = runTool (arguments, true);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto output = readAudioFile (outputFile);
        ASSERT_TRUE (output.has_value());
        EXPECT_EQ (output->audio.getNumChannels(), c.channels);
        EXPECT_EQ (output->audio.getNumSamples(), frames);
        EXPECT_EQ (output->sampleRate, sampleRate);
        EXPECT_EQ (output->bitsPerSample, 32);
        EXPECT_TRUE (output->floatingPoint);

        const auto delay = c.compensate ? 0 : pluginLatency;
        for (int channel = 0; channel < c.channels; ++channel)
        {
            SCOPED_TRACE ("channel " + std::to_string (channel));
            const auto peak = findPeak (output->audio, channel);
            EXPECT_EQ (peak.frame, impulseFrame (channel) + delay);
            EXPECT_GT (peak.magnitude, 0.5f * level);
        }
    }
}

//==============================================================================
// The printed JSON parses, carries the snapshot's field names, and agrees
// with measurements the test makes itself on the files.
TEST_F (RenderToolTest, JsonReadoutsAgreeWithTheOutputFile)
{
    const auto outputFile = file ("demo-out.wav");
    const auto run = runTool ({ "--demo", outputFile.getFullPathName(), "--drive", "9", "--json" }, false);
    ASSERT_EQ (run.exitCode, 0);

    const auto json = parseJson (run.output);
    ASSERT_TRUE (json.isObject()) << run.output;

    for (const auto* key : { "sampleRate", "channels", "frames", "layout", "latencySamples", "latencyCompensated",
                             "outputKind", "outputFormat", "wholeFile", "meterAtEnd" })
        EXPECT_TRUE (json.hasProperty (key)) << key;
    const auto wholeFile = json["wholeFile"], meterAtEnd = json["meterAtEnd"];
    for (const auto* key : { "inputSamplePeakDb", "outputSamplePeakDb", "outputTruePeakMaxDb", "clippedSamplesPercent",
                             "deepestClipDepthDb", "clipShareFrontPercent", "clipShareSurroundPercent",
                             "clipShareHeightPercent", "outputLfePeakDb", "inputIntegratedLufs", "inputLoudnessRange",
                             "outputIntegratedLufs", "outputLoudnessRange", "loudnessDifference" })
        EXPECT_TRUE (wholeFile.hasProperty (key)) << key;
    for (const auto* key : { "signalLevelDb", "clipActivityDb", "truePeakDb", "inputShortTermLufs", "outputShortTermLufs" })
        EXPECT_TRUE (meterAtEnd.hasProperty (key)) << key;
    EXPECT_TRUE ((bool) json["latencyCompensated"]);
    EXPECT_TRUE (wholeFile["outputLfePeakDb"].isVoid()) << "stereo has no LFE";

    const auto output = readAudioFile (outputFile);
    ASSERT_TRUE (output.has_value());
    EXPECT_EQ ((int) json["frames"], output->audio.getNumSamples());
    EXPECT_EQ ((int) json["channels"], 2);
    EXPECT_EQ ((double) json["sampleRate"], sampleRate);
    EXPECT_EQ (json["layout"].toString(), "stereo");
    EXPECT_EQ ((int) json["latencySamples"], pluginLatency);
    EXPECT_EQ ((double) json["drive"], 9.0);

    const auto filePeak = std::max (findPeak (output->audio, 0).magnitude, findPeak (output->audio, 1).magnitude);
    EXPECT_NEAR ((double) wholeFile["outputSamplePeakDb"], toDb (filePeak), 0.001);

    // Driven 9 dB into the clipper, the demo clips and the figures say so:
    // its -0.1 dBFS peak goes 9 dB above MODERN's -0.2 dBFS ceiling.
    EXPECT_GT ((double) wholeFile["clippedSamplesPercent"], 0.0);
    EXPECT_NEAR ((double) wholeFile["deepestClipDepthDb"], 9.1, 0.01);
    EXPECT_NEAR ((double) wholeFile["inputSamplePeakDb"], -0.1, 0.01);

    const auto outputLoudness = measureStereoLoudness (output->audio, output->sampleRate);
    if (! outputLoudness.has_value())
        GTEST_SKIP() << "no independent loudness meter in this build";

    EXPECT_NEAR ((double) wholeFile["outputIntegratedLufs"], outputLoudness->integratedLufs, 0.01);
    EXPECT_NEAR ((double) meterAtEnd["outputShortTermLufs"], outputLoudness->shortTermLufs, 0.5);

    const auto demoFile = file ("demo.wav");
    ASSERT_EQ (runTool ({ "--save-demo", demoFile.getFullPathName() }, true).exitCode, 0);
    const auto demo = readAudioFile (demoFile);
    ASSERT_TRUE (demo.has_value());
    const auto inputLoudness = measureStereoLoudness (demo->audio, demo->sampleRate);
    ASSERT_TRUE (inputLoudness.has_value());
    EXPECT_NEAR ((double) meterAtEnd["inputShortTermLufs"], inputLoudness->shortTermLufs, 0.5);
    EXPECT_NEAR ((double) wholeFile["inputIntegratedLufs"], inputLoudness->integratedLufs, 0.01);
}

//==============================================================================
// The command-line parameters reach the plug-in: Bypass passes the file
// through untouched but for the plug-in's latency, which compensation removes
// exactly as it does for processed audio; Drive, Flavor and Trim show in the
// output's level.
TEST_F (RenderToolTest, ParametersFromTheCommandLineReachThePlugin)
{
    const auto inputFile = file ("noise.wav");
    const auto input = noise (2, 24000, 0.9f, 7);
    writeAudioFile (inputFile, input, sampleRate, FileFormat::wav, 32);

    for (const bool compensate : { false, true })
    {
        SCOPED_TRACE (compensate ? "bypass, compensated" : "bypass");
        const auto outputFile = file ("bypassed.wav");
        juce::StringArray arguments { inputFile.getFullPathName(), outputFile.getFullPathName(), "--bypass", "--drive", "12", "--json" };
        if (! compensate)
            arguments.add ("--no-latency-compensation");
        const auto run = runTool (arguments, false);
        ASSERT_EQ (run.exitCode, 0);
        EXPECT_TRUE ((bool) parseJson (run.output)["bypass"]);

        const auto output = readAudioFile (outputFile);
        ASSERT_TRUE (output.has_value());
        ASSERT_EQ (output->audio.getNumSamples(), input.getNumSamples());
        const int delay = compensate ? 0 : pluginLatency;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (output->audio.getSample (channel, i), i < delay ? 0.0f : input.getSample (channel, i - delay)) << "frame " << i;
    }

    {
        SCOPED_TRACE ("drive 12, sharp, trim 6");
        const auto outputFile = file ("driven.wav");
        const auto run = runTool ({ inputFile.getFullPathName(), outputFile.getFullPathName(), "--drive", "12",
                                    "--flavor", "sharp", "--trim", "6", "--json" },
                                  false);
        ASSERT_EQ (run.exitCode, 0);
        const auto json = parseJson (run.output);
        EXPECT_EQ (json["flavor"].toString(), "sharp");
        EXPECT_EQ ((double) json["trim"], 6.0);

        // SHARP's ceiling is -0.2 dBFS, then 6 dB of Trim.
        const auto output = readAudioFile (outputFile);
        ASSERT_TRUE (output.has_value());
        const auto peak = std::max (findPeak (output->audio, 0).magnitude, findPeak (output->audio, 1).magnitude);
        EXPECT_NEAR (toDb (peak), -6.2, 0.05);
        EXPECT_GT ((double) json["wholeFile"]["clippedSamplesPercent"], 1.0);
    }
}

// The whole-file clip figures count exactly the samples that Drive takes
// above the ceiling, compared as the clipper compares (the sample in double
// times the drive gain): here samples on the last floats on either side of
// that line for a 12 dB drive into MODERN, of both signs, on both channels,
// in blocks of an odd length. Non-finite samples count nowhere and stay out
// of the peaks.
TEST_F (RenderToolTest, ClipFiguresCountExactlyAtTheCeilingAndSkipNonFiniteSamples)
{
    const double gain = std::pow (10.0, 12.0 / 20.0);
    const double ceiling = 0.97724; // MODERN
    const auto line = (float) (ceiling / gain);
    std::vector<float> nearTheLine { line };
    for (int step = 0; step < 4; ++step)
    {
        nearTheLine.push_back (std::nextafter (nearTheLine.back(), 1.0f));
        nearTheLine.insert (nearTheLine.begin(), std::nextafter (nearTheLine.front(), 0.0f));
    }

    constexpr int frames = 10000;
    const float loudest = 0.9f;
    juce::AudioBuffer<float> input (2, frames);
    juce::int64 clipped = 0;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < frames; ++i)
        {
            float sample = nearTheLine[(size_t) (i + channel) % nearTheLine.size()];
            if (i % 3 == 0)
                sample = -sample;
            if (i == 500 + channel)
                sample = loudest;
            if (i % 997 == 1)
                sample = std::numeric_limits<float>::quiet_NaN();
            if (i % 991 == 2)
                sample = i % 2 == 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
            input.setSample (channel, i, sample);
            clipped += std::isfinite (sample) && std::abs ((double) sample * gain) > ceiling ? 1 : 0;
        }
    ASSERT_GT (clipped, 1000);
    ASSERT_LT (clipped, 2 * frames - 1000);

    const auto inputFile = file ("line.wav");
    writeAudioFile (inputFile, input, sampleRate, FileFormat::wav, 32);
    const auto run = runTool ({ inputFile.getFullPathName(), file ("line-out.wav").getFullPathName(), "--drive", "12",
                                "--block", "333", "--json" },
                              false);
    ASSERT_EQ (run.exitCode, 0);
    const auto wholeFile = parseJson (run.output)["wholeFile"];

    // One sample more or less would move the share by 0.005 %.
    EXPECT_NEAR ((double) wholeFile["clippedSamplesPercent"], 100.0 * (double) clipped / (2.0 * frames), 0.00005);
    EXPECT_NEAR ((double) wholeFile["clipShareFrontPercent"], 100.0 * (double) clipped / (2.0 * frames), 0.00005);
    EXPECT_NEAR ((double) wholeFile["inputSamplePeakDb"], toDb (loudest), 0.00005);
    EXPECT_NEAR ((double) wholeFile["deepestClipDepthDb"], toDb ((double) loudest * gain / ceiling), 0.00005);
}

// 64-bit processing gives the same file as 32-bit blocks: the plug-in works in
// 64 bits either way and the file is written in 32.
TEST_F (RenderToolTest, DoublePrecisionWritesTheSameFileAsSinglePrecision)
{
    const auto inputFile = file ("sine.wav");
    writeAudioFile (inputFile, sine (2, 12000, 997.0, 0.95f), sampleRate, FileFormat::wav, 32);

    const auto single = file ("single.wav"), twice = file ("double.wav");
    ASSERT_EQ (runTool ({ inputFile.getFullPathName(), single.getFullPathName(), "--drive", "8" }, true).exitCode, 0);
    ASSERT_EQ (runTool ({ inputFile.getFullPathName(), twice.getFullPathName(), "--drive", "8", "--double" }, true).exitCode, 0);

    const auto a = readAudioFile (single), b = readAudioFile (twice);
    ASSERT_TRUE (a.has_value() && b.has_value());
    ASSERT_EQ (a->audio.getNumSamples(), b->audio.getNumSamples());
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < a->audio.getNumSamples(); ++i)
            ASSERT_EQ (a->audio.getSample (channel, i), b->audio.getSample (channel, i)) << "frame " << i;
}

//==============================================================================
// A file's channels are taken by its WAVE channel mask, or in the standard
// file order when it has none, whatever order the framework numbers the
// layout's channels in. For every layout chosen by count, a tone on each file
// channel in turn: the readouts show that channel's group (by where the
// clipping is counted; an LFE is not clipped and shows in the LFE peak) and
// weight (the integrated loudness against an independent meter told the
// channel's class), and the tone comes back on the same file channel, in a
// file that keeps the input's mask.
TEST_F (RenderToolTest, FileChannelsAreTakenByTheirMaskOrTheStandardFileOrder)
{
    struct Case
    {
        const char* layout;
        juce::uint32 mask; // 0: no mask
        const char* classes; // per file channel: F front, S surround, H height, L LFE
    };
    const Case cases[] = {
        { "mono", 0, "F" },
        { "mono", 0x4, "F" }, // mono and stereo keep their masks as well
        { "stereo", 0, "FF" },
        { "stereo", 0x3, "FF" },
        { "lcr", 0x7, "FFF" },
        { "quad", 0x33, "FFSS" },
        { "5.0", 0x37, "FFFSS" },
        { "5.1", 0x3F, "FFFLSS" },
        { "5.1", 0x60F, "FFFLSS" }, // the surround pair named as sides
        { "7.0", 0x637, "FFFSSSS" },
        { "7.1", 0x63F, "FFFLSSSS" },
        { "7.1.2", 0x563F, "FFFLSSSSHH" }, // tops named as the top front pair
        { "7.1.4", 0x2D63F, "FFFLSSSSHHHH" },
        { "7.1.4", 0, "FFFLSSSSHHHH" },
        { "9.1.6", 0, "FFFLSSSSSSHHHHHH" },
    };

    constexpr int frames = 48000;
    constexpr float level = 0.5f;
    for (const auto& c : cases)
    {
        const int channels = (int) std::strlen (c.classes);
        for (int toneChannel = 0; toneChannel < channels; ++toneChannel)
        {
            SCOPED_TRACE (juce::String (c.layout) + " mask 0x" + juce::String::toHexString ((int) c.mask) + ", tone on file channel "
                          + juce::String (toneChannel + 1));
            const auto kind = c.classes[toneChannel];

            juce::AudioBuffer<float> input (channels, frames);
            input.clear();
            for (int i = 0; i < frames; ++i)
                input.setSample (toneChannel, i, level * (float) std::sin (juce::MathConstants<double>::twoPi * 997.0 * i / sampleRate));
            const auto inputFile = file ("tone.wav"), outputFile = file ("tone-out.wav");
            writeWavFileWithMask (inputFile, input, sampleRate, c.mask);

            const auto run = runTool ({ inputFile.getFullPathName(), outputFile.getFullPathName(), "--drive", "12", "--json" }, true);
            ASSERT_EQ (run.exitCode, 0) << run.output;
            const auto json = parseJson (run.output);
            EXPECT_EQ (json["layout"].toString(), c.layout);

            // Clipping shows only in the tone channel's own group.
            const auto wholeFile = json["wholeFile"];
            for (const auto& [group, key] : { std::pair { 'F', "clipShareFrontPercent" }, std::pair { 'S', "clipShareSurroundPercent" },
                                              std::pair { 'H', "clipShareHeightPercent" } })
            {
                if (kind == group)
                    EXPECT_GT ((double) wholeFile[key], 0.5) << key;
                else
                    EXPECT_EQ ((double) wholeFile[key], 0.0) << key;
            }
            if (kind == 'L')
            {
                EXPECT_EQ ((double) wholeFile["clippedSamplesPercent"], 0.0);
                EXPECT_NEAR ((double) wholeFile["outputLfePeakDb"], toDb (level), 0.1);
                EXPECT_TRUE (wholeFile["outputIntegratedLufs"].isVoid()) << "an LFE alone carries no loudness";
            }
            else
            {
                EXPECT_GT ((double) wholeFile["clippedSamplesPercent"], 0.0);
            }

            const auto output = readAudioFile (outputFile);
            ASSERT_TRUE (output.has_value());
            for (int channel = 0; channel < channels; ++channel)
            {
                const auto peak = findPeak (output->audio, channel).magnitude;
                if (channel == toneChannel)
                    EXPECT_GT (peak, 0.45f) << "the tone comes back on its own file channel";
                else
                    EXPECT_LT (peak, 1.0e-6f) << "file channel " << channel + 1 << " stays silent";
            }
            EXPECT_EQ (readChannelMask (outputFile), c.mask);

            const auto reference = measureIntegratedLoudness (output->audio, sampleRate, c.classes);
            if (kind != 'L' && reference.has_value())
            {
                EXPECT_NEAR ((double) wholeFile["outputIntegratedLufs"], *reference, 0.01);
            }
        }
    }
}

//==============================================================================
// Every refusal exits non-zero and leaves nothing behind: no output file, no
// temporary file, and an existing file under the output's name untouched.
TEST_F (RenderToolTest, ErrorsExitNonZeroAndWriteNothing)
{
    const auto good = file ("good.wav");
    writeAudioFile (good, noise (2, 4800, 0.5f, 3), sampleRate, FileFormat::wav, 24);

    const auto nineChannels = file ("nine.wav");
    writeAudioFile (nineChannels, noise (9, 4800, 0.5f, 4), sampleRate, FileFormat::wav, 24);
    const auto sixChannels = file ("six.wav");
    writeAudioFile (sixChannels, noise (6, 4800, 0.5f, 5), sampleRate, FileFormat::wav, 24);

    // Eight channels whose mask says 7.1 SDDS (front centre pair, no sides),
    // and twelve whose mask names only the eight speakers of 7.1.
    const auto sdds = file ("sdds.wav");
    writeWavFileWithMask (sdds, noise (8, 4800, 0.5f, 6), sampleRate, 0xFF);
    const auto maskTooShort = file ("mask-short.wav");
    writeWavFileWithMask (maskTooShort, noise (12, 4800, 0.5f, 8), sampleRate, 0x2D63F);
    {
        // The mask of a 7.1.4 file, rewritten in its header to that of 7.1.
        juce::MemoryBlock bytes;
        maskTooShort.loadFileAsData (bytes);
        auto* data = static_cast<char*> (bytes.getData());
        const auto* fmt = std::search (data, data + bytes.getSize(), "fmt ", "fmt " + 4);
        const juce::uint32 mask = 0x63F;
        std::memcpy (data + (fmt - data) + 8 + 20, &mask, 4);
        maskTooShort.replaceWithData (bytes.getData(), bytes.getSize());
    }

    const auto garbage = file ("garbage.wav");
    garbage.replaceWithText ("this is not audio at all");

    // Headers that promise 30 s of stereo, in files cut to 1,000 bytes.
    const auto cutShort = [this] (const juce::String& name, FileFormat format) {
        const auto cut = file (name);
        juce::AudioBuffer<float> thirtySeconds (2, 30 * (int) sampleRate);
        thirtySeconds.clear();
        writeAudioFile (cut, thirtySeconds, sampleRate, format, 16);
        juce::MemoryBlock bytes;
        cut.loadFileAsData (bytes);
        bytes.setSize (1000);
        cut.replaceWithData (bytes.getData(), bytes.getSize());
        return cut;
    };
    const auto truncatedWav = cutShort ("truncated.wav", FileFormat::wav);
    const auto truncatedAiff = cutShort ("truncated.aiff", FileFormat::aiff);
    file ("a-folder.wav").createDirectory();

    const auto out = file ("out.wav").getFullPathName();
    const auto missingFolder = file ("no-such-folder").getChildFile ("out.wav").getFullPathName();

    struct Case
    {
        const char* name;
        juce::StringArray arguments;
        int exitCode;
    };

    const Case cases[] = {
        { "missing input", { file ("missing.wav").getFullPathName(), out }, 1 },
        { "unreadable input", { garbage.getFullPathName(), out }, 1 },
        { "input cut short (WAV)", { truncatedWav.getFullPathName(), out }, 1 },
        { "input cut short (AIFF)", { truncatedAiff.getFullPathName(), out }, 1 },
        { "unsupported channel count", { nineChannels.getFullPathName(), out }, 1 },
        { "layout the plug-in refuses", { sixChannels.getFullPathName(), out, "--layout", "6.0" }, 2 },
        { "mask that does not fit the layout", { sdds.getFullPathName(), out }, 1 },
        { "mask naming fewer speakers than channels", { maskTooShort.getFullPathName(), out }, 1 },
        { "layout of another size", { good.getFullPathName(), out, "--layout", "5.1" }, 1 },
        { "unknown layout", { good.getFullPathName(), out, "--layout", "5.3" }, 2 },
        { "drive above range", { good.getFullPathName(), out, "--drive", "18.5" }, 2 },
        { "drive not a number", { good.getFullPathName(), out, "--drive", "6dB" }, 2 },
        { "unknown flavor", { good.getFullPathName(), out, "--flavor", "warm" }, 2 },
        { "trim above range", { good.getFullPathName(), out, "--trim", "31" }, 2 },
        { "block size 0", { good.getFullPathName(), out, "--block", "0" }, 2 },
        { "value missing", { good.getFullPathName(), out, "--drive" }, 2 },
        { "unknown option", { good.getFullPathName(), out, "--loud" }, 2 },
        { "output missing", { good.getFullPathName() }, 2 },
        { "output is the input", { good.getFullPathName(), good.getFullPathName() }, 2 },
        { "output folder missing", { good.getFullPathName(), missingFolder }, 1 },
        { "output is a folder", { good.getFullPathName(), file ("a-folder.wav").getFullPathName() }, 1 },
    };

    const auto filesBefore = filesInFolder();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto run = runTool (c.arguments, true);
        EXPECT_EQ (run.exitCode, c.exitCode) << run.output;
        EXPECT_TRUE (run.output.contains ("error:")) << run.output;
        EXPECT_EQ (filesInFolder(), filesBefore);
    }

    // A damaged file is named as such, with what its header promises (30 s)
    // and the whole frames its bytes hold after the data chunk's header.
    juce::MemoryBlock cutBytes;
    truncatedWav.loadFileAsData (cutBytes);
    const auto* bytes = static_cast<const char*> (cutBytes.getData());
    const auto dataChunk = (int) (std::search (bytes, bytes + cutBytes.getSize(), "data", "data" + 4) - bytes);
    ASSERT_LT (dataChunk, 1000);
    const auto framesHeld = (1000 - (dataChunk + 8)) / 4;
    const auto damaged = runTool ({ truncatedWav.getFullPathName(), out }, true);
    EXPECT_TRUE (damaged.output.contains ("is damaged: its header promises 1440000 frames, the file holds "
                                          + juce::String (framesHeld) + "\n"))
        << damaged.output;

    const auto unfit = runTool ({ sdds.getFullPathName(), out }, true);
    EXPECT_TRUE (unfit.output.contains ("layout 7.1: the file's channel mask 0x000000FF (FL FR FC LFE BL BR FLC FRC) does not fit"))
        << unfit.output;

    // A failed render keeps an existing file under the output's name as it was.
    const auto existing = file ("existing.wav");
    existing.replaceWithText ("keep me");
    EXPECT_EQ (runTool ({ nineChannels.getFullPathName(), existing.getFullPathName() }, true).exitCode, 1);
    EXPECT_EQ (existing.loadFileAsString(), "keep me");
}

// The demo material is deterministic, stereo at 48 kHz and peaks just under
// 0 dBFS, so the documented first command renders the same thing everywhere.
TEST_F (RenderToolTest, DemoMaterialIsFixedAndPeaksNearFullScale)
{
    const auto first = file ("demo-1.wav"), second = file ("demo-2.wav");
    ASSERT_EQ (runTool ({ "--save-demo", first.getFullPathName() }, true).exitCode, 0);
    ASSERT_EQ (runTool ({ "--save-demo", second.getFullPathName() }, true).exitCode, 0);
    juce::MemoryBlock firstBytes, secondBytes;
    ASSERT_TRUE (first.loadFileAsData (firstBytes) && second.loadFileAsData (secondBytes));
    EXPECT_EQ (firstBytes, secondBytes);

    const auto demo = readAudioFile (first);
    ASSERT_TRUE (demo.has_value());
    EXPECT_EQ (demo->audio.getNumChannels(), 2);
    EXPECT_EQ (demo->sampleRate, sampleRate);
    EXPECT_GE (demo->audio.getNumSamples(), (int) (4 * sampleRate));
    const auto peak = std::max (findPeak (demo->audio, 0).magnitude, findPeak (demo->audio, 1).magnitude);
    EXPECT_NEAR (toDb (peak), -0.1, 0.05);

    const auto help = runTool ({ "--help" }, true);
    EXPECT_EQ (help.exitCode, 0);
    EXPECT_TRUE (help.output.contains ("--drive"));
}
