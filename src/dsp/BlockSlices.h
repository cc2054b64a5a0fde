#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

// A host block longer than the prepared size is worked through in slices
// of at most that size, so no prepared buffer is ever overrun and none
// grows on the audio thread.
namespace BlockSlices
{
// Calls process (start, length) for consecutive slices covering numSamples.
template <typename Process>
void forEach (int numSamples, int sliceSize, Process&& process)
{
    for (int start = 0; start < numSamples; start += sliceSize)
        process (start, std::min (sliceSize, numSamples - start));
}

// Calls process (slice) with the buffer itself when it fits, else with
// views of it that share its channel data (nothing is copied; a view of up
// to 32 channels allocates nothing).
template <typename Sample, typename Process>
void forEachView (juce::AudioBuffer<Sample>& buffer, int sliceSize, Process&& process)
{
    if (buffer.getNumSamples() <= sliceSize)
    {
        process (buffer);
        return;
    }

    forEach (buffer.getNumSamples(), sliceSize, [&] (int start, int length) {
        juce::AudioBuffer<Sample> slice (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        process (slice);
    });
}
} // namespace BlockSlices
