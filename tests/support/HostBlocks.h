#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Runs audio through a processor as a host's playback does: in place, in
// consecutive host blocks of `blockSize` samples, the last one shorter when
// the length is not a multiple of it.
template <typename Sample>
void processInHostBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<Sample>& audio, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const int length = juce::jmin (blockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<Sample> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, length);
        processor.processBlock (block, midi);
    }
}

// The processed copy of `input`, in host blocks of `blockSize`.
template <typename Sample>
juce::AudioBuffer<Sample> renderInHostBlocks (juce::AudioProcessor& processor, const juce::AudioBuffer<Sample>& input,
                                              int blockSize)
{
    juce::AudioBuffer<Sample> output (input);
    processInHostBlocks (processor, output, blockSize);
    return output;
}
