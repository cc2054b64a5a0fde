/*
 * Delays each channel by a fixed number of samples, keeping the newest `length` inputs per channel
 * in a plain array, oldest first. process and processChannel output the delayed signal, while push
 * only records; each leaves the history in the same form, so they can be mixed on a channel.
 * prepare does the allocating and must come before audio.
 */
#include "dsp/MultichannelDelay.h"

#include <algorithm>

void MultichannelDelay::prepare (int newLength, int numChannels)
{
    length = std::max (newLength, 0);
    history.setSize (std::max (numChannels, 0), length);
    ordered.setSize (std::max (numChannels, 0), length);
    scratch.assign (static_cast<size_t> (length), 0.0);
    reset();
}

// Zeros in the history make the next `length` output samples silent.
void MultichannelDelay::reset() noexcept
{
    for (int channel = 0; channel < history.getNumChannels(); ++channel)
        std::fill_n (history.getWritePointer (channel), length, 0.0);
}

template <typename Sample>
void MultichannelDelay::push (const juce::AudioBuffer<Sample>& buffer, int numChannels, int numSamples) noexcept
{
    if (length == 0 || numSamples <= 0)
        return;

    const int channels = std::min ({ numChannels, history.getNumChannels(), buffer.getNumChannels() });
    for (int channel = 0; channel < channels; ++channel)
    {
        const Sample* in = buffer.getReadPointer (channel);
        double* past = history.getWritePointer (channel);

        // The history becomes the last `length` samples of (history, block).
        if (numSamples >= length)
        {
            std::copy (in + numSamples - length, in + numSamples, past);
        }
        else
        {
            // A forward copy is right for this overlap because the data moves towards the front.
            // With length 4, history 1 2 3 4 and block 5 6, this leaves 3 4 in front and the next
            // line appends 5 6.
            std::copy (past + numSamples, past + length, past);
            std::copy (in, in + numSamples, past + length - numSamples);
        }
    }
}

template <typename Sample>
void MultichannelDelay::process (juce::AudioBuffer<Sample>& buffer, int numChannels, int numSamples) noexcept
{
    // Channels beyond the prepared count are left undelayed in the buffer.
    const int channels = std::min ({ numChannels, history.getNumChannels(), buffer.getNumChannels() });
    for (int channel = 0; channel < channels; ++channel)
        processChannel (channel, buffer.getReadPointer (channel), buffer.getWritePointer (channel), numSamples);
}

template <typename Sample>
void MultichannelDelay::processChannel (int channel, const Sample* input, Sample* output, int numSamples) noexcept
{
    if (numSamples <= 0 || channel < 0 || channel >= history.getNumChannels())
        return;
    if (length == 0)
    {
        if (input != output)
            std::copy (input, input + numSamples, output);
        return;
    }

    double* past = history.getWritePointer (channel);

    // Output = the first numSamples of (history, input); the new history is
    // the rest. The newest input is kept aside, as the output may overwrite it.
    if (numSamples >= length)
    {
        std::copy (input + numSamples - length, input + numSamples, scratch.begin());
        // When input and output are the same memory, the block moves `length` samples later, so it
        // is copied from its end to avoid overwriting unread input. With length 2, history 8 9 and
        // input 1 2 3, scratch keeps 2 3, the output becomes 8 9 1 and the history 2 3.
        std::copy_backward (input, input + numSamples - length, output + numSamples);
        std::copy (past, past + length, output);
        std::copy (scratch.begin(), scratch.end(), past);
    }
    else
    {
        std::copy (input, input + numSamples, scratch.begin());
        // The oldest samples must leave before the next line shifts the history over them. scratch
        // has room for the input, as numSamples is below length here.
        std::copy (past, past + numSamples, output);
        std::copy (past + numSamples, past + length, past);
        std::copy (scratch.begin(), scratch.begin() + numSamples, past + length - numSamples);
    }
}

// Returns a copy in a buffer that the next call overwrites; changing it does not touch the
// history.
juce::AudioBuffer<double>& MultichannelDelay::inOrder() noexcept
{
    for (int channel = 0; channel < history.getNumChannels(); ++channel)
        std::copy_n (history.getReadPointer (channel), length, ordered.getWritePointer (channel));
    return ordered;
}

// The template bodies live in this source file, so a further sample type used elsewhere needs its
// own line here to link.
template void MultichannelDelay::push<float> (const juce::AudioBuffer<float>&, int, int) noexcept;
template void MultichannelDelay::push<double> (const juce::AudioBuffer<double>&, int, int) noexcept;
template void MultichannelDelay::process<float> (juce::AudioBuffer<float>&, int, int) noexcept;
template void MultichannelDelay::process<double> (juce::AudioBuffer<double>&, int, int) noexcept;
template void MultichannelDelay::processChannel<double> (int, const double*, double*, int) noexcept;
