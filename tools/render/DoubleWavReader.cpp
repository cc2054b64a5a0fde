/*
 * Walks the chunks of a WAV file to find its format and sample data, then serves 64-bit float
 * samples as 32-bit floats through the framework's reader interface. open scans the header into a
 * Layout, turns down what isn't 64-bit float, and hands the same stream on to a Reader. The
 * metadata comes from a second stream over the file, with a few header bytes replaced as they are
 * read so that the framework's own WAV reader can parse it.
 */
#include "DoubleWavReader.h"

#include "PatchedInputStream.h"

#include <cstring>

namespace DoubleWavReader
{
namespace
{
constexpr int ieeeFloatTag = 3;
constexpr int extensibleTag = 0xFFFE;

struct Layout
{
    WavFormat format;
    // Both offsets stay -1 until their chunk is found; readLayout and open test for that.
    juce::int64 fmtStart = -1; // contents of the "fmt " chunk
    juce::int64 dataStart = -1;
    juce::int64 dataBytes = 0;
    double sampleRate = 0.0;
};

bool readTag (juce::InputStream& in, char (&tag)[4])
{
    return in.read (tag, 4) == 4;
}

bool is (const char (&tag)[4], const char* name)
{
    return std::memcmp (tag, name, 4) == 0;
}

// Gives nothing without a RIFF-type header or a "fmt " chunk. A missing "data" chunk still gives a
// Layout, with dataStart at -1: enough for readWavFormat, while open refuses it.
std::optional<Layout> readLayout (juce::InputStream& in)
{
    char tag[4] = {};
    if (! readTag (in, tag) || ! (is (tag, "RIFF") || is (tag, "RF64") || is (tag, "BW64")))
        return std::nullopt;
    const bool sixtyFour = ! is (tag, "RIFF");
    in.skipNextBytes (4);
    if (! readTag (in, tag) || ! is (tag, "WAVE"))
        return std::nullopt;

    Layout layout;
    juce::int64 ds64DataBytes = -1;
    while (! in.isExhausted())
    {
        if (! readTag (in, tag))
            break;
        // Going through uint32 keeps sizes of 2 GiB and more from turning negative.
        const auto size = (juce::int64) (juce::uint32) in.readInt();
        const auto start = in.getPosition();

        if (is (tag, "ds64") && size >= 16)
        {
            in.readInt64(); // the RIFF size
            ds64DataBytes = in.readInt64();
        }
        else if (is (tag, "fmt ") && size >= 16)
        {
            layout.fmtStart = start;
            // Unsigned, because as a signed short 0xFFFE would be -2 and never equal
            // extensibleTag.
            layout.format.formatTag = (juce::uint16) in.readShort();
            layout.format.numChannels = (juce::uint16) in.readShort();
            layout.sampleRate = (double) (juce::uint32) in.readInt();
            in.skipNextBytes (6); // bytes per second, block align
            layout.format.bitsPerSample = (juce::uint16) in.readShort();
            if (layout.format.formatTag == extensibleTag && size >= 40)
            {
                in.skipNextBytes (8); // extension size, valid bits, channel mask
                layout.format.formatTag = (juce::uint16) in.readShort(); // the sub-format's first field
            }
        }
        else if (is (tag, "data"))
        {
            layout.dataStart = start;
            // In RF64 and BW64 a 32-bit size of 0xFFFFFFFF means that the real one is in "ds64",
            // which has to come before the data to be used here. Any other size is taken as it
            // stands.
            layout.dataBytes = sixtyFour && size == 0xFFFFFFFF && ds64DataBytes >= 0 ? ds64DataBytes : size;
            // If the data comes first, the walk goes on past it to look for the "fmt " chunk.
            if (layout.fmtStart >= 0)
                return layout; // metadata after the data is the framework reader's business
        }

        const auto length = is (tag, "data") ? layout.dataBytes : size;
        // Chunks are padded to an even length: one of 5 bytes takes up 6, and the next tag follows
        // the padding.
        if (! in.setPosition (start + length + (length & 1)))
            break;
    }
    if (layout.fmtStart < 0)
        return std::nullopt;
    return layout;
}

class Reader : public juce::AudioFormatReader
{
public:
    // Takes over the stream, which the base class deletes. The channel count must be at least 1,
    // as the length is divided by it; 48000 data bytes in stereo make 3000 frames.
    Reader (std::unique_ptr<juce::InputStream> source, const Layout& layout)
        : juce::AudioFormatReader (source.release(), "WAV file"), dataStart (layout.dataStart)
    {
        sampleRate = layout.sampleRate;
        numChannels = (unsigned int) layout.format.numChannels;
        bitsPerSample = 64;
        // Tells callers that the int buffers they pass to readSamples are filled with floats.
        usesFloatingPointData = true;
        lengthInSamples = layout.dataBytes / (8 * (juce::int64) numChannels);
    }

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override
    {
        // Silences the part of the request beyond the file's end and shortens numSamples to match,
        // so a request wholly past the end has nothing left to read.
        clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer, startSampleInFile,
                                           numSamples, lengthInSamples);
        if (numSamples <= 0)
            return true;

        const auto frameBytes = 8 * (size_t) numChannels;
        // Each call seeks afresh, so calls may come in any order. With stereo data starting at
        // byte 44, frame 1000 is at 44 + 1000 * 16 = 16044.
        if (! input->setPosition (dataStart + startSampleInFile * (juce::int64) frameBytes))
            return false;

        // Reading in blocks bounds the scratch memory, to 64 KiB in stereo, however many frames
        // are asked for.
        constexpr int chunkFrames = 4096;
        frames.ensureSize ((size_t) chunkFrames * frameBytes);
        for (int done = 0; done < numSamples;)
        {
            const auto count = std::min (chunkFrames, numSamples - done);
            const auto wanted = (int) ((size_t) count * frameBytes);
            const auto got = input->read (frames.getData(), wanted);
            // What a short read leaves out becomes silence instead of the previous block's
            // samples; a negative result counts as zero bytes.
            if (got < wanted)
                std::memset (static_cast<char*> (frames.getData()) + std::max (got, 0), 0, (size_t) (wanted - std::max (got, 0)));

            const auto* bytes = static_cast<const char*> (frames.getData());
            for (int channel = 0; channel < numDestChannels; ++channel)
            {
                if (destChannels[channel] == nullptr || channel >= (int) numChannels)
                    continue;
                auto* target = reinterpret_cast<float*> (destChannels[channel]) + startOffsetInDestBuffer + done;
                for (int i = 0; i < count; ++i)
                {
                    // Copied through an integer so that the little-endian bytes can be swapped on
                    // a big-endian machine before they are treated as a double.
                    juce::uint64 bits = 0;
                    std::memcpy (&bits, bytes + (size_t) i * frameBytes + (size_t) channel * 8, 8);
                    bits = juce::ByteOrder::swapIfBigEndian (bits);
                    double value = 0.0;
                    std::memcpy (&value, &bits, 8);
                    target[i] = (float) value;
                }
            }
            done += count;
        }
        return true;
    }

private:
    juce::int64 dataStart;
    juce::MemoryBlock frames;
};

// An empty result costs only the metadata; open returns its reader all the same.
juce::StringPairArray readMetadata (const juce::File& file, const Layout& layout)
{
    // The bits-per-sample field (and the valid bits of EXTENSIBLE) as 32.
    juce::MemoryBlock patch (24, true);
    // The 24 bytes start at the chunk's contents, with the bit depth at offset 14 and the valid
    // bits at 18. In a plain 16-byte chunk the last eight belong to whatever follows, so they are
    // read first and put back unchanged.
    std::unique_ptr<juce::InputStream> stream = file.createInputStream();
    if (stream == nullptr || ! stream->setPosition (layout.fmtStart) || stream->read (patch.getData(), 24) != 24)
        return {};
    auto* bytes = static_cast<char*> (patch.getData());
    const juce::uint16 thirtyTwo = juce::ByteOrder::swapIfBigEndian ((juce::uint16) 32);
    std::memcpy (bytes + 14, &thirtyTwo, 2);
    if (juce::ByteOrder::littleEndianShort (bytes) == extensibleTag)
        std::memcpy (bytes + 18, &thirtyTwo, 2);
    stream->setPosition (0);
    char form[4] = {};
    const auto isBw64 = stream->read (form, 4) == 4 && std::memcmp (form, "BW64", 4) == 0;
    stream->setPosition (0);
    if (isBw64) // the same as RF64 to the framework's reader
        stream = std::make_unique<PatchedInputStream> (std::move (stream), 0, juce::MemoryBlock ("RF64", 4));

    juce::WavAudioFormat wav;
    auto patched = std::make_unique<PatchedInputStream> (std::move (stream), layout.fmtStart, std::move (patch));
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (patched.get(), true));
    if (reader == nullptr)
        return {};
    patched.release();
    return reader->metadataValues;
}
} // namespace

std::optional<WavFormat> readWavFormat (const juce::File& file)
{
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return std::nullopt;
    const auto layout = readLayout (*stream);
    if (! layout.has_value())
        return std::nullopt;
    return layout->format;
}

std::unique_ptr<juce::AudioFormatReader> open (const juce::File& file)
{
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return nullptr;
    const auto layout = readLayout (*stream);
    // The channel count is checked before Reader divides by it.
    if (! layout.has_value() || layout->dataStart < 0 || layout->format.formatTag != ieeeFloatTag
        || layout->format.bitsPerSample != 64 || layout->format.numChannels < 1 || layout->sampleRate <= 0.0)
        return nullptr;

    auto reader = std::make_unique<Reader> (std::move (stream), *layout);
    // The first stream now belongs to the reader, so the metadata is read through one of its own.
    reader->metadataValues = readMetadata (file, *layout);
    return reader;
}
} // namespace DoubleWavReader
