/*
 * Starts the render program as a child process, builds the audio files it is given, and reads back
 * and measures the files it writes. A test usually fills a buffer, saves it with one of the
 * writers, calls runTool, and passes what readAudioFile returns to findPeak or a loudness meter.
 * The helpers share no state but the files on disk, so each step needs the one before it to have
 * finished. Readers and meters report failure through an empty optional or 0, the program runners
 * through -1, while the writers return silently.
 */
#include "RenderToolSupport.h"

#include <cmath>
#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this; it hands the child the test's own environment.
extern char** environ;

#if K48_HAVE_EBUR128
 #include <ebur128.h>
#endif

namespace RenderToolSupport
{
void FolderTest::SetUp()
{
    // This only picks a free name. The folder is made on the next line, and a fatal failure there
    // keeps GoogleTest from running the test body.
    folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getNonexistentChildFile ("render-test", "");
    ASSERT_TRUE (folder.createDirectory());
}

// The chmod has to come first: removing entries from a folder needs write and search permission on
// it.
void FolderTest::TearDown()
{
    ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
    folder.deleteRecursively();
}

ToolRun runTool (const juce::StringArray& arguments, bool includeErrorOutput)
{
    juce::StringArray command { K48_RENDER_TOOL };
    command.addArray (arguments);

    // The exit code starts at -1, so a failed start and a timeout both return -1.
    ToolRun run;
    juce::ChildProcess process;
    const auto streams = includeErrorOutput ? juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr
                                            : juce::ChildProcess::wantStdOut;
    if (! process.start (command, streams))
        return run;

    // Reading goes on until the child closes its output, so it cannot stall on a full pipe. The
    // 120 s limit only starts after that.
    run.output = process.readAllProcessOutput();
    if (process.waitForProcessToFinish (120000))
        run.exitCode = (int) process.getExitCode();
    return run;
}

int runToolAndSignal (const juce::StringArray& arguments, const juce::File& folder, const juce::String& namePrefix,
                      int signalNumber)
{
    std::vector<std::string> words { K48_RENDER_TOOL };
    for (const auto& argument : arguments)
        words.push_back (argument.toStdString());
    // argv points into the strings in words, so words must be complete first: growing it later
    // could move them.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back (nullptr);

    pid_t child = 0;
    // argv[0] is used as a path, with no PATH search. The call yields the pid that kill and
    // waitpid need.
    if (posix_spawn (&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;

    bool seen = false;
    // Each round without a match sleeps 1 ms, which makes about 20 s plus the time of the scans. A
    // matching file already in the folder ends the wait at once.
    for (int waited = 0; waited < 20000 && ! seen; ++waited)
    {
        for (const auto& entry : folder.findChildFiles (juce::File::findFiles, false, "*"))
            seen = seen || entry.getFileName().startsWith (namePrefix);
        if (! seen)
            juce::Thread::sleep (1);
    }
    ::kill (child, seen ? signalNumber : SIGKILL);

    // The child is reaped after SIGKILL too, so no zombie stays behind. A program that the signal
    // itself ends fails WIFEXITED and gives -1; one that catches it and exits with 3 gives 3.
    int status = 0;
    if (::waitpid (child, &status, 0) != child || ! seen || ! WIFEXITED (status))
        return -1;
    return WEXITSTATUS (status);
}

std::optional<AudioFileContents> readAudioFile (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return std::nullopt;

    AudioFileContents contents;
    contents.sampleRate = reader->sampleRate;
    contents.bitsPerSample = (int) reader->bitsPerSample;
    contents.floatingPoint = reader->usesFloatingPointData;
    contents.audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    // Integer samples are converted to float here. The two flags ask for the left and the right
    // channel.
    if (! reader->read (&contents.audio, 0, (int) reader->lengthInSamples, 0, true, true))
        return std::nullopt;
    return contents;
}

void writeAudioFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                     FileFormat format, int bitsPerSample)
{
    // An output stream opened on an existing file starts at its end, so the old content has to go
    // first.
    file.deleteFile();
    std::unique_ptr<juce::AudioFormat> audioFormat;
    if (format == FileFormat::wav)
        audioFormat = std::make_unique<juce::WavAudioFormat>();
    else
        audioFormat = std::make_unique<juce::AiffAudioFormat>();

    auto stream = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (audioFormat->createWriterFor (
        stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), bitsPerSample, {}, 0));
    if (writer == nullptr)
        return;
    // The writer owns the stream from here on, and releasing it avoids a double delete. On the
    // early return above, the unique_ptr still frees it. The header is completed when the writer
    // is destroyed.
    stream.release();
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

void writeWavFileWithMask (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                           juce::uint32 channelMask)
{
    // The framework writes no mask for mono and stereo.
    if (channelMask != 0 && audio.getNumChannels() <= 2)
    {
        writeFloatWavBytes (file, audio, sampleRate, 32, channelMask);
        return;
    }

    // The framework writes a set's speakers as mask bits (type = bit + 1) and
    // writes no mask for discrete channels.
    juce::AudioChannelSet speakers;
    // Mask 0x33 has bits 0, 1, 4 and 5 set, which gives channel types 1, 2, 5 and 6.
    for (int bit = 0; bit < 32; ++bit)
        if ((channelMask >> bit) & 1u)
            speakers.addChannel (static_cast<juce::AudioChannelSet::ChannelType> (bit + 1));
    if (channelMask == 0)
        speakers = juce::AudioChannelSet::discreteChannels (audio.getNumChannels());

    file.deleteFile();
    juce::WavAudioFormat wav;
    auto stream = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, speakers, 32, {}, 0));
    if (writer == nullptr)
        return;
    stream.release();
    writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

void writeFloatWavBytes (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, int bitsPerSample,
                         juce::uint32 channelMask)
{
    const auto channels = audio.getNumChannels();
    const auto frames = audio.getNumSamples();
    const auto sampleBytes = bitsPerSample / 8;
    // Stereo with 100 frames of 32 bits gives 2 * 100 * 4 = 800 bytes.
    const auto dataBytes = (juce::uint32) (channels * frames * sampleBytes);
    const bool extensible = channelMask != 0;
    // 18 is the 16 basic bytes plus a 2-byte extension size; 40 adds the 22 bytes of the
    // extension.
    const juce::uint32 fmtBytes = extensible ? 40 : 18;

    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    // Counts everything after this field. For the 800-byte example without a mask that is 4 + 8 +
    // 18 + 8 + 800 = 838, in a file of 846 bytes.
    out.writeInt ((int) (4 + 8 + fmtBytes + 8 + dataBytes));
    out.write ("WAVE", 4);
    out.write ("fmt ", 4);
    out.writeInt ((int) fmtBytes);
    out.writeShort ((short) (extensible ? 0xFFFE : 3));
    out.writeShort ((short) channels);
    out.writeInt ((int) sampleRate);
    out.writeInt ((int) sampleRate * channels * sampleBytes);
    out.writeShort ((short) (channels * sampleBytes));
    out.writeShort ((short) bitsPerSample);
    if (extensible)
    {
        const juce::uint8 floatFormat[16] = { 3, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71 };
        // The bytes that follow in this chunk: 2 for the valid bits, 4 for the mask and 16 for the
        // format identifier.
        out.writeShort (22);
        out.writeShort ((short) bitsPerSample);
        out.writeInt ((int) channelMask);
        out.write (floatFormat, sizeof (floatFormat));
    }
    else
    {
        out.writeShort (0);
    }
    out.write ("data", 4);
    out.writeInt ((int) dataBytes);
    for (int i = 0; i < frames; ++i)
    {
        for (int channel = 0; channel < channels; ++channel)
        {
            const auto sample = audio.getSample (channel, i);
            // Any size but 64 writes 4 bytes, so bitsPerSample must be 32 or 64 for the data to
            // match the sizes in the header.
            if (bitsPerSample == 64)
                out.writeDouble ((double) sample);
            else
                out.writeFloat (sample);
        }
    }
    file.replaceWithData (out.getData(), out.getDataSize());
}

juce::uint32 readChannelMask (const juce::File& file)
{
    juce::WavAudioFormat wav;
    // The reader takes over the released stream; true has it deleted if opening fails.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return 0;
    // Parsed in 64 bits, so a mask with its top bit set fits before the cast.
    return (juce::uint32) reader->metadataValues.getValue ("ChannelMask", "0").getLargeIntValue();
}

ChannelPeak findPeak (const juce::AudioBuffer<float>& audio, int channel)
{
    ChannelPeak peak;
    const auto* samples = audio.getReadPointer (channel);
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        // The strict comparison keeps the first of equal peaks: 0.2, -0.5, 0.5 gives frame 1. NaN
        // never compares greater, and a silent channel keeps frame -1.
        if (std::abs (samples[i]) > peak.magnitude)
        {
            peak.magnitude = std::abs (samples[i]);
            peak.frame = i;
        }
    }
    return peak;
}

double toDb (double linear)
{
    // The floor meets the curve, as 20 * log10(1e-7) is -140, and keeps zero away from the
    // logarithm.
    return linear > 1.0e-7 ? 20.0 * std::log10 (linear) : -140.0;
}

std::optional<LoudnessMeasurement> measureStereoLoudness (const juce::AudioBuffer<float>& audio, double sampleRate)
{
#if K48_HAVE_EBUR128
    if (audio.getNumChannels() != 2)
        return std::nullopt;

    auto* state = ebur128_init (2, (unsigned long) sampleRate, EBUR128_MODE_I | EBUR128_MODE_S);
    if (state == nullptr)
        return std::nullopt;

    // The meter takes interleaved samples, but its length argument counts frames, not single
    // samples.
    std::vector<float> interleaved ((size_t) audio.getNumSamples() * 2);
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        interleaved[(size_t) i * 2] = audio.getSample (0, i);
        interleaved[(size_t) i * 2 + 1] = audio.getSample (1, i);
    }
    ebur128_add_frames_float (state, interleaved.data(), (size_t) audio.getNumSamples());

    LoudnessMeasurement measured;
    ebur128_loudness_global (state, &measured.integratedLufs);
    ebur128_loudness_shortterm (state, &measured.shortTermLufs);
    ebur128_destroy (&state);
    return measured;
#else
    juce::ignoreUnused (audio, sampleRate);
    return std::nullopt;
#endif
}
std::optional<FullMeasurement> measureFully (const juce::AudioBuffer<float>& audio, double sampleRate,
                                             const juce::String& channelClasses)
{
#if K48_HAVE_EBUR128
    const auto channels = audio.getNumChannels();
    // One letter per channel is required; a mismatch gives no result, just like a missing meter.
    if (channelClasses.length() != channels)
        return std::nullopt;

    auto* state = ebur128_init ((unsigned int) channels, (unsigned long) sampleRate,
                                EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
    if (state == nullptr)
        return std::nullopt;
    for (int channel = 0; channel < channels; ++channel)
    {
        const auto kind = channelClasses[channel];
        // Only the weight matters, so several channels may share a position. 'F', 'H' and any
        // other letter get weight 1.0. The library's default map would leave channels after the
        // sixth uncounted.
        ebur128_set_channel (state, (unsigned int) channel,
                             kind == 'S' ? EBUR128_LEFT_SURROUND : kind == 'L' ? EBUR128_UNUSED
                                                                               : EBUR128_LEFT);
    }

    std::vector<float> interleaved ((size_t) audio.getNumSamples() * (size_t) channels);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int channel = 0; channel < channels; ++channel)
            interleaved[(size_t) i * (size_t) channels + (size_t) channel] = audio.getSample (channel, i);
    ebur128_add_frames_float (state, interleaved.data(), (size_t) audio.getNumSamples());

    FullMeasurement measured;
    ebur128_loudness_global (state, &measured.integratedLufs);
    ebur128_loudness_range (state, &measured.loudnessRange);
    for (int channel = 0; channel < channels; ++channel)
    {
        // The meter reports true peak per channel; the largest one is kept.
        double peak = 0.0;
        ebur128_true_peak (state, (unsigned int) channel, &peak);
        measured.truePeak = std::max (measured.truePeak, peak);
    }
    ebur128_destroy (&state);
    return measured;
#else
    juce::ignoreUnused (audio, sampleRate, channelClasses);
    return std::nullopt;
#endif
}

std::optional<double> measureIntegratedLoudness (const juce::AudioBuffer<float>& audio, double sampleRate,
                                                 const juce::String& channelClasses)
{
    // Runs the full measurement and keeps one figure, so the same conditions on channelClasses
    // apply.
    if (const auto measured = measureFully (audio, sampleRate, channelClasses))
        return measured->integratedLufs;
    return std::nullopt;
}
} // namespace RenderToolSupport
