/*
 * Runs the meters over each processed block and gathers their results into one published snapshot.
 * prepare comes first, as output metering does nothing before it. A snapshot step takes the true
 * peak, feeds it to the readouts, meters LFE and loudness, and publishes last, so the record
 * describes the block just measured. The difference of the two 3-second values is what MATCH
 * captures.
 */
#include "dsp/MeteringEngine.h"

#include "dsp/Decibels.h"

#include <algorithm>
#include <cmath>
#include <limits>

MeteringEngine::MeteringEngine() = default;

void MeteringEngine::prepare (double newSampleRate, const ChannelMap& map, const std::vector<int>& groups,
                              const std::vector<double>& weights)
{
    sampleRate = newSampleRate;
    lfeChannels = map.lfeChannels;

    // One loudness filter per main channel that the map lists.
    const auto measured = std::min (map.mainChannels.size(), static_cast<size_t> (std::max (map.mainChannelCount, 0)));
    const std::vector<int> mainChannels (map.mainChannels.begin(),
                                         map.mainChannels.begin() + static_cast<std::ptrdiff_t> (measured));
    inputLoudness.prepare (sampleRate, mainChannels, weights, LoudnessMeter::Readings::shortTermOnly);
    outputLoudness.prepare (sampleRate, mainChannels, weights, LoudnessMeter::Readings::gated);

    truePeakMeter.prepare (sampleRate, map.totalChannels);
    readouts.prepare (sampleRate, groups);
    prepared = true;

    // This also cancels MATCH, so its gains do not outlive a new rate or layout.
    reset (true);
}

void MeteringEngine::reset (bool clearMatchFields)
{
    readouts.reset();
    inputLoudness.reset();
    outputLoudness.reset();
    lfePeak = 0.0;

    if (clearMatchFields)
        match.cancel();
}

void MeteringEngine::processInputBlock (const juce::AudioBuffer<double>& buffer, int numSamples) noexcept
{
    inputLoudness.process (buffer, numSamples);
}

void MeteringEngine::processOutputBlock (const juce::AudioBuffer<double>& buffer, int numSamples) noexcept
{
    if (numSamples < 1 || ! prepared)
        return;

    updateLfePeak (buffer, numSamples);
    outputLoudness.process (buffer, numSamples);
}

void MeteringEngine::processOutputBlocks (MeteringEngine& a, const juce::AudioBuffer<double>& bufferA, MeteringEngine& b,
                                          const juce::AudioBuffer<double>& bufferB, int numSamples) noexcept
{
    // One engine passed twice must take its blocks one after the other, as both use the same
    // filters and ring. In the other cases each call makes its own check, so a prepared engine is
    // still metered when its partner is not.
    if (&a == &b || numSamples < 1 || ! a.prepared || ! b.prepared)
    {
        a.processOutputBlock (bufferA, numSamples);
        b.processOutputBlock (bufferB, numSamples);
        return;
    }

    a.updateLfePeak (bufferA, numSamples);
    b.updateLfePeak (bufferB, numSamples);
    LoudnessMeter::processPair (a.outputLoudness, bufferA, b.outputLoudness, bufferB, numSamples);
}

// Raises the held peak, which falls back to zero only in reset. numSamples must not exceed the
// buffer's length, as only the channel index is checked here.
void MeteringEngine::updateLfePeak (const juce::AudioBuffer<double>& buffer, int numSamples) noexcept
{
    if (buffer.hasBeenCleared())
        return;

    for (const auto channel : lfeChannels)
    {
        if (channel < 0 || channel >= buffer.getNumChannels())
            continue;
        const auto* samples = buffer.getReadPointer (channel);
        for (int i = 0; i < numSamples; ++i)
        {
            // Non-finite samples count as silence (the comparison skips NaN).
            const auto magnitude = std::abs (samples[i]);
            // NaN fails the first comparison and infinity the second, so neither can stick in the
            // held peak.
            if (magnitude > lfePeak && magnitude <= std::numeric_limits<double>::max())
                lfePeak = magnitude;
        }
    }
}

MeterSnapshot MeteringEngine::updateMeterSnapshot (const juce::AudioBuffer<double>& buffer, int numSamples,
                                                   const ClipStatistics& s) noexcept
{
    const auto truePeak = truePeakMeter.process (buffer, numSamples);
    readouts.update (s, truePeak);
    processOutputBlock (buffer, numSamples);
    return publishSnapshot();
}

MeterSnapshot MeteringEngine::updateMeterSnapshot (const juce::AudioBuffer<double>& input,
                                                   const juce::AudioBuffer<double>& output, int numSamples,
                                                   const ClipStatistics& s) noexcept
{
    const auto truePeak = truePeakMeter.process (output, numSamples);
    readouts.update (s, truePeak);
    // The input has no prepared check of its own, so it is still passed to its meter here while
    // the output call returns at once.
    if (numSamples < 1 || ! prepared)
    {
        processInputBlock (input, numSamples);
        processOutputBlock (output, numSamples);
    }
    else
    {
        updateLfePeak (output, numSamples);
        LoudnessMeter::processPair (inputLoudness, input, outputLoudness, output, numSamples);
    }
    return publishSnapshot();
}

MeterSnapshot MeteringEngine::publishSnapshot() noexcept
{
    MeterSnapshot next;
    // The readouts fill their part of the record first; the loudness and LFE fields are then set
    // here, so these values stand.
    readouts.writeTo (next);
    next.integratedLufs = getIntegratedLoudness();
    next.loudnessRange = getLoudnessRange();
    next.lfePeakDb = static_cast<float> (Decibels::toDb (lfePeak));
    next.loudnessValid = hasGatedBlock();

    snapshot.publish (next);
    return next;
}

// A NaN from here makes capture fail, so switching MATCH on before both meters have a reading ends
// as cancelled.
float MeteringEngine::getLoudnessDifference() const noexcept
{
    return LoudnessMeter::difference (getInputShortTermLufs(), getOutputShortTermLufs());
}
