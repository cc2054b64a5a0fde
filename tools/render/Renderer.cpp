/*
 * Runs the render as one in-place loop: a block is read, metered, processed by the host, then
 * metered again and written from the same memory. The host and meter see that memory in layout
 * order, the reader and encoder in file order. A failed read or write returns early, with
 * framesWritten counting the blocks written before it.
 */
#include "Renderer.h"

#include <algorithm>

RenderResult renderThroughHost (juce::AudioFormatReader& input, OfflineHost& host,
                                OutputAudioFile::Encoder& output, WholeFileMeter& meter, int blockSize,
                                bool compensateLatency, const std::vector<int>& layoutChannelOfFileChannel,
                                const RenderProgress& progress)
{
    RenderResult outcome;
    outcome.latencySamples = host.getLatencySamples();
    outcome.latencyCompensated = compensateLatency;

    const auto numChannels = (int) input.numChannels;
    const auto inputFrames = input.lengthInSamples;
    const auto latency = compensateLatency ? (juce::int64) std::max (0, outcome.latencySamples) : 0;
    // With 1000 input frames, a latency of 100 and blocks of 512, the passes take 512, 512 and 76
    // frames and write 412, 512 and 76, again 1000.
    const auto framesToProcess = inputFrames + latency;
    auto framesToDrop = latency;

    // The host block in the layout's channel order, and the same samples seen
    // in the file's order for reading and writing.
    juce::AudioBuffer<float> block (numChannels, blockSize);
    std::vector<float*> fileOrder;
    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto mapped = (size_t) channel < layoutChannelOfFileChannel.size() ? layoutChannelOfFileChannel[(size_t) channel] : channel;
        // The mapped channels must be distinct and below numChannels, or file channels would share
        // or overrun the block's memory.
        fileOrder.push_back (block.getWritePointer (mapped));
    }
    juce::AudioBuffer<float> fileBlock (fileOrder.data(), numChannels, blockSize);

    for (juce::int64 position = 0; position < framesToProcess;)
    {
        const auto numFrames = (int) std::min<juce::int64> (blockSize, framesToProcess - position);
        // Past the end of the input the difference is negative and clamps to 0, leaving a block of
        // pure silence.
        const auto framesFromFile = (int) std::clamp<juce::int64> (inputFrames - position, 0, numFrames);

        // Zeroed through the write pointers: a buffer marked clear would read
        // as silent even after the plug-in has written into it.
        for (int channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::clear (block.getWritePointer (channel), numFrames);
        if (framesFromFile > 0 && ! input.read (&fileBlock, 0, framesFromFile, position, true, true))
        {
            outcome.result = juce::Result::fail ("reading the input failed at frame " + juce::String (position));
            return outcome;
        }

        // Must come before processBlock, which overwrites these samples.
        meter.addInput (block, framesFromFile);
        host.processBlock (block, numFrames);

        // A latency longer than a block drops whole blocks; addOutput still runs with 0 frames, so
        // the meter measures the pending input.
        const auto dropped = (int) std::min<juce::int64> (framesToDrop, numFrames);
        framesToDrop -= dropped;
        const auto framesToWrite = numFrames - dropped;

        meter.addOutput (block, dropped, framesToWrite);

        if (! output.write (fileBlock, dropped, framesToWrite))
        {
            outcome.result = juce::Result::fail (output.getError());
            return outcome;
        }

        outcome.framesWritten += framesToWrite;
        position += numFrames;

        if (progress)
            progress (position, framesToProcess);
    }

    return outcome;
}
