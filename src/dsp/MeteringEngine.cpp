#include "dsp/MeteringEngine.h"

#include "dsp/Decibels.h"
#include "dsp/simd/KernelChoice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double absoluteGateLufs = -70.0;
constexpr double relativeGateLu = -10.0;
constexpr double rangeGateLu = -20.0;
constexpr double binWidthLu = 0.1;
constexpr int gatingBlocks = 4; // 400 ms
constexpr float matchLimitDb = 18.0f;

float toDbFloat (double linear) noexcept { return static_cast<float> (Decibels::toDb (linear)); }

double finiteOrZero (double x) noexcept { return std::isfinite (x) ? x : 0.0; }
} // namespace

MeteringEngine::MeteringEngine() = default;

//==============================================================================
double MeteringEngine::loudnessFromMeanSquare (double meanSquare) noexcept
{
    return 10.0 * std::log10 (std::max (1.0e-12, meanSquare)) - 0.691;
}

int MeteringEngine::loudnessBinIndex (double loudness) noexcept
{
    const auto position = std::floor ((loudness - absoluteGateLufs) / binWidthLu);
    if (! (position > 0.0)) // negative, or not a number
        return 0;
    if (position > histogramBins - 1)
        return histogramBins - 1;
    return static_cast<int> (position);
}

double MeteringEngine::loudnessBinCentre (int bin) noexcept
{
    return (static_cast<double> (bin) + 0.5) * binWidthLu + absoluteGateLufs;
}

//==============================================================================
void MeteringEngine::prepare (double newSampleRate, const ChannelMap& map, const std::vector<int>& groups,
                              const std::vector<double>& weights)
{
    sampleRate = newSampleRate;
    totalChannels = map.totalChannels;
    mainChannelCount = map.mainChannelCount;
    mainChannels = map.mainChannels;
    lfeChannels = map.lfeChannels;
    loudnessGroups = groups;
    loudnessWeights = weights;

    // The layout analysis pads both to the main channel count; a shorter list
    // counts its missing channels in no group, at weight 1.
    const auto mainCount = std::max (mainChannels.size(), static_cast<size_t> (std::max (mainChannelCount, 0)));
    if (loudnessGroups.size() < mainCount)
        loudnessGroups.resize (mainCount, -1);
    if (loudnessWeights.size() < mainCount)
        loudnessWeights.resize (mainCount, 1.0);

    smoothingStep = -1;
    peakHoldSamples = static_cast<int> (std::lround (sampleRate * 0.35));
    peakDecay = std::exp (-1.0 / (sampleRate * 0.3));
    signalAttack = std::exp (-1.0 / (sampleRate * 0.06));
    clipAttack = std::exp (-1.0 / (sampleRate * 0.01));
    releaseHoldSamples = static_cast<int> (std::lround (sampleRate * 0.1));
    release = std::exp (-1.0 / (sampleRate * 0.45));

    const auto makeFilters = [this] {
        std::vector<KWeightingFilter> filters (static_cast<size_t> (std::max (mainChannelCount, 0)));
        for (auto& filter : filters)
            filter.prepare (sampleRate);
        return filters;
    };

    outputFilters = makeFilters();
    blockLength = std::max (1, static_cast<int> (std::lround (sampleRate * 0.1)));
    outputRing.assign (ringSize, 0.0);
    gatingEnergy.assign (histogramBins, 0.0);
    gatingCount.assign (histogramBins, 0);
    shortTermHistogram.assign (histogramBins, 0);

    inputFilters = makeFilters();
    inputRing.assign (ringSize, 0.0);

    wideLoudness = KernelChoice::active() == KernelChoice::Level::avx2;
    if (wideLoudness)
        loudnessKernels = avx2LoudnessKernels();
    const auto lanes = mainChannels.size();
    laneFilters.assign (lanes, 0);
    laneInputs.assign (lanes, nullptr);
    laneShelves.assign (lanes, nullptr);
    laneHighPasses.assign (lanes, nullptr);
    laneSums.assign (lanes, 0.0);

    truePeakMeter.prepare (sampleRate, totalChannels);

    reset (true);
}

void MeteringEngine::resetReadoutStates() noexcept
{
    inputPeakHold = {};
    outputPeakHold = {};
    clipDepthHold = {};
    truePeakMax = 0.0;
    clipRatio = 0.0;
    signalLevel = {};
    clipActivity = {};
    clipShareFront = clipShareSurround = clipShareHeight = 0.0;
}

void MeteringEngine::reset (bool clearMatchFields)
{
    resetReadoutStates();

    outputBlockSamples = 0;
    outputBlockSum = 0.0;
    outputRingIndex = 0;
    outputBlocksSeen = 0;
    std::fill (outputRing.begin(), outputRing.end(), 0.0);
    std::fill (gatingEnergy.begin(), gatingEnergy.end(), 0.0);
    std::fill (gatingCount.begin(), gatingCount.end(), int64_t { 0 });
    gatingEnergyTotal = 0.0;
    gatingCountTotal = 0;
    std::fill (shortTermHistogram.begin(), shortTermHistogram.end(), int64_t { 0 });
    shortTermEnergyTotal = 0.0;
    shortTermCountTotal = 0;
    integratedReading = noLoudness;
    rangeReading = 0.0f;

    lfePeak = 0.0;

    inputBlockSamples = 0;
    inputBlockSum = 0.0;
    inputRingIndex = 0;
    inputBlocksSeen = 0;
    std::fill (inputRing.begin(), inputRing.end(), 0.0);

    outputShortTermLufs.store (noLoudness, std::memory_order_relaxed);
    inputShortTermLufs.store (noLoudness, std::memory_order_relaxed);

    if (clearMatchFields)
    {
        clearMatch();
        matchCancelled.store (true);
    }
}

//==============================================================================
template <typename FinishBlock>
void MeteringEngine::feedLoudness (std::vector<KWeightingFilter>& filters, double& blockSum, int& blockSamples,
                                   const juce::AudioBuffer<double>& buffer, int numSamples,
                                   FinishBlock&& finishBlock) noexcept
{
    const auto channels = std::min (mainChannels.size(), filters.size());
    const auto bufferChannels = buffer.getNumChannels();

    // Channel by channel up to each 100 ms block boundary: the same sums as a
    // sample-by-sample walk, with each filter's state kept in registers (the
    // wide kernel runs the channels side by side, four to a register).
    for (int start = 0; start < numSamples;)
    {
        const auto length = std::min (numSamples - start, blockLength - blockSamples);

        if (wideLoudness)
        {
            int lanes = 0;
            for (size_t k = 0; k < channels; ++k)
            {
                const auto channel = mainChannels[k];
                if (channel < 0 || channel >= bufferChannels)
                    continue;
                laneFilters[static_cast<size_t> (lanes)] = k;
                laneInputs[static_cast<size_t> (lanes)] = buffer.getReadPointer (channel, start);
                laneShelves[static_cast<size_t> (lanes)] = &filters[k].getShelfForProcessing();
                laneHighPasses[static_cast<size_t> (lanes)] = &filters[k].getHighPassForProcessing();
                ++lanes;
            }
            loudnessKernels.weightedSquares (laneInputs.data(), lanes, length, laneShelves.data(), laneHighPasses.data(),
                                             laneSums.data());
            for (size_t lane = 0; lane < static_cast<size_t> (lanes); ++lane)
            {
                const auto k = laneFilters[lane];
                if (! std::isfinite (laneSums[lane]))
                    filters[k].reset();
                else
                    blockSum += loudnessWeights[k] * laneSums[lane];
            }
        }
        else
        {
            for (size_t k = 0; k < channels; ++k)
            {
                const auto channel = mainChannels[k];
                if (channel < 0 || channel >= bufferChannels)
                    continue;

                auto& filter = filters[k];
                const auto* samples = buffer.getReadPointer (channel, start);
                double sum = 0.0;
                for (int i = 0; i < length; ++i)
                {
                    const auto y = filter.processSample (samples[i]);
                    sum += y * y;
                }

                // A non-finite sample would stay in the filter's feedback for
                // good: the filter starts afresh and the stretch counts as silence.
                if (! std::isfinite (sum))
                {
                    filter.reset();
                    continue;
                }
                blockSum += loudnessWeights[k] * sum;
            }
        }

        blockSamples += length;
        start += length;
        if (blockSamples >= blockLength)
            finishBlock();
    }
}

void MeteringEngine::processInputBlock (const juce::AudioBuffer<double>& buffer, int numSamples) noexcept
{
    if (numSamples < 1 || inputRing.empty())
        return;

    feedLoudness (inputFilters, inputBlockSum, inputBlockSamples, buffer, numSamples,
                  [this] { finishInputBlock(); });
}

void MeteringEngine::processOutputBlock (const juce::AudioBuffer<double>& buffer, int numSamples) noexcept
{
    if (numSamples < 1 || outputRing.empty())
        return;

    if (! buffer.hasBeenCleared())
    {
        for (const auto channel : lfeChannels)
        {
            if (channel < 0 || channel >= buffer.getNumChannels())
                continue;
            const auto* samples = buffer.getReadPointer (channel);
            for (int i = 0; i < numSamples; ++i)
            {
                // Non-finite samples count as silence (the comparison skips NaN).
                const auto magnitude = std::abs (samples[i]);
                if (magnitude > lfePeak && magnitude <= std::numeric_limits<double>::max())
                    lfePeak = magnitude;
            }
        }
    }

    feedLoudness (outputFilters, outputBlockSum, outputBlockSamples, buffer, numSamples,
                  [this] { finishOutputBlock(); });
}

void MeteringEngine::storeBlock (double& blockSum, int& blockSamples, std::vector<double>& ring, int& ringIndex,
                                 int& blocksSeen) const noexcept
{
    ring[static_cast<size_t> (ringIndex)] = blockSum / blockLength;
    blockSum = 0.0;
    blockSamples = 0;
    ++blocksSeen;
    ringIndex = (ringIndex + 1) % ringSize;
}

double MeteringEngine::meanOfNewest (const std::vector<double>& ring, int ringIndex, int count) noexcept
{
    double sum = 0.0;
    for (int i = 1; i <= count; ++i)
        sum += ring[static_cast<size_t> ((ringIndex - i + ringSize) % ringSize)];
    return sum / std::max (count, 1);
}

float MeteringEngine::shortTermLoudness (const std::vector<double>& ring, int ringIndex, int blocksSeen) noexcept
{
    const auto loudness = loudnessFromMeanSquare (meanOfNewest (ring, ringIndex, std::min (blocksSeen, ringSize)));
    return loudness > absoluteGateLufs ? static_cast<float> (loudness) : noLoudness;
}

void MeteringEngine::finishOutputBlock() noexcept
{
    storeBlock (outputBlockSum, outputBlockSamples, outputRing, outputRingIndex, outputBlocksSeen);

    if (outputBlocksSeen >= gatingBlocks)
    {
        const auto meanSquare = meanOfNewest (outputRing, outputRingIndex, gatingBlocks);
        const auto loudness = loudnessFromMeanSquare (meanSquare);
        if (loudness > absoluteGateLufs)
        {
            const auto bin = static_cast<size_t> (loudnessBinIndex (loudness));
            gatingEnergy[bin] += meanSquare;
            gatingCount[bin] += 1;
            gatingEnergyTotal += meanSquare;
            gatingCountTotal += 1;
        }
    }

    if (outputBlocksSeen >= ringSize)
    {
        const auto meanSquare = meanOfNewest (outputRing, outputRingIndex, ringSize);
        const auto loudness = loudnessFromMeanSquare (meanSquare);
        if (loudness > absoluteGateLufs)
        {
            shortTermHistogram[static_cast<size_t> (loudnessBinIndex (loudness))] += 1;
            shortTermEnergyTotal += meanSquare;
            shortTermCountTotal += 1;
        }
    }

    outputShortTermLufs.store (shortTermLoudness (outputRing, outputRingIndex, outputBlocksSeen),
                               std::memory_order_relaxed);

    // The histograms change only here, so the readings are computed here
    // rather than on every host block.
    integratedReading = computeIntegratedLoudness();
    rangeReading = computeLoudnessRange();
}

void MeteringEngine::finishInputBlock() noexcept
{
    storeBlock (inputBlockSum, inputBlockSamples, inputRing, inputRingIndex, inputBlocksSeen);
    inputShortTermLufs.store (shortTermLoudness (inputRing, inputRingIndex, inputBlocksSeen),
                              std::memory_order_relaxed);
}

float MeteringEngine::computeIntegratedLoudness() const noexcept
{
    if (gatingCountTotal == 0)
        return noLoudness;

    const auto absoluteGated = loudnessFromMeanSquare (gatingEnergyTotal / static_cast<double> (gatingCountTotal));
    const auto firstBin = static_cast<size_t> (loudnessBinIndex (absoluteGated + relativeGateLu));

    double energy = 0.0;
    int64_t count = 0;
    for (auto bin = firstBin; bin < gatingEnergy.size(); ++bin)
    {
        energy += gatingEnergy[bin];
        count += gatingCount[bin];
    }

    if (count < 1)
        return noLoudness;
    return static_cast<float> (loudnessFromMeanSquare (energy / static_cast<double> (count)));
}

float MeteringEngine::computeLoudnessRange() const noexcept
{
    if (shortTermCountTotal < 1)
        return 0.0f;

    const auto gate = loudnessFromMeanSquare (shortTermEnergyTotal / static_cast<double> (shortTermCountTotal))
        + rangeGateLu;
    const auto firstBin = loudnessBinIndex (gate);

    int64_t total = 0;
    for (auto bin = firstBin; bin < histogramBins; ++bin)
        total += shortTermHistogram[static_cast<size_t> (bin)];
    if (total < 1)
        return 0.0f;

    const auto lowTarget = static_cast<int64_t> (std::ceil (0.10 * static_cast<double> (total)));
    const auto highTarget = static_cast<int64_t> (std::ceil (0.95 * static_cast<double> (total)));

    const auto percentile = [&] (int64_t target) {
        int64_t running = 0;
        for (auto bin = firstBin; bin < histogramBins; ++bin)
        {
            running += shortTermHistogram[static_cast<size_t> (bin)];
            if (running >= target)
                return loudnessBinCentre (bin);
        }
        return loudnessBinCentre (histogramBins - 1);
    };

    return static_cast<float> (std::max (0.0, percentile (highTarget) - percentile (lowTarget)));
}

//==============================================================================
void MeteringEngine::updateReadoutStatistics (const ClipStatistics& s, double outputTruePeak) noexcept
{
    if (s.blockLength < 1)
        return;

    const auto step = static_cast<int> (s.blockLength / 8);
    const auto inputPeak = finiteOrZero (s.inputPeak);
    const auto truePeak = finiteOrZero (outputTruePeak);

    applyPeakHold (inputPeakHold, inputPeak, step, peakHoldSamples, peakDecay);
    applyPeakHold (outputPeakHold, truePeak, step, peakHoldSamples, peakDecay);
    truePeakMax = std::max (truePeak, truePeakMax);

    const auto depth = (s.ceiling > 0.0 && inputPeak > s.ceiling) ? Decibels::toDb (inputPeak / s.ceiling) : 0.0;
    applyPeakHold (clipDepthHold, depth, step, peakHoldSamples, peakDecay);
    applyAttackHoldRelease (signalLevel, inputPeak, step, signalAttack, releaseHoldSamples, release);
    applyAttackHoldRelease (clipActivity, depth, step, clipAttack, releaseHoldSamples, release);

    const auto ratio = s.totalSamples > 0
        ? static_cast<double> (s.clippedSamples) / static_cast<double> (s.totalSamples)
        : 0.0;
    // The host's block length rarely changes, so neither does the smoothing.
    if (step != smoothingStep)
    {
        smoothingStep = step;
        smoothing = 1.0 - std::exp (-static_cast<double> (step) / (0.5 * sampleRate));
    }
    clipRatio += (ratio - clipRatio) * smoothing;

    double sums[3] = {};
    int counts[3] = {};
    const auto positions = std::min (loudnessGroups.size(), s.clippedPerChannel.size());
    for (size_t i = 0; i < positions; ++i)
    {
        const auto group = loudnessGroups[i];
        if (group < 0 || group > 2)
            continue;
        sums[group] += static_cast<double> (s.clippedPerChannel[i]) / static_cast<double> (s.blockLength);
        counts[group] += 1;
    }

    const auto groupMean = [&] (int group) { return counts[group] > 0 ? sums[group] / counts[group] : 0.0; };
    clipShareFront += (groupMean (0) - clipShareFront) * smoothing;
    clipShareSurround += (groupMean (1) - clipShareSurround) * smoothing;
    clipShareHeight += (groupMean (2) - clipShareHeight) * smoothing;
}

MeterSnapshot MeteringEngine::updateMeterSnapshot (const juce::AudioBuffer<double>& buffer, int numSamples,
                                                   const ClipStatistics& s) noexcept
{
    const auto truePeak = truePeakMeter.process (buffer, numSamples);
    updateReadoutStatistics (s, truePeak);
    processOutputBlock (buffer, numSamples);

    MeterSnapshot next;
    next.inputPeakDb = toDbFloat (inputPeakHold.value);
    next.clipDepthDb = static_cast<float> (clipDepthHold.value);
    next.signalLevelDb = toDbFloat (signalLevel.value);
    next.clipActivityDb = static_cast<float> (clipActivity.value);
    next.clipPercent = static_cast<float> (clipRatio * 100.0);
    next.truePeakDb = toDbFloat (outputPeakHold.value);
    next.truePeakMaxDb = toDbFloat (truePeakMax);
    next.integratedLufs = getIntegratedLoudness();
    next.loudnessRange = getLoudnessRange();
    next.lfePeakDb = toDbFloat (lfePeak);
    next.clipShareFront = static_cast<float> (clipShareFront * 100.0);
    next.clipShareSurround = static_cast<float> (clipShareSurround * 100.0);
    next.clipShareHeight = static_cast<float> (clipShareHeight * 100.0);
    next.loudnessValid = gatingCountTotal > 0;

    snapshot.publish (next);
    return next;
}

//==============================================================================
float MeteringEngine::getLoudnessDifference() const noexcept
{
    const auto in = getInputShortTermLufs();
    const auto out = getOutputShortTermLufs();
    if (! (in > noLoudness) || ! (out > noLoudness))
        return std::numeric_limits<float>::quiet_NaN();
    return in - out;
}

bool MeteringEngine::captureMatch() noexcept
{
    const auto difference = getLoudnessDifference();
    if (! std::isfinite (difference))
    {
        processedMatchGainDb.store (0.0f);
        bypassMatchGainDb.store (0.0f);
        return false;
    }

    // A soft limit: no difference ever reaches 18 dB of compensation.
    const auto gain = std::tanh (difference / matchLimitDb) * matchLimitDb;
    processedMatchGainDb.store (std::min (0.0f, gain));
    bypassMatchGainDb.store (std::min (0.0f, -gain));
    capturedDifferenceDb.store (difference);
    return true;
}

void MeteringEngine::clearMatch() noexcept
{
    processedMatchGainDb.store (0.0f);
    bypassMatchGainDb.store (0.0f);
    capturedDifferenceDb.store (0.0f);
}

float MeteringEngine::getMatchDrift() const noexcept
{
    return getLoudnessDifference() - getCapturedDifferenceDb();
}

float MeteringEngine::matchParameterChanged (float newValue) noexcept
{
    if (newValue > 0.5f)
    {
        if (captureMatch())
        {
            matchEngaged.store (true);
            return 1.0f;
        }
        matchEngaged.store (false);
        matchCancelled.store (true);
        return 0.0f;
    }

    clearMatch();
    matchEngaged.store (false);
    return 0.0f;
}

void MeteringEngine::applyMatchGain (juce::AudioBuffer<double>& buffer, int numSamples, int numChannels,
                                     bool bypassed) const noexcept
{
    if (! matchEngaged.load())
        return;

    const auto gainDb = bypassed ? getBypassMatchGainDb() : getProcessedMatchGainDb();
    const auto gain = Decibels::toGain (gainDb);
    if (! std::isfinite (gain) || std::abs (gain - 1.0f) <= 1.0e-6f || numChannels < 1 || numSamples < 1
        || buffer.hasBeenCleared())
        return;

    const auto channels = std::min (numChannels, buffer.getNumChannels());
    const auto samples = std::min (numSamples, buffer.getNumSamples());
    for (int channel = 0; channel < channels; ++channel)
        juce::FloatVectorOperations::multiply (buffer.getWritePointer (channel), static_cast<double> (gain), samples);
}
