/*
 * Carries out a parsed command line from opening the input to printing the report. The input's
 * channel count and mask settle the layout and channel mapping, which then configure the host, the
 * whole-file meter and the output encoder. The output target is opened only after those steps have
 * succeeded, and the render loop then drives reader, host, encoder and meter together. Each
 * failure returns early with a message on stderr, so the report on stdout appears only after the
 * output has been finished.
 */
#include "RenderCommand.h"

#include "AudioFiles.h"
#include "ChannelLayouts.h"
#include "DemoSignal.h"
#include "FileChannelOrder.h"
#include "OfflineHost.h"
#include "ProgressBar.h"
#include "ReadoutReport.h"
#include "Readouts.h"
#include "Renderer.h"
#include "OutputAudioFile.h"
#include "OutputTarget.h"
#include "WholeFileMeter.h"
#include "dsp/ClipperEngine.h"
#include "dsp/Decibels.h"

#include <iostream>

namespace
{
// Returns the status it is given, so callers can report and leave in one statement: return fail
// (...).
int fail (const juce::String& message, int status = ExitStatus::failed)
{
    std::cerr << "k48vorl-render: error: " << message << std::endl;
    return status;
}

juce::String channelCount (int count)
{
    return juce::String (count) + (count == 1 ? " channel" : " channels");
}

// The layout the input's channels are rendered as, or the reason there is none.
std::optional<ChannelLayouts::NamedLayout> chooseLayout (const RenderOptions& options, int numChannels,
                                                         juce::String& error)
{
    // Without --layout the channel count alone picks the layout.
    if (options.layoutName.isEmpty())
    {
        auto layout = ChannelLayouts::forChannelCount (numChannels);
        if (! layout.has_value())
            error = "unsupported channel count " + juce::String (numChannels)
                + " (the plug-in takes 1, 2, 3, 4, 5, 6, 7, 8, 10, 12 or 16 channels)";
        return layout;
    }

    // The option parser has already turned away unknown names, so what remains to be checked is
    // the channel count, which was not known until the input was opened. A six-channel layout with
    // a stereo file ends here.
    auto layout = ChannelLayouts::forName (options.layoutName);
    if (layout.has_value() && layout->channels.size() != numChannels)
    {
        error = "the layout " + layout->name + " has " + channelCount (layout->channels.size()) + ", the input has "
            + juce::String (numChannels);
        return std::nullopt;
    }
    return layout;
}

int saveDemo (const RenderOptions& options)
{
    const auto written = AudioFiles::writeFloatFile (options.outputFile, DemoSignal::generate(), DemoSignal::sampleRate);
    if (written.failed())
        return fail (written.getErrorMessage());

    std::cout << "wrote the demo material to " << options.outputFile.getFullPathName() << std::endl;
    return ExitStatus::success;
}
} // namespace

int runRenderCommand (const RenderOptions& options)
{
    if (options.mode == RenderOptions::Mode::help)
    {
        std::cout << renderUsageText();
        return ExitStatus::success;
    }
    if (options.mode == RenderOptions::Mode::saveDemo)
        return saveDemo (options);

    // The demo material is encoded as a WAV in memory and opened through a reader like a file, so
    // the rest of the function needs no separate path for it.
    auto input = options.useDemoInput
        ? AudioFiles::openInputData (AudioFiles::encodeFloatWav (DemoSignal::generate(), DemoSignal::sampleRate))
        : AudioFiles::openInputFile (options.inputFile);
    if (input.reader == nullptr)
        return fail (input.error);

    // The reader still belongs to input, which has to stay alive until the last use of this
    // reference in the report.
    auto& reader = *input.reader;
    const auto numChannels = (int) reader.numChannels;

    juce::String layoutError;
    const auto layout = chooseLayout (options, numChannels, layoutError);
    if (! layout.has_value())
        return fail (layoutError);

    // The host works in the layout's channel order, which may differ from the file's. The mapping
    // gives the layout channel for each file channel, and a channel mask that cannot be matched to
    // the layout stops the render.
    const auto mapped = FileChannelOrder::mapFileChannels (layout->channels, numChannels,
                                                           FileChannelOrder::readChannelMask (reader));
    if (! mapped.mapping.has_value())
        return fail ("layout " + layout->name + ": " + mapped.error);
    const auto& channelOrder = *mapped.mapping;

    const auto format = OutputAudioFile::formatForName (options.outputFile);
    // A wrong extension is a mistake on the command line, hence badOptions (2) where the other
    // failures in this function return 1.
    if (! format.has_value())
        return fail (OutputAudioFile::unsupportedExtensionMessage (options.outputFile), ExitStatus::badOptions);

    OutputAudioFile::Description description;
    description.format = *format;
    description.sampleRate = reader.sampleRate;
    description.numChannels = numChannels;
    description.numFrames = reader.lengthInSamples;
    // Mask and metadata are handed on only when the output is a WAV; AIFF has no place for a
    // channel mask.
    if (*format == OutputAudioFile::Format::wav)
    {
        description.channelMask = FileChannelOrder::readChannelMask (reader);
        description.wavMetadata = AudioFiles::metadataForWavOutput (reader);
    }

    OfflineHost host;
    OfflineHost::Settings settings;
    settings.layout = *layout;
    settings.sampleRate = reader.sampleRate;
    settings.blockSize = options.blockSize;
    settings.doublePrecision = options.doublePrecision;
    settings.driveDb = options.driveDb;
    settings.flavor = options.flavor;
    settings.trimDb = options.trimDb;
    settings.bypass = options.bypass;

    const auto prepared = host.prepare (settings);
    if (prepared.failed())
        return fail (prepared.getErrorMessage());
    // Read back from the host instead of taken from the options, so the meter and the report use
    // the values in effect, including those of parameters the user did not give.
    const auto parameters = host.getParameterValues();

    WholeFileMeter meter;
    WholeFileMeter::Settings meterSettings;
    meterSettings.layout = layout->channels;
    meterSettings.sampleRate = reader.sampleRate;
    meterSettings.maximumBlockSize = options.blockSize;
    // The meter is set up with the same drive, ceiling and bypass state as the plug-in. The flavor
    // is used as an index into the ceilings, so it is first limited to 0 to 2.
    meterSettings.driveGain = Decibels::toGain ((double) parameters.driveDb);
    meterSettings.ceiling = ClipperEngine::flavourCeilings[(size_t) juce::jlimit (0, 2, parameters.flavor)];
    meterSettings.clipping = ! parameters.bypass;
    meter.prepare (meterSettings);

    // Opened before anything is processed, so an unwritable target fails at
    // once; a pipe is opened when its reader comes.
    juce::String outputError;
    auto target = OutputTarget::open (options.outputFile, outputError);
    if (target == nullptr)
        return fail (outputError);
    // From here until target->finish() succeeds, each early return destroys an unfinished target,
    // which removes its temporary file. The encoder is declared after the target it writes to, so
    // it is destroyed first.
    OutputAudioFile::Encoder output (*target, description);
    if (! output.begin())
        return fail (output.getError());

    const auto started = juce::Time::getMillisecondCounterHiRes();
    RenderResult rendered;
    {
        // The inner scope ends the progress bar before anything else is printed; its destructor
        // erases the line that an error message or the report would otherwise run into.
        ProgressBar progress;
        rendered = renderThroughHost (reader, host, output, meter, options.blockSize, options.compensateLatency,
                                      channelOrder.layoutChannelOfFileChannel,
                                      [&progress] (juce::int64 done, juce::int64 total) { progress.update (done, total); });
    }
    const auto renderSeconds = (juce::Time::getMillisecondCounterHiRes() - started) * 0.001;

    // The meters are read before release(), as the last block left them. Both steps come before
    // the check for failure, so the host is released either way.
    const auto readouts = gatherReadouts (host.getProcessor());
    host.release();

    if (rendered.result.failed())
        return fail (rendered.result.getErrorMessage());
    // The order matters: the encoder has to complete the audio file's contents before the target
    // sends its buffer, closes and moves the file into place.
    if (! output.end())
        return fail (output.getError());
    if (! target->finish())
        return fail (target->getError());

    RenderFacts facts;
    facts.inputName = options.useDemoInput ? juce::String ("demo") : options.inputFile.getFullPathName();
    facts.outputPath = options.outputFile.getFullPathName();
    facts.outputKind = OutputTarget::describe (target->getKind());
    facts.outputFormat = OutputAudioFile::describe (*format) + ", 32-bit float";
    facts.sampleRate = reader.sampleRate;
    facts.channels = numChannels;
    facts.frames = rendered.framesWritten;
    facts.layout = layout->name;
    facts.channelOrder = FileChannelOrder::describeFileOrder (layout->channels, channelOrder);
    facts.blockSize = options.blockSize;
    facts.doublePrecision = options.doublePrecision;
    facts.latencySamples = rendered.latencySamples;
    facts.latencyCompensated = rendered.latencyCompensated;
    facts.parameters = parameters;
    facts.renderSeconds = renderSeconds;
    facts.wholeFile = meter.getFigures();

    std::cout << (options.json ? formatReadoutJson (facts, readouts) : formatReadoutText (facts, readouts))
              << std::flush;
    return ExitStatus::success;
}
