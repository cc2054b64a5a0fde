#include "WholeFileMeter.h"

#include "dsp/Decibels.h"
#include "processor/ChannelLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The largest finite magnitude of the samples times gain and how many of
// those lie above limit (non-finite products count nowhere). Four lanes of
// their own keep the maxima and counts independent of each other; neither
// the largest value nor the count depends on the order.
struct DrivenFigures
{
    double peak = 0.0;
    juce::int64 above = 0;
};

DrivenFigures drivenFigures (const float* samples, int numFrames, double gain, double limit)
{
    constexpr int lanes = 4;
    double peaks[lanes] = {};
    juce::int64 counts[lanes] = {};

    const auto add = [gain, limit, &peaks, &counts] (int lane, float sample) {
        const auto driven = std::abs ((double) sample * gain);
        const bool finite = driven <= std::numeric_limits<double>::max(); // false for inf and NaN
        peaks[lane] = finite && driven > peaks[lane] ? driven : peaks[lane];
        counts[lane] += finite && driven > limit ? 1 : 0;
    };

    int i = 0;
    for (; i + lanes <= numFrames; i += lanes)
        for (int lane = 0; lane < lanes; ++lane)
            add (lane, samples[i + lane]);
    for (; i < numFrames; ++i)
        add (0, samples[i]);

    DrivenFigures figures;
    for (int lane = 0; lane < lanes; ++lane)
    {
        figures.peak = std::max (figures.peak, peaks[lane]);
        figures.above += counts[lane];
    }
    return figures;
}

double largestMagnitude (const float* samples, int numFrames)
{
    return drivenFigures (samples, numFrames, 1.0, std::numeric_limits<double>::infinity()).peak;
}

std::optional<double> integratedOf (const MeteringEngine& engine)
{
    if (! engine.hasGatedBlock() || ! (engine.getIntegratedLoudness() > MeteringEngine::noLoudness))
        return std::nullopt;
    return (double) engine.getIntegratedLoudness();
}
} // namespace

std::optional<double> WholeFileFigures::loudnessDifference() const
{
    if (! inputIntegratedLufs.has_value() || ! outputIntegratedLufs.has_value())
        return std::nullopt;
    return *outputIntegratedLufs - *inputIntegratedLufs;
}

void WholeFileMeter::prepare (const Settings& newSettings)
{
    settings = newSettings;
    const auto numChannels = settings.layout.size();
    const auto info = ChannelLayout::analyseChannelLayout (settings.layout, numChannels);

    mainChannels = info.channelMap.mainChannels;
    lfeChannels = info.channelMap.lfeChannels;
    groupOfMainChannel.assign (mainChannels.size(), ChannelLayout::front);
    for (auto& size : groupSizes)
        size = 0;
    for (size_t i = 0; i < mainChannels.size(); ++i)
    {
        const auto group = i < info.loudnessGroups.size() ? info.loudnessGroups[i] : (int) ChannelLayout::front;
        groupOfMainChannel[i] = group;
        if (juce::isPositiveAndBelow (group, 3))
            ++groupSizes[group];
    }

    doubleBlock.setSize (numChannels, settings.maximumBlockSize);
    truePeakMeter.prepare (settings.sampleRate, numChannels);
    inputLoudness.prepare (settings.sampleRate, info.channelMap, info.loudnessGroups, info.loudnessWeights);
    outputLoudness.prepare (settings.sampleRate, info.channelMap, info.loudnessGroups, info.loudnessWeights);
}

void WholeFileMeter::copyToDouble (const juce::AudioBuffer<float>& block, int startFrame, int numFrames)
{
    for (int channel = 0; channel < doubleBlock.getNumChannels(); ++channel)
    {
        const auto* source = block.getReadPointer (channel, startFrame);
        auto* target = doubleBlock.getWritePointer (channel);
        for (int i = 0; i < numFrames; ++i)
            target[i] = (double) source[i];
    }
}

void WholeFileMeter::addInput (const juce::AudioBuffer<float>& block, int numFrames)
{
    if (numFrames <= 0)
        return;

    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        inputPeak = std::max (inputPeak, largestMagnitude (block.getReadPointer (channel), numFrames));

    if (settings.clipping)
    {
        // Compared as the clipper compares: the sample times the drive gain.
        for (size_t index = 0; index < mainChannels.size(); ++index)
        {
            const auto figures = drivenFigures (block.getReadPointer (mainChannels[index]), numFrames,
                                                settings.driveGain, settings.ceiling);
            drivenPeak = std::max (drivenPeak, figures.peak);
            const auto clipped = figures.above;
            clippedTotal += clipped;
            const auto group = groupOfMainChannel[index];
            if (juce::isPositiveAndBelow (group, 3))
                clippedInGroup[group] += clipped;
        }
    }
    mainSamples += (juce::int64) mainChannels.size() * numFrames;
    framesSeen += numFrames;

    copyToDouble (block, 0, numFrames);
    inputLoudness.processOutputBlock (doubleBlock, numFrames); // the engine's full loudness measurement, on the input
}

void WholeFileMeter::addOutput (const juce::AudioBuffer<float>& block, int startFrame, int numFrames)
{
    if (numFrames <= 0)
        return;

    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        outputPeak = std::max (outputPeak, largestMagnitude (block.getReadPointer (channel, startFrame), numFrames));
    for (const auto channel : lfeChannels)
        lfePeak = std::max (lfePeak, largestMagnitude (block.getReadPointer (channel, startFrame), numFrames));

    copyToDouble (block, startFrame, numFrames);
    truePeakMax = std::max (truePeakMax, truePeakMeter.process (doubleBlock, numFrames));
    outputLoudness.processOutputBlock (doubleBlock, numFrames);
}

WholeFileFigures WholeFileMeter::getFigures() const
{
    WholeFileFigures figures;
    figures.inputSamplePeakDb = Decibels::toDb (inputPeak);
    figures.outputSamplePeakDb = Decibels::toDb (outputPeak);
    figures.outputTruePeakMaxDb = Decibels::toDb (truePeakMax);

    const auto percentOf = [] (juce::int64 part, juce::int64 whole) {
        return whole > 0 ? 100.0 * (double) part / (double) whole : 0.0;
    };
    figures.clippedSamplesPercent = percentOf (clippedTotal, mainSamples);
    figures.deepestClipDepthDb = drivenPeak > settings.ceiling ? Decibels::toDb (drivenPeak / settings.ceiling) : 0.0;
    figures.clipShareFront = percentOf (clippedInGroup[0], groupSizes[0] * framesSeen);
    figures.clipShareSurround = percentOf (clippedInGroup[1], groupSizes[1] * framesSeen);
    figures.clipShareHeight = percentOf (clippedInGroup[2], groupSizes[2] * framesSeen);

    figures.hasLfe = ! lfeChannels.empty();
    figures.outputLfePeakDb = Decibels::toDb (lfePeak);

    figures.inputIntegratedLufs = integratedOf (inputLoudness);
    figures.outputIntegratedLufs = integratedOf (outputLoudness);
    figures.inputLoudnessRange = inputLoudness.getLoudnessRange();
    figures.outputLoudnessRange = outputLoudness.getLoudnessRange();
    return figures;
}
