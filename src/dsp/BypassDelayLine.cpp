/*
 * Keeps a per-channel history of the latest input so that bypassed audio comes out late by a fixed
 * number of samples. Both record and process leave the newest input in that history, so blocks of
 * either kind can alternate freely. Each has one branch for blocks at least as long as the delay
 * and one for shorter blocks.
 */
#include "dsp/BypassDelayLine.h"

#include <algorithm>

void BypassDelayLine::prepare (int delaySamples, int numChannels)
{
    delay = std::max (delaySamples, 0);
    channels = std::max (numChannels, 0);
    history.assign (static_cast<size_t> (delay) * static_cast<size_t> (channels), 0.0);
    // One delay's length covers both branches of process, which never set aside more than that.
    scratch.assign (static_cast<size_t> (delay), 0.0);
}

void BypassDelayLine::reset() noexcept
{
    // The scratch needs no clearing, as process fills what it reads.
    std::fill (history.begin(), history.end(), 0.0);
}

template <typename Sample>
void BypassDelayLine::record (const juce::AudioBuffer<Sample>& buffer, int numChannels, int numSamples) noexcept
{
    const int count = std::min ({ numChannels, channels, buffer.getNumChannels() });
    if (delay == 0 || numSamples <= 0)
        return;

    for (int channel = 0; channel < count; ++channel)
    {
        const Sample* in = buffer.getReadPointer (channel);
        double* past = historyOf (channel);

        // The history becomes the last `delay` samples of (history, block).
        if (numSamples >= delay)
        {
            std::copy (in + numSamples - delay, in + numSamples, past);
        }
        else
        {
            // Copying forwards is sound here because the data moves towards the front.
            std::copy (past + numSamples, past + delay, past);
            std::copy (in, in + numSamples, past + delay - numSamples);
        }
    }
}

template <typename Sample>
void BypassDelayLine::process (juce::AudioBuffer<Sample>& buffer, int numChannels, int numSamples) noexcept
{
    const int count = std::min ({ numChannels, channels, buffer.getNumChannels() });
    if (delay == 0 || numSamples <= 0)
        return;

    for (int channel = 0; channel < count; ++channel)
    {
        Sample* samples = buffer.getWritePointer (channel);
        double* past = historyOf (channel);

        // Output = the first numSamples of (history, block); the new history
        // is the rest. The newest input is kept aside while it is overwritten.
        if (numSamples >= delay)
        {
            std::copy (samples + numSamples - delay, samples + numSamples, scratch.begin());
            // Source and target may overlap with the data moving later, so the copy runs from the
            // end. With a delay of 3, history h0 h1 h2 and block s0 to s4, the output is h0 h1 h2
            // s0 s1 and the history becomes s2 s3 s4.
            std::copy_backward (samples, samples + numSamples - delay, samples + numSamples);
            std::copy (past, past + delay, samples);
            std::copy (scratch.begin(), scratch.end(), past);
        }
        else
        {
            std::copy (samples, samples + numSamples, scratch.begin());
            std::copy (past, past + numSamples, samples);
            // The oldest numSamples have just been output; the rest move up to leave room for the
            // block at the end.
            std::copy (past + numSamples, past + delay, past);
            std::copy (scratch.begin(), scratch.begin() + numSamples, past + delay - numSamples);
        }
    }
}

// The template bodies live in this source file, so other files can link only to the sample types
// instantiated here.
template void BypassDelayLine::record<float> (const juce::AudioBuffer<float>&, int, int) noexcept;
template void BypassDelayLine::record<double> (const juce::AudioBuffer<double>&, int, int) noexcept;
template void BypassDelayLine::process<float> (juce::AudioBuffer<float>&, int, int) noexcept;
template void BypassDelayLine::process<double> (juce::AudioBuffer<double>&, int, int) noexcept;
