#include "AudioFiles.h"

#include <optional>

namespace AudioFiles
{
namespace
{
constexpr int outputBitsPerSample = 32; // the WAV writer stores 32 bits as IEEE float

juce::String describeTargetProblem (const juce::File& target)
{
    if (target.isDirectory())
        return "the output \"" + target.getFullPathName() + "\" is a folder";
    if (! target.getParentDirectory().isDirectory())
        return "the output folder \"" + target.getParentDirectory().getFullPathName() + "\" does not exist";
    return {};
}

// Where the sample data of a WAV or AIFF file begins, found by walking its
// chunk headers; nothing when there is no sample-data chunk.
std::optional<juce::int64> findSampleDataStart (juce::InputStream& stream)
{
    stream.setPosition (0);
    char form[4] = {}, kind[4] = {};
    if (stream.read (form, 4) != 4)
        return std::nullopt;
    const juce::String formName (form, 4);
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
        const auto size = (juce::int64) (juce::uint32) (riff ? stream.readInt() : stream.readIntBigEndian());
        if (stream.isExhausted())
            return std::nullopt;
        if (juce::String (id, 4) == dataChunk)
        {
            if (riff)
                return stream.getPosition();
            const auto offset = (juce::int64) (juce::uint32) stream.readIntBigEndian(); // then the block size
            return stream.getPosition() + 4 + offset;
        }
        stream.setPosition (stream.getPosition() + size + (size & 1));
    }
}

// The frames a file really holds, when its header promises more than that.
std::optional<juce::int64> framesMissing (const juce::File& file, const juce::AudioFormatReader& reader)
{
    auto stream = file.createInputStream();
    const auto bytesPerFrame = (juce::int64) reader.numChannels * (juce::int64) (reader.bitsPerSample / 8);
    if (stream == nullptr || bytesPerFrame <= 0)
        return std::nullopt;

    const auto dataStart = findSampleDataStart (*stream);
    if (! dataStart.has_value())
        return std::nullopt;

    const auto held = std::max<juce::int64> (0, (file.getSize() - *dataStart) / bytesPerFrame);
    if (held >= reader.lengthInSamples)
        return std::nullopt;
    return held;
}
} // namespace

OpenedInput openInputFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return { nullptr, "the input file \"" + file.getFullPathName() + "\" does not exist" };

    auto stream = file.createInputStream();
    if (stream == nullptr)
        return { nullptr, "the input file \"" + file.getFullPathName() + "\" cannot be opened" };

    // Try each format on the content itself, whatever the file is called.
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    for (juce::AudioFormat* format : { static_cast<juce::AudioFormat*> (&wav), static_cast<juce::AudioFormat*> (&aiff) })
    {
        stream->setPosition (0);
        if (auto* reader = format->createReaderFor (stream.get(), false))
        {
            stream.release(); // the reader owns it now
            std::unique_ptr<juce::AudioFormatReader> owned (reader);
            if (owned->sampleRate <= 0.0 || owned->numChannels < 1 || owned->lengthInSamples < 0)
                return { nullptr, "the input file \"" + file.getFullPathName() + "\" has no usable audio format" };

            // A file cut short would otherwise be read as if padded with silence.
            if (const auto held = framesMissing (file, *owned))
                return { nullptr, "the input file \"" + file.getFullPathName() + "\" is damaged: its header promises " + juce::String (owned->lengthInSamples) + " frames, the file holds " + juce::String (*held) };
            return { std::move (owned), {} };
        }
    }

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
    auto stream = std::make_unique<juce::MemoryOutputStream> (data, false);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(),
                             outputBitsPerSample, {}, 0));
    if (writer != nullptr)
    {
        stream.release();
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }
    writer.reset(); // finishes the header
    return data;
}

OutputWavFile::OutputWavFile (const juce::File& targetFile, double sampleRate, int numChannels,
                              const juce::AudioChannelSet& preferredLayout)
    : target (targetFile),
      temporary (targetFile, juce::TemporaryFile::useHiddenFile)
{
    error = describeTargetProblem (target);
    if (error.isNotEmpty())
        return;

    auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());
    if (! stream->openedOk())
    {
        error = "the output file \"" + target.getFullPathName() + "\" cannot be written ("
            + stream->getStatus().getErrorMessage() + ")";
        return;
    }

    // Keep the input's speaker labels when the WAV format can carry them.
    juce::AudioFormatWriter* created = nullptr;
    if (preferredLayout.size() == numChannels && wav.isChannelLayoutSupported (preferredLayout))
        created = wav.createWriterFor (stream.get(), sampleRate, preferredLayout, outputBitsPerSample, {}, 0);
    if (created == nullptr)
        created = wav.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels,
                                       outputBitsPerSample, {}, 0);

    if (created == nullptr)
    {
        error = "cannot write a WAV file with " + juce::String (numChannels) + " channels at "
            + juce::String (sampleRate) + " Hz";
        return;
    }

    fileStream = stream.release(); // the writer owns it now
    writer.reset (created);
}

OutputWavFile::~OutputWavFile()
{
    writer.reset();
    fileStream = nullptr;
    temporary.deleteTemporaryFile();
}

bool OutputWavFile::write (const juce::AudioBuffer<float>& block, int startFrame, int numFrames)
{
    if (writer == nullptr)
        return false;
    if (numFrames <= 0)
        return true;
    if (writer->writeFromAudioSampleBuffer (block, startFrame, numFrames))
        return true;

    error = "writing the output file \"" + target.getFullPathName() + "\" failed (disk full?)";
    writer.reset();
    fileStream = nullptr;
    return false;
}

bool OutputWavFile::commit()
{
    if (writer == nullptr)
        return false;

    // The header first, then everything down to the disk, so that a full disk
    // shows here rather than in the writer's destructor.
    bool flushed = writer->flush();
    if (flushed)
    {
        fileStream->flush();
        flushed = fileStream->getStatus().wasOk();
    }
    writer.reset();
    fileStream = nullptr;
    if (! flushed)
    {
        error = "finishing the output file \"" + target.getFullPathName() + "\" failed (disk full?)";
        return false;
    }

    if (! temporary.overwriteTargetFileWithTemporary())
    {
        error = "the output file \"" + target.getFullPathName() + "\" cannot be replaced";
        return false;
    }
    return true;
}

juce::Result writeFloatWavFile (const juce::File& target, const juce::AudioBuffer<float>& audio,
                                double sampleRate)
{
    OutputWavFile output (target, sampleRate, audio.getNumChannels(), juce::AudioChannelSet());
    if (! output.isOpen() || ! output.write (audio, 0, audio.getNumSamples()) || ! output.commit())
        return juce::Result::fail (output.getError());
    return juce::Result::ok();
}
} // namespace AudioFiles
