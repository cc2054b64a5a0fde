/*
 * Turns WAV and AIFF files or in-memory WAV data into audio readers, and writes float buffers out
 * to memory or to a file. File input is tried with the framework's WAV and AIFF formats, then with
 * DoubleWavReader; a reader from any of them passes one shared check that compares the length in
 * the header with the size on disk. Failed opens come back as a null reader plus a message, and
 * failed file writes as a failed Result. The functions share no mutable state, so each call stands
 * alone.
 */
#include "AudioFiles.h"

#include "DoubleWavReader.h"
#include "OutputAudioFile.h"
#include "OutputTarget.h"
#include "PatchedInputStream.h"

#include <optional>

namespace AudioFiles
{
namespace
{
constexpr int outputBitsPerSample = 32; // the WAV writer stores 32 bits as IEEE float

// Where the sample data of a WAV or AIFF file begins, found by walking its
// chunk headers; nothing when there is no sample-data chunk.
std::optional<juce::int64> findSampleDataStart (juce::InputStream& stream)
{
    stream.setPosition (0);
    char form[4] = {}, kind[4] = {};
    if (stream.read (form, 4) != 4)
        return std::nullopt;
    const juce::String formName (form, 4);
    // BW64 has to be accepted here as well, because framesMissing opens the file afresh and sees
    // the original four bytes, not the patched ones.
    const bool riff = formName == "RIFF" || formName == "RF64" || formName == "BW64";
    if (! riff && formName != "FORM")
        return std::nullopt;
    stream.skipNextBytes (4);
    if (stream.read (kind, 4) != 4)
        return std::nullopt;

    const char* const dataChunk = riff ? "data" : "SSND";
    for (;;)
    {
        char id[4] = {};
        if (stream.read (id, 4) != 4)
            return std::nullopt;
        // Sizes are little-endian in the RIFF family and big-endian in AIFF. Going through uint32
        // keeps a size of 2 GiB or more positive; sign-extended, it would send the walk backwards.
        const auto size = (juce::int64) (juce::uint32) (riff ? stream.readInt() : stream.readIntBigEndian());
        if (stream.isExhausted())
            return std::nullopt;
        if (juce::String (id, 4) == dataChunk)
        {
            if (riff)
                return stream.getPosition();
            const auto offset = (juce::int64) (juce::uint32) stream.readIntBigEndian(); // then the block size
            // Skips the 4-byte block size and then the offset: if the offset field ends at byte 50
            // and holds 0, the samples start at byte 54.
            return stream.getPosition() + 4 + offset;
        }
        // Chunks are padded to an even length that the size field leaves out, so a size of 5 moves
        // on by 6 bytes. Without this the next id would be read one byte early.
        stream.setPosition (stream.getPosition() + size + (size & 1));
    }
}

// The frames a file really holds, when its header promises more than that.
std::optional<juce::int64> framesMissing (const juce::File& file, const juce::AudioFormatReader& reader)
{
    // An empty result means either that the length is fine or that it could not be checked;
    // checkedInput accepts the file in both cases.
    auto stream = file.createInputStream();
    const auto bytesPerFrame = (juce::int64) reader.numChannels * (juce::int64) (reader.bitsPerSample / 8);
    if (stream == nullptr || bytesPerFrame <= 0)
        return std::nullopt;

    const auto dataStart = findSampleDataStart (*stream);
    if (! dataStart.has_value())
        return std::nullopt;

    // Everything after the data start counts, trailing chunks included, so this is an upper limit
    // on the frames held. With 16-bit stereo (4 bytes per frame), data at byte 44 and a file of
    // 444 bytes, 100 frames are held; a header promising 150 yields 100. The floor of 0 covers a
    // start beyond the end of the file.
    const auto held = std::max<juce::int64> (0, (file.getSize() - *dataStart) / bytesPerFrame);
    if (held >= reader.lengthInSamples)
        return std::nullopt;
    return held;
}

// What the tool cannot read in a WAV file, named exactly.
juce::String describeUnreadableWav (const DoubleWavReader::WavFormat& format)
{
    const auto tag = format.formatTag == 1 ? juce::String ("integer PCM")
        : format.formatTag == 3            ? juce::String ("IEEE float")
                                           : "format tag 0x" + juce::String::toHexString (format.formatTag).paddedLeft ('0', 4);
    return "is a WAV file of " + juce::String (format.bitsPerSample) + "-bit " + tag + " samples in "
        + juce::String (format.numChannels) + (format.numChannels == 1 ? " channel" : " channels")
        + ", which the tool does not read (it reads 8, 16, 24 and 32-bit integer and 32 and 64-bit float WAV, and AIFF)";
}

// Takes ownership of the reader and hands it on only if both checks pass; otherwise it is
// destroyed here and the caller gets just the message.
OpenedInput checkedInput (std::unique_ptr<juce::AudioFormatReader> reader, const juce::File& file)
{
    if (reader->sampleRate <= 0.0 || reader->numChannels < 1 || reader->lengthInSamples < 0)
        return { nullptr, "the input file \"" + file.getFullPathName() + "\" has no usable audio format" };

    // A file cut short would otherwise be read as if padded with silence.
    if (const auto held = framesMissing (file, *reader))
        return { nullptr, "the input file \"" + file.getFullPathName() + "\" is damaged: its header promises " + juce::String (reader->lengthInSamples) + " frames, the file holds " + juce::String (*held) };
    return { std::move (reader), {} };
}
} // namespace

OpenedInput openInputFile (const juce::File& file)
{
    if (file.isDirectory())
        return { nullptr, "the input \"" + file.getFullPathName() + "\" is a folder, not an audio file" };
    if (! file.existsAsFile())
        return { nullptr, "the input file \"" + file.getFullPathName() + "\" does not exist" };

    std::unique_ptr<juce::InputStream> stream = file.createInputStream();
    if (stream == nullptr)
        return { nullptr, "the input file \"" + file.getFullPathName() + "\" cannot be opened" };

    // BW64 is RF64 under another name, which the framework's reader does not know.
    char form[4] = {};
    if (stream->read (form, 4) == 4 && juce::String (form, 4) == "BW64")
    {
        juce::MemoryBlock rf64 ("RF64", 4);
        stream = std::make_unique<PatchedInputStream> (std::move (stream), 0, std::move (rf64));
    }

    // Try each format on the content itself, whatever the file is called.
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    for (juce::AudioFormat* format : { static_cast<juce::AudioFormat*> (&wav), static_cast<juce::AudioFormat*> (&aiff) })
    {
        // The signature probe above and a failed attempt by the previous format both move the
        // position, so each attempt rewinds first.
        stream->setPosition (0);
        // Passing false keeps the stream alive when a format rejects it, so the next one can use
        // it.
        if (auto* reader = format->createReaderFor (stream.get(), false))
        {
            stream.release(); // the reader owns it now
            return checkedInput (std::unique_ptr<juce::AudioFormatReader> (reader), file);
        }
    }

    if (auto reader = DoubleWavReader::open (file))
        return checkedInput (std::move (reader), file);

    // Reached only when no reader accepted the file; the parsed format serves just to make the
    // message specific.
    if (const auto format = DoubleWavReader::readWavFormat (file))
        return { nullptr, "the input file \"" + file.getFullPathName() + "\" " + describeUnreadableWav (*format) };

    return { nullptr, "the input file \"" + file.getFullPathName() + "\" is not a readable WAV or AIFF file" };
}

OpenedInput openInputData (juce::MemoryBlock data)
{
    juce::WavAudioFormat wav;
    auto stream = std::make_unique<juce::MemoryInputStream> (std::move (data));
    if (auto* reader = wav.createReaderFor (stream.get(), false))
    {
        stream.release();
        return { std::unique_ptr<juce::AudioFormatReader> (reader), {} };
    }
    return { nullptr, "the generated audio cannot be read back" };
}

juce::MemoryBlock encodeFloatWav (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    juce::MemoryBlock data;
    juce::WavAudioFormat wav;
    // The false makes the stream overwrite the block instead of appending to it.
    auto stream = std::make_unique<juce::MemoryOutputStream> (data, false);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(),
                             outputBitsPerSample, {}, 0));
    if (writer != nullptr)
    {
        stream.release();
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }
    // This must come before the return: deleting the writer also deletes the stream it owns, which
    // trims the block to the bytes written.
    writer.reset(); // finishes the header
    return data;
}

juce::Result writeFloatFile (const juce::File& target, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // The extension is settled before the target is opened, so an unsupported name fails without
    // reaching OutputTarget.
    const auto format = OutputAudioFile::formatForName (target);
    if (! format.has_value())
        return juce::Result::fail (OutputAudioFile::unsupportedExtensionMessage (target));

    juce::String error;
    auto output = OutputTarget::open (target, error);
    if (output == nullptr)
        return juce::Result::fail (error);

    OutputAudioFile::Description description;
    description.format = *format;
    description.sampleRate = sampleRate;
    description.numChannels = audio.getNumChannels();
    description.numFrames = audio.getNumSamples();
    OutputAudioFile::Encoder encoder (*output, description);
    // The steps run in this order and stop at the first failure, in which case finish() is not
    // called on the output.
    if (! encoder.begin() || ! encoder.write (audio, 0, audio.getNumSamples()) || ! encoder.end())
        return juce::Result::fail (encoder.getError());
    if (! output->finish())
        return juce::Result::fail (output->getError());
    return juce::Result::ok();
}

juce::StringPairArray metadataForWavOutput (const juce::AudioFormatReader& reader)
{
    if (! reader.getFormatName().containsIgnoreCase ("WAV"))
        return {};

    // Works on a copy, so the reader keeps its own values.
    auto metadata = reader.metadataValues;
    metadata.remove ("ChannelMask");
    metadata.remove ("MetaDataSource");
    return metadata;
}
} // namespace AudioFiles
