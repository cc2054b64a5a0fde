/*
 * Encodes 32-bit float audio as WAV or AIFF-C for an output that is never rewound. Encoder::begin
 * builds the whole header from the Description, so the frame count, the channel count and the
 * metadata must be final by then. write interleaves a block, passes it to the OutputTarget and
 * counts its frames against the promised number, and end compares the two. A failure inside the
 * target is copied into the encoder's own error text. Finishing the target is left to the caller.
 */
#include "OutputAudioFile.h"

#include <cmath>
#include <cstring>

namespace OutputAudioFile
{
namespace
{
constexpr int bytesPerSample = 4;
constexpr juce::uint64 riffLimit = 0xFFFFFFFFull;

void putTag (juce::MemoryOutputStream& out, const char* tag)
{
    out.write (tag, 4);
}

bool sameTag (const char* bytes, const char* tag)
{
    return std::memcmp (bytes, tag, 4) == 0;
}

// The IEEE float sub-format of WAVE_FORMAT_EXTENSIBLE.
const juce::uint8 floatSubFormat[16] = { 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                         0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 };

// Sizes are added up before anything is written, since the RIFF size comes first and counts all
// that follows it. For 48000 stereo frames with no mask and no metadata, the data takes 48000 * 8
// = 384000 bytes and riffBytes is 4 + 36 + 26 + 12 + 8 + 384000 = 384086. A chunk added below must
// be added to this sum as well.
juce::MemoryBlock wavHeader (const Description& d, const juce::MemoryBlock& metadataChunks)
{
    const auto frameBytes = (juce::uint64) d.numChannels * bytesPerSample;
    const auto dataBytes = (juce::uint64) d.numFrames * frameBytes;
    const auto padding = dataBytes & 1;

    const auto extensible = d.channelMask != 0;
    const juce::uint64 fmtBytes = extensible ? 40 : 18; // float formats carry the extension size, 0 here
    const juce::uint64 factBytes = 8 + 4;
    const auto riffBytes = 4 + (8 + 28) + (8 + fmtBytes) + factBytes + (juce::uint64) metadataChunks.getSize() + 8
        + dataBytes + padding;
    const auto rf64 = riffBytes > riffLimit || dataBytes > riffLimit;

    juce::MemoryBlock header;
    juce::MemoryOutputStream out (header, false);
    putTag (out, rf64 ? "RF64" : "RIFF");
    // -1 is written as 0xFFFFFFFF, which tells an RF64 reader to take the size from ds64.
    out.writeInt (rf64 ? -1 : (int) (juce::uint32) riffBytes);
    putTag (out, "WAVE");

    // ds64 carries the 64-bit sizes; a smaller file keeps the same room as JUNK.
    putTag (out, rf64 ? "ds64" : "JUNK");
    // The 28 bytes are three 64-bit values and a 32-bit table length, so the header is equally
    // long in both forms.
    out.writeInt (28);
    if (rf64)
    {
        out.writeInt64 ((juce::int64) riffBytes);
        out.writeInt64 ((juce::int64) dataBytes);
        out.writeInt64 (d.numFrames);
        out.writeInt (0); // no table
    }
    else
    {
        out.writeRepeatedByte (0, 28);
    }

    putTag (out, "fmt ");
    out.writeInt ((int) fmtBytes);
    out.writeShort ((short) (extensible ? 0xFFFE : 3)); // WAVE_FORMAT_EXTENSIBLE or IEEE float
    out.writeShort ((short) d.numChannels);
    out.writeInt ((int) std::lround (d.sampleRate));
    out.writeInt ((int) std::lround (d.sampleRate * (double) frameBytes));
    out.writeShort ((short) frameBytes);
    out.writeShort ((short) (bytesPerSample * 8));
    if (extensible)
    {
        // 22 bytes follow: the valid bits (2), the mask (4) and the sub-format (16); with the 18
        // before them they make the 40 of fmtBytes.
        out.writeShort (22);
        out.writeShort ((short) (bytesPerSample * 8)); // valid bits
        out.writeInt ((int) d.channelMask);
        out.write (floatSubFormat, sizeof (floatSubFormat));
    }
    else
    {
        out.writeShort (0);
    }

    // Every format but integer PCM has its frame count here (ds64 holds a
    // count too large for it).
    putTag (out, "fact");
    out.writeInt (4);
    out.writeInt (d.numFrames > (juce::int64) riffLimit || rf64 ? -1 : (int) (juce::uint32) d.numFrames);

    // Metadata goes before the audio, so data is the last chunk and the samples can simply follow
    // the header.
    out << metadataChunks;

    putTag (out, "data");
    out.writeInt (rf64 ? -1 : (int) (juce::uint32) dataBytes);
    out.flush();
    return header;
}

// The sample rate as an 80-bit IEEE 754 extended number, big-endian.
void writeExtended (juce::MemoryOutputStream& out, double value)
{
    // Zero, negative and non-finite rates stay ten zero bytes.
    juce::uint8 bytes[10] = {};
    if (value > 0.0 && std::isfinite (value))
    {
        int exponent = 0;
        const auto fraction = std::frexp (value, &exponent); // value = fraction * 2^exponent, fraction in [0.5, 1)
        // The stored mantissa has its leading 1 written out and stands for a value in [1, 2),
        // hence the exponent less one. 48000 is 0.732421875 * 2^16: biased is 16 - 1 + 16383 =
        // 16398 (0x400E), the mantissa starts with 0xBB80, and the bytes are 40 0E BB 80 and six
        // zeros.
        const auto biased = exponent - 1 + 16383;
        const auto mantissa = (juce::uint64) std::ldexp (fraction, 64);
        bytes[0] = (juce::uint8) ((biased >> 8) & 0x7F);
        bytes[1] = (juce::uint8) (biased & 0xFF);
        for (int i = 0; i < 8; ++i)
            bytes[2 + i] = (juce::uint8) (mantissa >> (56 - 8 * i));
    }
    out.write (bytes, sizeof (bytes));
}

const char floatCompressionName[] = "32-bit floating point";

std::optional<juce::MemoryBlock> aiffHeader (const Description& d, juce::String& error)
{
    const auto frameBytes = (juce::uint64) d.numChannels * bytesPerSample;
    const auto dataBytes = (juce::uint64) d.numFrames * frameBytes;
    // The length byte and 21 characters make 22, so no pad byte is needed and commBytes is 18 + 4
    // + 22 = 44. A name of another length changes both.
    const juce::uint64 nameBytes = 1 + sizeof (floatCompressionName) - 1; // a Pascal string
    const auto commBytes = 18 + 4 + nameBytes + (nameBytes & 1);
    const auto formBytes = 4 + (8 + 4) + (8 + commBytes) + (8 + 8 + dataBytes) + (dataBytes & 1);
    // Within this limit the 32-bit casts of the sizes below lose nothing, since formBytes is
    // larger than each of them.
    if (formBytes > riffLimit)
    {
        error = "an AIFF file holds at most 4 GiB; this render needs " + juce::String ((double) dataBytes / (1 << 30), 2)
            + " GiB (write .wav instead, which becomes RF64)";
        return std::nullopt;
    }

    juce::MemoryBlock header;
    juce::MemoryOutputStream out (header, false);
    putTag (out, "FORM");
    out.writeIntBigEndian ((int) (juce::uint32) formBytes);
    putTag (out, "AIFC");

    putTag (out, "FVER");
    out.writeIntBigEndian (4);
    out.writeIntBigEndian ((int) 0xA2805140u); // AIFF-C version 1

    putTag (out, "COMM");
    out.writeIntBigEndian ((int) commBytes);
    out.writeShortBigEndian ((short) d.numChannels);
    out.writeIntBigEndian ((int) (juce::uint32) d.numFrames);
    out.writeShortBigEndian ((short) (bytesPerSample * 8));
    writeExtended (out, d.sampleRate);
    putTag (out, "fl32");
    out.writeByte ((char) (nameBytes - 1));
    out.write (floatCompressionName, nameBytes - 1);
    if ((nameBytes & 1) != 0)
        out.writeByte (0);

    putTag (out, "SSND");
    out.writeIntBigEndian ((int) (juce::uint32) (dataBytes + 8));
    out.writeIntBigEndian (0); // offset
    out.writeIntBigEndian (0); // block size
    out.flush();
    return header;
}
} // namespace

std::optional<Format> formatForName (const juce::File& file)
{
    const auto extension = file.getFileExtension().toLowerCase();
    if (extension.isEmpty() || extension == ".wav")
        return Format::wav;
    if (extension == ".aif" || extension == ".aiff")
        return Format::aiff;
    return std::nullopt;
}

juce::String describe (Format format)
{
    return format == Format::wav ? "WAV" : "AIFF-C";
}

juce::String unsupportedExtensionMessage (const juce::File& file)
{
    return "the output's extension \"" + file.getFileExtension()
        + "\" names a format the tool does not write; it writes .wav, .aif and .aiff (32-bit float)";
}

juce::MemoryBlock wavMetadataChunks (const juce::StringPairArray& metadata, double sampleRate, int numChannels)
{
    juce::MemoryBlock chunks;
    if (metadata.size() == 0)
        return chunks;

    // The framework's writer, given no audio, leaves a header whose chunks
    // after the format are exactly the metadata's.
    juce::MemoryBlock written;
    {
        // The inner scope ends the writer, which completes the header in written before it is read
        // below.
        juce::WavAudioFormat wav;
        auto stream = std::make_unique<juce::MemoryOutputStream> (written, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, 32, metadata, 0));
        if (writer == nullptr)
            return chunks;
        // The writer took the stream over when it was created; had that failed, the unique_ptr
        // would still own and delete it.
        stream.release();
    }

    const auto* bytes = static_cast<const char*> (written.getData());
    const auto size = written.getSize();
    // Chunks start after RIFF, the size and WAVE, 12 bytes in.
    size_t position = 12;
    while (position + 8 <= size)
    {
        const auto* chunk = bytes + position;
        const auto length = (size_t) juce::ByteOrder::littleEndianInt (chunk + 4);
        // The size field leaves out the pad byte: a chunk of length 5 takes 8 + 5 + 1 = 14 bytes.
        const auto whole = 8 + length + (length & 1);
        if (position + whole > size)
            break;
        // wavHeader writes these chunks itself; copying them as well would give the file two.
        if (! sameTag (chunk, "JUNK") && ! sameTag (chunk, "ds64") && ! sameTag (chunk, "fmt ") && ! sameTag (chunk, "fact")
            && ! sameTag (chunk, "data"))
            chunks.append (chunk, whole);
        position += whole;
    }
    return chunks;
}

// The target is kept by reference and must outlive the encoder; the description is copied.
Encoder::Encoder (OutputTarget& t, const Description& d) : target (t), description (d)
{
}

bool Encoder::send (const juce::MemoryBlock& bytes)
{
    if (target.write (bytes.getData(), bytes.getSize()))
        return true;
    error = target.getError();
    return false;
}

bool Encoder::begin()
{
    if (description.format == Format::wav)
        return send (wavHeader (description, wavMetadataChunks (description.wavMetadata, description.sampleRate, description.numChannels)));

    const auto header = aiffHeader (description, error);
    return header.has_value() && send (*header);
}

bool Encoder::write (const juce::AudioBuffer<float>& block, int startFrame, int numFrames)
{
    if (numFrames <= 0)
        return true;
    // Checked before any byte is sent: a frame beyond the promised count would contradict the
    // sizes already written.
    if (framesWritten + numFrames > description.numFrames)
    {
        error = "more audio than the output's header promises";
        return false;
    }

    const auto channels = description.numChannels;
    if (numFrames > interleavedFrames)
    {
        interleaved.malloc ((size_t) numFrames * (size_t) channels * bytesPerSample);
        interleavedFrames = numFrames;
    }

    // Channel by channel into every channels-th slot: the source pointer stays
    // in a register, where a frame-by-frame loop reloads the buffer's channel
    // table after every byte store.
    const auto bigEndian = description.format == Format::aiff;
    const auto stride = (size_t) channels * bytesPerSample;
    for (int channel = 0; channel < channels; ++channel)
    {
        const auto* source = block.getReadPointer (channel, startFrame);
        // With two channels the stride is 8 bytes: samples of channel 0 start at bytes 0, 8, 16
        // and those of channel 1 at bytes 4, 12, 20.
        auto* out = interleaved.get() + (size_t) channel * bytesPerSample;
        for (int i = 0; i < numFrames; ++i, out += stride)
        {
            // The bits are moved as an integer, so no sample is rounded or clipped. 1.0f is
            // 0x3F800000 and is stored as 00 00 80 3F in WAV and as 3F 80 00 00 in AIFF-C.
            juce::uint32 bits = 0;
            std::memcpy (&bits, source + i, sizeof (bits));
            bits = bigEndian ? juce::ByteOrder::swapIfLittleEndian (bits) : juce::ByteOrder::swapIfBigEndian (bits);
            std::memcpy (out, &bits, sizeof (bits));
        }
    }

    if (! target.write (interleaved.get(), (size_t) numFrames * stride))
    {
        error = target.getError();
        return false;
    }
    framesWritten += numFrames;
    return true;
}

bool Encoder::end()
{
    if (framesWritten != description.numFrames)
    {
        error = "the output holds " + juce::String (framesWritten) + " frames, its header promises "
            + juce::String (description.numFrames);
        return false;
    }
    const auto dataBytes = (juce::uint64) description.numFrames * (juce::uint64) description.numChannels * bytesPerSample;
    if ((dataBytes & 1) != 0)
    {
        const char pad = 0;
        if (! target.write (&pad, 1))
        {
            error = target.getError();
            return false;
        }
    }
    return true;
}
} // namespace OutputAudioFile
