/*
 * Keeps the latest samples of each channel in a ring and unrolls them on request. One write
 * position serves all channels and marks the oldest sample, which push() overwrites next and where
 * inOrder() starts copying.
 */
#include "dsp/RecentInput.h"

#include <algorithm>

void RecentInput::prepare (int newLength, int numChannels)
{
    length = std::max (newLength, 0);
    ring.setSize (std::max (numChannels, 0), length);
    ordered.setSize (std::max (numChannels, 0), length);
    // The resized ring has to be zeroed here; ordered needs no clearing because inOrder() rewrites
    // it whole.
    reset();
}

void RecentInput::reset() noexcept
{
    for (int channel = 0; channel < ring.getNumChannels(); ++channel)
        juce::FloatVectorOperations::clear (ring.getWritePointer (channel), length);
    writePosition = 0;
}

template <typename Sample>
void RecentInput::push (const juce::AudioBuffer<Sample>& buffer, int numChannels, int numSamples) noexcept
{
    // A zero length would also make the modulo below divide by zero.
    if (length == 0 || numSamples <= 0)
        return;

    // Only the newest `length` samples of a long block matter.
    const int skipped = std::max (numSamples - length, 0);
    const int count = numSamples - skipped;
    const int channels = std::min ({ numChannels, ring.getNumChannels(), buffer.getNumChannels() });

    for (int channel = 0; channel < channels; ++channel)
    {
        const Sample* in = buffer.getReadPointer (channel) + skipped;
        double* out = ring.getWritePointer (channel);
        int position = writePosition;
        for (int i = 0; i < count; ++i)
        {
            out[position] = static_cast<double> (in[i]);
            if (++position == length)
                position = 0;
        }
    }
    writePosition = (writePosition + count) % length;
}

juce::AudioBuffer<double>& RecentInput::inOrder() noexcept
{
    // With length 5 and writePosition 2, ring samples 2 to 4 are the oldest and go to 0 to 2;
    // samples 0 and 1 follow from index 3, the value of newest.
    const int newest = length - writePosition;
    for (int channel = 0; channel < ring.getNumChannels(); ++channel)
    {
        const double* in = ring.getReadPointer (channel);
        double* out = ordered.getWritePointer (channel);
        std::copy (in + writePosition, in + length, out);
        std::copy (in, in + writePosition, out + newest);
    }
    return ordered;
}

// The body of push() is visible only here, so other files can link just these two sample types.
template void RecentInput::push<float> (const juce::AudioBuffer<float>&, int, int) noexcept;
template void RecentInput::push<double> (const juce::AudioBuffer<double>&, int, int) noexcept;
