#include "WholeFileMeter.h"

#include "dsp/Decibels.h"
#include "processor/ChannelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
 #include <emmintrin.h>
 #define K48_WHOLE_FILE_METER_SSE2 1
#endif

namespace
{
// A float's magnitude as the bits of a non-negative int: for such floats the
// order of the bits is the order of the values, and every non-finite
// magnitude lies at or above the bits of infinity.
constexpr std::int32_t infinityBits = 0x7f800000;

std::int32_t magnitudeBits (float sample) noexcept
{
    std::int32_t bits;
    std::memcpy (&bits, &sample, sizeof (bits));
    return bits & 0x7fffffff;
}

float floatOfBits (std::int32_t bits) noexcept
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

// The largest finite magnitude of the samples and how many finite ones lie at
// or above the magnitude whose bits are `thresholdBits` (infinity's bits:
// none), while the samples are copied into `widened` as doubles. Non-finite
// samples count nowhere.
struct ScanFigures
{
    float peak = 0.0f;
    juce::int64 atOrAbove = 0;
};

ScanFigures scanAndWiden (const float* samples, int numFrames, std::int32_t thresholdBits, double* widened) noexcept
{
    std::int32_t peak = 0;
    juce::int64 count = 0;
    int i = 0;
#if K48_WHOLE_FILE_METER_SSE2
    // Four samples at a time in integer lanes (the compiler does not
    // vectorise this loop by itself).
    const auto magnitudeMask = _mm_set1_epi32 (0x7fffffff);
    const auto infinity = _mm_set1_epi32 (infinityBits);
    const auto belowThreshold = _mm_set1_epi32 (thresholdBits - 1);
    auto peaks = _mm_setzero_si128(), counts = _mm_setzero_si128();
    for (; i + 4 <= numFrames; i += 4)
    {
        const auto floats = _mm_loadu_ps (samples + i);
        _mm_storeu_pd (widened + i, _mm_cvtps_pd (floats));
        _mm_storeu_pd (widened + i + 2, _mm_cvtps_pd (_mm_movehl_ps (floats, floats)));

        const auto bits = _mm_and_si128 (_mm_castps_si128 (floats), magnitudeMask);
        const auto isFinite = _mm_cmplt_epi32 (bits, infinity);
        const auto finite = _mm_or_si128 (_mm_and_si128 (isFinite, bits), _mm_andnot_si128 (isFinite, _mm_set1_epi32 (-1)));
        const auto greater = _mm_cmpgt_epi32 (finite, peaks);
        peaks = _mm_or_si128 (_mm_and_si128 (greater, finite), _mm_andnot_si128 (greater, peaks));
        counts = _mm_sub_epi32 (counts, _mm_cmpgt_epi32 (finite, belowThreshold));
    }
    alignas (16) std::int32_t lanePeaks[4], laneCounts[4];
    _mm_store_si128 (reinterpret_cast<__m128i*> (lanePeaks), peaks);
    _mm_store_si128 (reinterpret_cast<__m128i*> (laneCounts), counts);
    for (int lane = 0; lane < 4; ++lane)
    {
        peak = std::max (peak, lanePeaks[lane]);
        count += laneCounts[lane];
    }
#endif
    for (; i < numFrames; ++i)
    {
        widened[i] = (double) samples[i];
        const auto bits = magnitudeBits (samples[i]);
        const auto finite = bits < infinityBits ? bits : -1;
        peak = std::max (peak, finite);
        count += finite >= thresholdBits ? 1 : 0;
    }
    return { floatOfBits (peak), count };
}

// The bits of the smallest float magnitude whose product with the gain, in
// double as the clipper takes it, lies above limit (infinity's bits when no
// finite one does). The product grows with the magnitude, so the samples at or
// above it are the ones Drive takes above the limit, and the largest product
// is the largest magnitude times the gain.
std::int32_t clipThresholdBits (double gain, double limit) noexcept
{
    const auto above = [magnitudeOfGain = std::abs (gain), limit] (std::int32_t bits) {
        return (double) floatOfBits (bits) * magnitudeOfGain > limit;
    };
    std::int32_t low = 0, high = infinityBits;
    while (low < high)
    {
        const auto middle = low + (high - low) / 2;
        if (above (middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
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

    mainIndexOfChannel.assign ((size_t) std::max (numChannels, 0), -1);
    for (size_t index = 0; index < mainChannels.size(); ++index)
        if (juce::isPositiveAndBelow (mainChannels[index], numChannels))
            mainIndexOfChannel[(size_t) mainChannels[index]] = (int) index;
    isLfeChannel.assign ((size_t) std::max (numChannels, 0), false);
    for (const auto channel : lfeChannels)
        if (juce::isPositiveAndBelow (channel, numChannels))
            isLfeChannel[(size_t) channel] = true;
    clipThreshold = settings.clipping ? clipThresholdBits (settings.driveGain, settings.ceiling) : infinityBits;

    doubleBlock.setSize (numChannels, settings.maximumBlockSize);
    inputBlock.setSize (numChannels, settings.maximumBlockSize);
    pendingInputFrames = 0;
    truePeakMeter.prepare (settings.sampleRate, numChannels);
    inputLoudness.prepare (settings.sampleRate, info.channelMap, info.loudnessGroups, info.loudnessWeights);
    outputLoudness.prepare (settings.sampleRate, info.channelMap, info.loudnessGroups, info.loudnessWeights);
}

void WholeFileMeter::measurePendingInput()
{
    if (pendingInputFrames > 0)
        inputLoudness.processOutputBlock (inputBlock, pendingInputFrames); // the engine's full loudness measurement
    pendingInputFrames = 0;
}

void WholeFileMeter::addInput (const juce::AudioBuffer<float>& block, int numFrames)
{
    if (numFrames <= 0)
        return;
    measurePendingInput(); // an input block whose output never came

    // One scan of each channel, which also keeps it in double for the
    // loudness: its peak, and on a clipped channel the samples that Drive
    // takes above the ceiling, compared as the clipper compares (the sample
    // times the drive gain).
    jassert (block.getNumChannels() == inputBlock.getNumChannels());
    for (int channel = 0; channel < std::min (block.getNumChannels(), inputBlock.getNumChannels()); ++channel)
    {
        const auto index = juce::isPositiveAndBelow (channel, (int) mainIndexOfChannel.size())
            ? mainIndexOfChannel[(size_t) channel]
            : -1;
        const auto figures = scanAndWiden (block.getReadPointer (channel), numFrames, index >= 0 ? clipThreshold : infinityBits,
                                           inputBlock.getWritePointer (channel));
        inputPeak = std::max (inputPeak, (double) figures.peak);
        if (index < 0 || ! settings.clipping)
            continue;

        drivenPeak = std::max (drivenPeak, (double) figures.peak * std::abs (settings.driveGain));
        clippedTotal += figures.atOrAbove;
        const auto group = groupOfMainChannel[(size_t) index];
        if (juce::isPositiveAndBelow (group, 3))
            clippedInGroup[group] += figures.atOrAbove;
    }
    mainSamples += (juce::int64) mainChannels.size() * numFrames;
    framesSeen += numFrames;

    pendingInputFrames = numFrames;
}

void WholeFileMeter::addOutput (const juce::AudioBuffer<float>& block, int startFrame, int numFrames)
{
    if (numFrames <= 0)
    {
        measurePendingInput();
        return;
    }

    jassert (block.getNumChannels() == doubleBlock.getNumChannels());
    for (int channel = 0; channel < std::min (block.getNumChannels(), doubleBlock.getNumChannels()); ++channel)
    {
        const auto peak = (double) scanAndWiden (block.getReadPointer (channel, startFrame), numFrames, infinityBits,
                                                 doubleBlock.getWritePointer (channel))
                              .peak;
        outputPeak = std::max (outputPeak, peak);
        if (juce::isPositiveAndBelow (channel, (int) isLfeChannel.size()) && isLfeChannel[(size_t) channel])
            lfePeak = std::max (lfePeak, peak);
    }

    truePeakMax = std::max (truePeakMax, truePeakMeter.process (doubleBlock, numFrames));

    // Blocks of the same length (all but the first and last of a render with
    // latency compensation) take the two loudness measurements side by side.
    if (pendingInputFrames == numFrames)
    {
        MeteringEngine::processOutputBlocks (inputLoudness, inputBlock, outputLoudness, doubleBlock, numFrames);
        pendingInputFrames = 0;
        return;
    }
    measurePendingInput();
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
