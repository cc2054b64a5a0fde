// k48vorl-render as a file tool beside others: what it writes to (pipes,
// devices, links, read-only files), the format a name asks for, metadata,
// whole-file figures, interruptions.

#include <gtest/gtest.h>

#include "RenderToolSupport.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

using namespace RenderToolSupport;

namespace
{
constexpr double sampleRate = 48000.0;

class RenderToolFileTest : public FolderTest
{
protected:
    // Every name in the folder, hidden ones too.
    juce::StringArray namesInFolder() const
    {
        juce::StringArray names;
        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.add (entry.getFileName());
        names.sort (false);
        return names;
    }
};

juce::AudioBuffer<float> noise (int channels, int frames, float level, juce::uint32 seed)
{
    juce::AudioBuffer<float> audio (channels, frames);
    juce::Random random ((juce::int64) seed);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < frames; ++i)
            audio.setSample (channel, i, level * (random.nextFloat() * 2.0f - 1.0f));
    return audio;
}

// Programme-like noise whose level swells and falls by 8 dB every 12 s,
// scaled so that its sample peak is exactly peak.
juce::AudioBuffer<float> swellingNoise (int channels, int frames, float peak)
{
    auto audio = noise (channels, frames, 1.0f, 11);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < frames; ++i)
        {
            const auto levelDb = -8.0 + 8.0 * std::sin (juce::MathConstants<double>::twoPi * i / (12.0 * sampleRate));
            audio.setSample (channel, i, audio.getSample (channel, i) * (float) std::pow (10.0, levelDb / 20.0));
        }
    audio.applyGain (peak / audio.getMagnitude (0, frames));
    return audio;
}

juce::MemoryBlock bytesOf (const juce::File& f)
{
    juce::MemoryBlock bytes;
    f.loadFileAsData (bytes);
    return bytes;
}

bool isKind (const juce::File& f, mode_t kind)
{
    struct stat info
    {
    };
    return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

mode_t permissionsOf (const juce::File& f)
{
    struct stat info
    {
    };
    ::stat (f.getFullPathName().toRawUTF8(), &info);
    return info.st_mode & 07777;
}

juce::String linkTarget (const juce::File& link)
{
    char target[4096] = {};
    const auto length = ::readlink (link.getFullPathName().toRawUTF8(), target, sizeof (target) - 1);
    return length > 0 ? juce::String::fromUTF8 (target, (int) length) : juce::String();
}

// Everything a reader of a named pipe gets, on its own thread.
class PipeReader
{
public:
    explicit PipeReader (const juce::File& pipe)
        : thread ([this, pipe] {
              juce::FileInputStream in (pipe);
              if (in.openedOk())
                  in.readIntoMemoryBlock (received);
          })
    {
    }

    juce::MemoryBlock finish()
    {
        thread.join();
        return received;
    }

private:
    juce::MemoryBlock received;
    std::thread thread;
};

std::optional<AudioFileContents> readAudioData (const juce::MemoryBlock& bytes)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::MemoryInputStream (bytes, false), true));
    if (reader == nullptr)
        return std::nullopt;
    AudioFileContents contents;
    contents.sampleRate = reader->sampleRate;
    contents.audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&contents.audio, 0, (int) reader->lengthInSamples, 0, true, true);
    return contents;
}

// The lines of the text report's whole-file section.
juce::String wholeFileSection (const juce::String& report)
{
    return report.fromFirstOccurrenceOf ("Whole file", true, false).upToFirstOccurrenceOf ("Plug-in meters", false, false);
}
} // namespace

//==============================================================================
// A named pipe (and a link to one) is written in place, in order: its reader
// gets the whole WAV file, byte for byte what a regular file gets, with the
// right length in its header; the pipe and the link stay what they were.
TEST_F (RenderToolFileTest, NamedPipeOutputGetsTheWholeFileInPlace)
{
    const auto inputFile = file ("in.wav");
    const auto input = noise (2, 30000, 0.8f, 1);
    writeAudioFile (inputFile, input, sampleRate, FileFormat::wav, 24);

    const auto regular = file ("regular.wav");
    ASSERT_EQ (runTool ({ inputFile.getFullPathName(), regular.getFullPathName(), "--drive", "6" }, true).exitCode, 0);

    const auto pipe = file ("pipe");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0644), 0);
    const auto link = file ("to-pipe.wav");
    ASSERT_TRUE (pipe.createSymbolicLink (link, false));

    for (const auto& output : { pipe, link })
    {
        SCOPED_TRACE (output.getFileName());
        PipeReader reader (pipe);
        const auto run = runTool ({ "--json", inputFile.getFullPathName(), output.getFullPathName(), "--drive", "6" }, true);
        const auto received = reader.finish();
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto json = juce::JSON::parse (run.output.fromFirstOccurrenceOf ("{", true, false));
        EXPECT_EQ (json["outputKind"].toString(), "named pipe");
        EXPECT_EQ (received, bytesOf (regular));
        const auto decoded = readAudioData (received);
        ASSERT_TRUE (decoded.has_value());
        EXPECT_EQ (decoded->audio.getNumSamples(), input.getNumSamples());

        EXPECT_TRUE (isKind (pipe, S_IFIFO));
        EXPECT_TRUE (isKind (link, S_IFLNK));
        EXPECT_EQ (linkTarget (link), pipe.getFullPathName());
    }
    EXPECT_EQ (namesInFolder(), juce::StringArray ({ "in.wav", "pipe", "regular.wav", "to-pipe.wav" }));
}

// A listening Unix socket is connected to and written in place: its peer
// gets the whole file, and the socket stays.
TEST_F (RenderToolFileTest, SocketOutputGetsTheWholeFileInPlace)
{
    const auto inputFile = file ("in.wav");
    writeAudioFile (inputFile, noise (2, 20000, 0.8f, 12), sampleRate, FileFormat::wav, 24);
    const auto regular = file ("regular.wav");
    ASSERT_EQ (runTool ({ inputFile.getFullPathName(), regular.getFullPathName() }, true).exitCode, 0);

    const auto socketFile = file ("socket.wav");
    const auto listener = ::socket (AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE (listener, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy (address.sun_path, socketFile.getFullPathName().toRawUTF8(), sizeof (address.sun_path) - 1);
    ASSERT_EQ (::bind (listener, reinterpret_cast<const sockaddr*> (&address), sizeof (address)), 0);
    ASSERT_EQ (::listen (listener, 1), 0);

    juce::MemoryBlock received;
    std::thread peer ([&] {
        const auto connection = ::accept (listener, nullptr, nullptr);
        char chunk[65536];
        for (ssize_t got; (got = ::read (connection, chunk, sizeof (chunk))) > 0;)
            received.append (chunk, (size_t) got);
        ::close (connection);
    });
    const auto run = runTool ({ "--json", inputFile.getFullPathName(), socketFile.getFullPathName() }, false);
    peer.join();
    ::close (listener);

    ASSERT_EQ (run.exitCode, 0);
    EXPECT_EQ (juce::JSON::parse (run.output)["outputKind"].toString(), "socket");
    EXPECT_EQ (received, bytesOf (regular));
    EXPECT_TRUE (isKind (socketFile, S_IFSOCK));
}

// A character device made here (root only), through a link, with --json: it
// is written in place, stays a device, and the link stays.
TEST_F (RenderToolFileTest, LinkToACharacterDeviceIsWrittenInPlace)
{
    const auto device = file ("null-device");
    if (::mknod (device.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)) != 0)
        GTEST_SKIP() << "making a device needs root";

    const auto inputFile = file ("in.wav");
    writeAudioFile (inputFile, noise (2, 9600, 0.5f, 2), sampleRate, FileFormat::wav, 16);
    const auto link = file ("device.wav");
    ASSERT_TRUE (device.createSymbolicLink (link, false));

    const auto run = runTool ({ "--json", inputFile.getFullPathName(), link.getFullPathName() }, false);
    ASSERT_EQ (run.exitCode, 0);
    const auto json = juce::JSON::parse (run.output);
    ASSERT_TRUE (json.isObject()) << run.output;
    EXPECT_EQ (json["outputKind"].toString(), "character device");
    EXPECT_EQ ((int) json["frames"], 9600);
    EXPECT_TRUE (isKind (device, S_IFCHR));
    EXPECT_TRUE (isKind (link, S_IFLNK));
    EXPECT_EQ (namesInFolder(), juce::StringArray ({ "device.wav", "in.wav", "null-device" }));
}

// A link to a regular file: the file it points at gets the render and keeps
// its permission bits, the link stays a link.
TEST_F (RenderToolFileTest, LinkToARegularFileStaysALink)
{
    const auto inputFile = file ("in.wav");
    writeAudioFile (inputFile, noise (2, 4800, 0.5f, 3), sampleRate, FileFormat::wav, 16);
    const auto target = file ("target.wav");
    target.replaceWithText ("old");
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);
    const auto link = file ("link.wav");
    ASSERT_TRUE (target.createSymbolicLink (link, false));

    ASSERT_EQ (runTool ({ inputFile.getFullPathName(), link.getFullPathName() }, true).exitCode, 0);
    EXPECT_TRUE (isKind (link, S_IFLNK));
    EXPECT_EQ (linkTarget (link), target.getFullPathName());
    EXPECT_TRUE (isKind (target, S_IFREG));
    EXPECT_EQ (permissionsOf (target), (mode_t) 0640);
    const auto written = readAudioFile (target);
    ASSERT_TRUE (written.has_value());
    EXPECT_EQ (written->audio.getNumSamples(), 4800);
    EXPECT_EQ (namesInFolder(), juce::StringArray ({ "in.wav", "link.wav", "target.wav" }));
}

// A read-only output (0444 in a writable folder) is refused and left as it
// was, directly and through a link, for root as for anyone.
TEST_F (RenderToolFileTest, ReadOnlyOutputIsRefusedAndLeftAsItWas)
{
    const auto inputFile = file ("in.wav");
    writeAudioFile (inputFile, noise (2, 4800, 0.5f, 4), sampleRate, FileFormat::wav, 16);
    const auto locked = file ("locked.wav");
    locked.replaceWithText ("keep me");
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0444), 0);
    const auto link = file ("to-locked.wav");
    ASSERT_TRUE (locked.createSymbolicLink (link, false));

    const auto before = namesInFolder();
    for (const auto& output : { locked, link })
    {
        SCOPED_TRACE (output.getFileName());
        const auto run = runTool ({ inputFile.getFullPathName(), output.getFullPathName() }, true);
        EXPECT_EQ (run.exitCode, 1);
        EXPECT_TRUE (run.output.contains ("is read-only (mode 0444); it was left as it is")) << run.output;
        EXPECT_EQ (locked.loadFileAsString(), "keep me");
        EXPECT_EQ (permissionsOf (locked), (mode_t) 0444);
        EXPECT_EQ (namesInFolder(), before);
    }
}

//==============================================================================
// The whole-file figures describe every frame: 5 s of silence after the
// programme change no peak or depth, hardly the loudness, and dilute the
// clipped share by the lengths' ratio; the host block size changes none of the printed digits;
// loudness, loudness range and true peak agree with an independent meter on
// input and output.
TEST_F (RenderToolFileTest, WholeFileFiguresDescribeEveryFrameWhateverTheBlockSize)
{
    constexpr int programmeFrames = 24 * (int) sampleRate;
    const auto programme = swellingNoise (2, programmeFrames, 0.89125094f); // -1 dBFS
    auto withTail = programme;
    withTail.setSize (2, programmeFrames + 5 * (int) sampleRate, true, true);

    const auto programmeFile = file ("programme.wav"), tailFile = file ("with-tail.wav");
    writeAudioFile (programmeFile, programme, sampleRate, FileFormat::wav, 32);
    writeAudioFile (tailFile, withTail, sampleRate, FileFormat::wav, 32);

    const auto render = [this] (const juce::File& input, juce::StringArray extra) {
        extra.insert (0, input.getFullPathName());
        extra.insert (1, file ("out.wav").getFullPathName());
        return runTool (extra, true);
    };

    // Across block sizes, the printed whole-file section is identical.
    juce::String firstSection;
    for (const auto block : { 64, 512, 4096, 65536 })
    {
        SCOPED_TRACE ("block " + juce::String (block));
        const auto run = render (tailFile, { "--drive", "12", "--block", juce::String (block) });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        const auto section = wholeFileSection (run.output);
        EXPECT_TRUE (section.contains ("Clipped samples"));
        if (firstSection.isEmpty())
            firstSection = section;
        EXPECT_EQ (section, firstSection);
    }

    const auto json = [&] (const juce::File& input, juce::StringArray extra) {
        extra.add ("--json");
        const auto run = render (input, extra);
        EXPECT_EQ (run.exitCode, 0) << run.output;
        return juce::JSON::parse (run.output)["wholeFile"];
    };

    for (const bool bypass : { false, true })
    {
        SCOPED_TRACE (bypass ? "bypass" : "drive 12");
        juce::StringArray settings { "--drive", "12" };
        if (bypass)
            settings.add ("--bypass");

        const auto plain = json (programmeFile, settings);
        const auto tail = json (tailFile, settings);
        const auto output = readAudioFile (file ("out.wav")); // the file with the tail
        ASSERT_TRUE (output.has_value());

        for (const auto* key : { "inputSamplePeakDb", "outputSamplePeakDb", "outputTruePeakMaxDb", "deepestClipDepthDb" })
            EXPECT_EQ ((double) tail[key], (double) plain[key]) << key;
        // Only the gating blocks that straddle the programme's end are new.
        for (const auto* key : { "inputIntegratedLufs", "outputIntegratedLufs", "loudnessDifference" })
            EXPECT_NEAR ((double) tail[key], (double) plain[key], 0.2) << key;
        EXPECT_NEAR ((double) tail["clippedSamplesPercent"],
                     (double) plain["clippedSamplesPercent"] * programmeFrames / withTail.getNumSamples(), 0.001);
        EXPECT_NEAR ((double) tail["inputSamplePeakDb"], -1.0, 0.001);

        // MODERN's ceiling is -0.2 dBFS: the -1 dBFS peak driven 12 dB goes
        // 11.2 dB above it. In Bypass nothing is clipped.
        EXPECT_NEAR ((double) tail["deepestClipDepthDb"], bypass ? 0.0 : 11.2, 0.001);
        if (bypass)
        {
            EXPECT_EQ ((double) tail["clippedSamplesPercent"], 0.0);
        }
        else
        {
            EXPECT_GT ((double) tail["clippedSamplesPercent"], 1.0);
        }

        const auto filePeak = std::max (findPeak (output->audio, 0).magnitude, findPeak (output->audio, 1).magnitude);
        EXPECT_NEAR ((double) tail["outputSamplePeakDb"], toDb (filePeak), 0.0001);

        const auto inputMeasured = measureFully (withTail, sampleRate, "FF");
        const auto outputMeasured = measureFully (output->audio, sampleRate, "FF");
        if (! inputMeasured.has_value() || ! outputMeasured.has_value())
            GTEST_SKIP() << "no independent loudness meter in this build";
        // The plug-in's meter decides the relative gate per 0.1 LU histogram
        // bin and steps its 3-second windows by 0.1 s (the independent meter
        // by 1 s); this programme sweeps through the gates, so the margins
        // are wider than on music. Clipped white noise is the hardest case
        // for a 4x true-peak interpolator: the two meters differ by tenths.
        EXPECT_NEAR ((double) tail["inputIntegratedLufs"], inputMeasured->integratedLufs, 0.05);
        EXPECT_NEAR ((double) tail["outputIntegratedLufs"], outputMeasured->integratedLufs, 0.05);
        EXPECT_NEAR ((double) tail["inputLoudnessRange"], inputMeasured->loudnessRange, 0.3);
        EXPECT_NEAR ((double) tail["outputLoudnessRange"], outputMeasured->loudnessRange, 0.3);
        EXPECT_NEAR ((double) tail["outputTruePeakMaxDb"], toDb (outputMeasured->truePeak), 0.6);
        EXPECT_GE ((double) tail["outputTruePeakMaxDb"], (double) tail["outputSamplePeakDb"]);
        if (bypass)
        {
            EXPECT_NEAR ((double) tail["loudnessDifference"], 0.0, 0.01) << "Bypass passes the file unchanged";
        }
    }
}

//==============================================================================
// The output's extension names its format: .aif and .aiff are AIFF (AIFF-C
// with the same 32-bit float samples as the WAV), any other extension is
// refused naming those the tool writes, and nothing is written.
TEST_F (RenderToolFileTest, OutputFormatFollowsTheExtension)
{
    const auto inputFile = file ("in.wav");
    writeAudioFile (inputFile, noise (3, 7000, 0.9f, 5), sampleRate, FileFormat::wav, 24);
    const auto wavOut = file ("out.wav");
    ASSERT_EQ (runTool ({ inputFile.getFullPathName(), wavOut.getFullPathName(), "--drive", "9" }, true).exitCode, 0);
    const auto reference = readAudioFile (wavOut);
    ASSERT_TRUE (reference.has_value());

    for (const auto* name : { "out.aiff", "OUT.AIF" })
    {
        SCOPED_TRACE (name);
        const auto output = file (name);
        const auto run = runTool ({ inputFile.getFullPathName(), output.getFullPathName(), "--drive", "9" }, true);
        ASSERT_EQ (run.exitCode, 0) << run.output;
        EXPECT_TRUE (run.output.contains ("AIFF-C, 32-bit float"));

        const auto bytes = bytesOf (output);
        ASSERT_GT (bytes.getSize(), 12u);
        EXPECT_EQ (juce::String (static_cast<const char*> (bytes.getData()), 4), "FORM");
        EXPECT_EQ (juce::String (static_cast<const char*> (bytes.getData()) + 8, 4), "AIFC");

        juce::AiffAudioFormat aiff;
        std::unique_ptr<juce::AudioFormatReader> reader (aiff.createReaderFor (output.createInputStream().release(), true));
        ASSERT_NE (reader, nullptr);
        EXPECT_TRUE (reader->usesFloatingPointData);
        EXPECT_EQ (reader->sampleRate, sampleRate);
        juce::AudioBuffer<float> samples (3, (int) reader->lengthInSamples);
        ASSERT_EQ (reader->lengthInSamples, 7000);
        reader->read (&samples, 0, 7000, 0, true, true);
        for (int channel = 0; channel < 3; ++channel)
            for (int i = 0; i < 7000; ++i)
                ASSERT_EQ (samples.getSample (channel, i), reference->audio.getSample (channel, i)) << "frame " << i;
    }

    const auto before = namesInFolder();
    for (const auto* name : { "out.flac", "out.mp3", "out.wav.tmp" })
    {
        SCOPED_TRACE (name);
        const auto run = runTool ({ inputFile.getFullPathName(), file (name).getFullPathName() }, true);
        EXPECT_EQ (run.exitCode, 2);
        EXPECT_TRUE (run.output.contains ("it writes .wav, .aif and .aiff")) << run.output;
        EXPECT_EQ (namesInFolder(), before);
    }
}

// A 64-bit float WAV input (plain and EXTENSIBLE) is read: at drive 0 in
// Bypass it comes back sample for sample as 32-bit floats, with its mask.
TEST_F (RenderToolFileTest, SixtyFourBitFloatInputIsRead)
{
    const auto input = noise (2, 10000, 0.99f, 6);
    for (const juce::uint32 mask : { 0u, 0x3u })
    {
        SCOPED_TRACE ("mask " + juce::String (mask));
        const auto inputFile = file ("f64.wav"), outputFile = file ("out.wav");
        writeFloatWavBytes (inputFile, input, sampleRate, 64, mask);

        const auto run = runTool ({ inputFile.getFullPathName(), outputFile.getFullPathName(), "--bypass" }, true);
        ASSERT_EQ (run.exitCode, 0) << run.output;
        const auto output = readAudioFile (outputFile);
        ASSERT_TRUE (output.has_value());
        ASSERT_EQ (output->audio.getNumSamples(), input.getNumSamples());
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (output->audio.getSample (channel, i), input.getSample (channel, i)) << "frame " << i;
        EXPECT_EQ (readChannelMask (outputFile), mask);
    }

    // 64-bit integer samples are named as what is not read.
    const auto unreadable = file ("int64.wav");
    writeFloatWavBytes (unreadable, input, sampleRate, 64, 0);
    {
        juce::MemoryBlock bytes = bytesOf (unreadable);
        static_cast<char*> (bytes.getData())[20] = 1; // format tag: integer PCM
        unreadable.replaceWithData (bytes.getData(), bytes.getSize());
    }
    const auto refused = runTool ({ unreadable.getFullPathName(), file ("x.wav").getFullPathName() }, true);
    EXPECT_EQ (refused.exitCode, 1);
    EXPECT_TRUE (refused.output.contains ("is a WAV file of 64-bit integer PCM samples in 2 channels, which the tool does not read"))
        << refused.output;
}

// A BWF input's metadata reaches the WAV output: the bext time reference
// that places it on a timeline, its description, and the LIST INFO title;
// from a 64-bit float input as well.
TEST_F (RenderToolFileTest, BroadcastWaveMetadataIsCarried)
{
    auto metadata = juce::WavAudioFormat::createBWAVMetadata ("Reel 4, scene 12", "K48 test", "REF-0042",
                                                              juce::Time (2026, 11, 24, 9, 30), 172800000, "A=PCM,F=48000");
    metadata.set (juce::WavAudioFormat::riffInfoTitle, "Final mix");

    const auto input = noise (2, 9600, 0.5f, 7);
    const auto bwf = file ("bwf.wav");
    {
        juce::WavAudioFormat wav;
        auto stream = bwf.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 24, metadata, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();
        writer->writeFromAudioSampleBuffer (input, 0, input.getNumSamples());
    }

    // The same header in front of 64-bit samples.
    const auto bwf64 = file ("bwf64.wav");
    {
        juce::WavAudioFormat wav;
        auto stream = bwf64.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 32, metadata, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();
        writer.reset();
        // Rewritten as 64-bit float: the format fields and an empty data
        // chunk the right size follow from the 32-bit header.
        juce::MemoryBlock header = bytesOf (bwf64);
        auto* bytes = static_cast<char*> (header.getData());
        const auto* fmt = std::search (bytes, bytes + header.getSize(), "fmt ", "fmt " + 4);
        const auto fmtAt = (size_t) (fmt - bytes) + 8;
        const juce::uint16 formatTag = 3, bits = 64, align = 16;
        const juce::uint32 bytesPerSecond = 48000 * 16;
        std::memcpy (bytes + fmtAt, &formatTag, 2);
        std::memcpy (bytes + fmtAt + 8, &bytesPerSecond, 4);
        std::memcpy (bytes + fmtAt + 12, &align, 2);
        std::memcpy (bytes + fmtAt + 14, &bits, 2);
        juce::MemoryOutputStream out;
        out.write (bytes, header.getSize() - 4);
        out.writeInt (input.getNumSamples() * 16);
        for (int i = 0; i < input.getNumSamples(); ++i)
            for (int channel = 0; channel < 2; ++channel)
                out.writeDouble ((double) input.getSample (channel, i));
        auto whole = out.getMemoryBlock();
        const juce::uint32 riffSize = (juce::uint32) whole.getSize() - 8;
        std::memcpy (static_cast<char*> (whole.getData()) + 4, &riffSize, 4);
        bwf64.replaceWithData (whole.getData(), whole.getSize());
    }

    for (const auto& source : { bwf, bwf64 })
    {
        SCOPED_TRACE (source.getFileName());
        const auto outputFile = file ("out.wav");
        const auto run = runTool ({ source.getFullPathName(), outputFile.getFullPathName(), "--drive", "3" }, true);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (outputFile.createInputStream().release(), true));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, input.getNumSamples());
        const auto& values = reader->metadataValues;
        EXPECT_EQ (values[juce::WavAudioFormat::bwavTimeReference], "172800000");
        EXPECT_EQ (values[juce::WavAudioFormat::bwavDescription], "Reel 4, scene 12");
        EXPECT_EQ (values[juce::WavAudioFormat::bwavOriginatorRef], "REF-0042");
        EXPECT_EQ (values[juce::WavAudioFormat::riffInfoTitle], "Final mix");
    }
}

//==============================================================================
// SIGTERM, SIGINT and SIGHUP during a render remove the temporary file and
// exit 143, 130 and 129; an existing output keeps its old contents and
// nothing else is left beside it.
// A file-size limit (a quota, `ulimit -f`) makes the output's writes fail:
// the tool names the error and leaves nothing beside the output, and an
// existing output keeps its bytes. The tool is started with the signal the
// limit raises at its default, which would otherwise end it mid-write.
TEST_F (RenderToolFileTest, AFileSizeLimitLeavesNothingBehindAndSaysSo)
{
    const auto inputFile = file ("in.wav");
    writeAudioFile (inputFile, noise (2, 2 * (int) sampleRate, 0.5f, 9), sampleRate, FileFormat::wav, 16);
    const auto existing = file ("existing.wav");
    existing.replaceWithText ("keep me");

    for (const auto& output : { file ("fresh.wav"), existing })
    {
        SCOPED_TRACE (output.getFileName().toStdString());
        rlimit previous {};
        ASSERT_EQ (::getrlimit (RLIMIT_FSIZE, &previous), 0);
        rlimit limited = previous;
        limited.rlim_cur = 64 * 1024; // the input is 375 KiB; the output would be twice that
        const auto previousAction = std::signal (SIGXFSZ, SIG_DFL);
        ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &limited), 0);
        const auto run = runTool ({ inputFile.getFullPathName(), output.getFullPathName() }, true);
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousAction);

        EXPECT_EQ (run.exitCode, 1) << run.output;
        EXPECT_TRUE (run.output.contains ("failed (File too large)")) << run.output;
    }
    EXPECT_EQ (existing.loadFileAsString(), "keep me");
    EXPECT_EQ (namesInFolder().joinIntoString (","), "existing.wav,in.wav");
}

TEST_F (RenderToolFileTest, InterruptedRenderLeavesNoFileBehind)
{
    const auto inputFile = file ("long.wav");
    writeAudioFile (inputFile, noise (2, 60 * (int) sampleRate, 0.9f, 8), sampleRate, FileFormat::wav, 16);
    const auto existing = file ("existing.wav");
    existing.replaceWithText ("keep me");
    const auto fresh = file ("fresh.wav");

    struct Case
    {
        int signalNumber;
        int exitCode;
    };
    for (const auto& c : { Case { SIGTERM, 143 }, Case { SIGINT, 130 }, Case { SIGHUP, 129 } })
    {
        for (const auto& output : { fresh, existing })
        {
            SCOPED_TRACE ("signal " + juce::String (c.signalNumber) + ", " + output.getFileName());
            const auto status = runToolAndSignal ({ inputFile.getFullPathName(), output.getFullPathName(), "--drive", "12",
                                                    "--block", "16" },
                                                  folder, "." + output.getFileName(), c.signalNumber);
            EXPECT_EQ (status, c.exitCode);
            EXPECT_EQ (namesInFolder(), juce::StringArray ({ "existing.wav", "long.wav" }));
            EXPECT_EQ (existing.loadFileAsString(), "keep me");
        }
    }
}

//==============================================================================
// Smaller facts of a file tool: a folder as input says so; one channel is
// "1 channel"; --help lists only the layouts the plug-in accepts, and a
// refused one is an unknown name.
TEST_F (RenderToolFileTest, MessagesNameWhatIsThere)
{
    file ("takes").createDirectory();
    const auto folderInput = runTool ({ file ("takes").getFullPathName(), file ("out.wav").getFullPathName() }, true);
    EXPECT_EQ (folderInput.exitCode, 1);
    EXPECT_TRUE (folderInput.output.contains ("is a folder, not an audio file")) << folderInput.output;

    const auto mono = file ("mono.wav");
    writeAudioFile (mono, noise (1, 4800, 0.5f, 9), sampleRate, FileFormat::wav, 16);
    const auto monoRun = runTool ({ mono.getFullPathName(), file ("out.wav").getFullPathName() }, true);
    EXPECT_TRUE (monoRun.output.contains ("48000 Hz, 1 channel (mono)")) << monoRun.output;
    const auto stereo = file ("stereo.wav");
    writeAudioFile (stereo, noise (2, 4800, 0.5f, 9), sampleRate, FileFormat::wav, 16);
    const auto mismatch = runTool ({ stereo.getFullPathName(), file ("out.wav").getFullPathName(), "--layout", "mono" }, true);
    EXPECT_EQ (mismatch.exitCode, 1);
    EXPECT_TRUE (mismatch.output.contains ("the layout mono has 1 channel, the input has 2")) << mismatch.output;

    const auto help = runTool ({ "--help" }, true).output;
    for (const auto* refused : { "lrs", "lcrs", "6.0", "6.1", "5.1.2", "5.1.4", "7.0.2", "7.0.4", "7.1.6", "discrete" })
    {
        SCOPED_TRACE (refused);
        EXPECT_FALSE (help.contains (juce::String (" ") + refused + ",") || help.contains (juce::String (" ") + refused + "\n"));
        EXPECT_EQ (runTool ({ stereo.getFullPathName(), file ("out.wav").getFullPathName(), "--layout", refused }, true).exitCode, 2);
    }
    for (const auto* accepted : { "1 mono", "2 stereo", "3 lcr", "4 quad", "5 5.0", "6 5.1", "7 7.0", "8 7.1", "10 7.1.2", "12 7.1.4", "16 9.1.6" })
        EXPECT_TRUE (help.contains (accepted)) << accepted;
    EXPECT_TRUE (help.contains ("--no-latency-compensation"));
}
