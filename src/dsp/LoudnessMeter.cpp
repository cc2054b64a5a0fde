/*
 * Measures loudness by summing weighted, filtered squares over 100 ms blocks and averaging the
 * newest blocks from a ring. Incoming buffers are cut into stretches that end at block boundaries;
 * each stretch adds to blockSum, and a full block goes through finishBlock, which refreshes the
 * short-term value and, in gated mode, the histograms behind the integrated loudness and the
 * range. The scalar and wide paths differ only in how a stretch is summed. prepare must come
 * before any processing, since it sizes the arrays used there.
 */
#include "dsp/LoudnessMeter.h"

#include "dsp/simd/KernelChoice.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// This gate is also the lower edge of histogram bin 0, so changing it moves the loudness that each
// bin stands for.
constexpr double absoluteGateLufs = -70.0;
constexpr double relativeGateLu = -10.0;
constexpr double rangeGateLu = -20.0;
constexpr double binWidthLu = 0.1;
constexpr int gatingBlocks = 4; // 400 ms
} // namespace

//==============================================================================
double LoudnessMeter::loudnessFromMeanSquare (double meanSquare) noexcept
{
    // The clamp keeps the logarithm finite: digital silence gives -120 - 0.691 = -120.691, well
    // below the absolute gate.
    return 10.0 * std::log10 (std::max (1.0e-12, meanSquare)) - 0.691;
}

int LoudnessMeter::loudnessBinIndex (double loudness) noexcept
{
    // Rounding down gives each bin its lower edge: -22.97 lies 47.03 above the gate, position
    // 470.3, hence bin 470, whose centre is -22.95. The limits are tested on the double, because
    // converting an out-of-range value to int is undefined.
    const auto position = std::floor ((loudness - absoluteGateLufs) / binWidthLu);
    if (! (position > 0.0)) // negative, or not a number
        return 0;
    if (position > histogramBins - 1)
        return histogramBins - 1;
    return static_cast<int> (position);
}

double LoudnessMeter::loudnessBinCentre (int bin) noexcept
{
    return (static_cast<double> (bin) + 0.5) * binWidthLu + absoluteGateLufs;
}

float LoudnessMeter::difference (float a, float b) noexcept
{
    // Written as negated comparisons so that a NaN operand also ends here. Without a valid reading
    // on both sides the result is NaN, not a number that looks like a real difference.
    if (! (a > noLoudness) || ! (b > noLoudness))
        return std::numeric_limits<float>::quiet_NaN();
    return a - b;
}

//==============================================================================
void LoudnessMeter::prepare (double sampleRate, const std::vector<int>& newChannels,
                             const std::vector<double>& newWeights, Readings readings)
{
    channels = newChannels;
    weights = newWeights;
    // Channels without a given weight count fully, and surplus weights are dropped, so weights[k]
    // is valid for each listed channel.
    weights.resize (channels.size(), 1.0);

    filters.assign (channels.size(), {});
    for (auto& filter : filters)
        filter.prepare (sampleRate);

    // At 48 kHz a block is 4800 samples. The minimum of 1 keeps the division in finishBlock valid
    // and lets process advance.
    blockLength = std::max (1, static_cast<int> (std::lround (sampleRate * 0.1)));
    ring.assign (ringSize, 0.0);
    gated = readings == Readings::gated;
    const auto bins = static_cast<size_t> (gated ? histogramBins : 0);
    gatingEnergy.assign (bins, 0.0);
    gatingCount.assign (bins, 0);
    shortTermHistogram.assign (bins, 0);

    wideKernel = KernelChoice::active() == KernelChoice::Level::avx2;
    if (wideKernel)
        kernels = avx2LoudnessKernels();
    // The lane arrays have room for every listed channel, so accumulateWide can fill them without
    // allocating during processing.
    laneFilters.assign (channels.size(), 0);
    laneInputs.assign (channels.size(), nullptr);
    laneShelves.assign (channels.size(), nullptr);
    laneHighPasses.assign (channels.size(), nullptr);
    laneSums.assign (channels.size(), 0.0);

    reset();
}

void LoudnessMeter::reset() noexcept
{
    blockSamples = 0;
    blockSum = 0.0;
    ringIndex = 0;
    blocksSeen = 0;
    std::fill (ring.begin(), ring.end(), 0.0);
    std::fill (gatingEnergy.begin(), gatingEnergy.end(), 0.0);
    std::fill (gatingCount.begin(), gatingCount.end(), int64_t { 0 });
    gatingEnergyTotal = 0.0;
    gatingCountTotal = 0;
    std::fill (shortTermHistogram.begin(), shortTermHistogram.end(), int64_t { 0 });
    shortTermEnergyTotal = 0.0;
    shortTermCountTotal = 0;
    integratedReading = noLoudness;
    rangeReading = 0.0f;
    shortTermLufs.store (noLoudness, std::memory_order_relaxed);
}

//==============================================================================
void LoudnessMeter::process (const juce::AudioBuffer<double>& buffer, int numSamples) noexcept
{
    if (numSamples < 1 || ring.empty())
        return;

    // Channel by channel up to each 100 ms block boundary: the same sums as a
    // sample-by-sample walk, with each filter's state kept in registers.
    for (int start = 0; start < numSamples;)
    {
        // With 4800-sample blocks and 4700 samples already gathered, a 512-sample buffer becomes
        // stretches of 100 and 412. The length is at least 1, because finishBlock sets
        // blockSamples back to 0 as soon as a block is full.
        const auto length = std::min (numSamples - start, blockLength - blockSamples);
        addStretch (buffer, start, length);
        start += length;
    }
}

void LoudnessMeter::processPair (LoudnessMeter& a, const juce::AudioBuffer<double>& bufferA, LoudnessMeter& b,
                                 const juce::AudioBuffer<double>& bufferB, int numSamples) noexcept
{
    if (numSamples < 1)
        return;
    // Sharing a kernel call needs two distinct, prepared meters on the wide path. One meter passed
    // twice would put the same filter states in two lanes, so it takes the buffers one after the
    // other instead.
    if (&a == &b || a.ring.empty() || b.ring.empty() || ! a.wideKernel || ! b.wideKernel)
    {
        a.process (bufferA, numSamples);
        b.process (bufferB, numSamples);
        return;
    }

    // Each meter's stretches exactly as process cuts them, so that every sum
    // is the same; two of the same length take one kernel call.
    constexpr int maxLanes = 64;
    size_t filterOfLane[maxLanes];
    const double* inputs[maxLanes];
    TransposedBiquad* shelves[maxLanes];
    TransposedBiquad* highPasses[maxLanes];
    double sums[maxLanes];
    const bool lanesFit = a.channels.size() + b.channels.size() <= static_cast<size_t> (maxLanes);

    int startA = 0, startB = 0;
    while (startA < numSamples || startB < numSamples)
    {
        // A meter that has used up its input gets length 0. The other then still has at least one
        // sample, so the lengths differ and the shared call below never runs on an empty stretch.
        const int lengthA = startA < numSamples ? std::min (numSamples - startA, a.blockLength - a.blockSamples) : 0;
        const int lengthB = startB < numSamples ? std::min (numSamples - startB, b.blockLength - b.blockSamples) : 0;
        if (lanesFit && lengthA == lengthB)
        {
            // B's lanes follow directly after A's in the same arrays. The two starts may differ,
            // since each lane carries its own input pointer; only the length has to match.
            const int lanesA = a.listLanes (bufferA, startA, filterOfLane, inputs, shelves, highPasses);
            const int lanesB = b.listLanes (bufferB, startB, filterOfLane + lanesA, inputs + lanesA, shelves + lanesA,
                                            highPasses + lanesA);
            a.kernels.weightedSquares (inputs, lanesA + lanesB, lengthA, shelves, highPasses, sums);
            a.addLaneSums (filterOfLane, sums, lanesA);
            b.addLaneSums (filterOfLane + lanesA, sums + lanesA, lanesB);
            a.endStretch (lengthA);
            b.endStretch (lengthB);
            startA += lengthA;
            startB += lengthB;
        }
        else if (startB >= numSamples || (startA < numSamples && startA <= startB))
        {
            // The meter that is further behind moves alone. If A has 100 samples left in its block
            // and B has a full 4800, a 512-sample buffer runs as A 100, B 512, A 412.
            a.addStretch (bufferA, startA, lengthA);
            startA += lengthA;
        }
        else
        {
            b.addStretch (bufferB, startB, lengthB);
            startB += lengthB;
        }
    }
}

void LoudnessMeter::addStretch (const juce::AudioBuffer<double>& buffer, int start, int length) noexcept
{
    if (wideKernel)
        accumulateWide (buffer, start, length);
    else
        accumulate (buffer, start, length);
    endStretch (length);
}

void LoudnessMeter::endStretch (int length) noexcept
{
    blockSamples += length;
    if (blockSamples >= blockLength)
        finishBlock();
}

void LoudnessMeter::accumulate (const juce::AudioBuffer<double>& buffer, int start, int length) noexcept
{
    for (size_t k = 0; k < channels.size(); ++k)
    {
        const auto channel = channels[k];
        if (channel < 0 || channel >= buffer.getNumChannels())
            continue;

        auto& filter = filters[k];
        const auto* samples = buffer.getReadPointer (channel, start);
        double sum = 0.0;
        for (int i = 0; i < length; ++i)
        {
            const auto y = filter.processSample (samples[i]);
            // Squares can't be negative, so an infinity or NaN can't cancel out later, and one
            // test of the finished sum covers the whole stretch.
            sum += y * y;
        }

        // A non-finite sample would stay in the filter's feedback for good:
        // the filter starts afresh and the stretch counts as silence.
        if (! std::isfinite (sum))
        {
            filter.reset();
            continue;
        }
        blockSum += weights[k] * sum;
    }
}

void LoudnessMeter::accumulateWide (const juce::AudioBuffer<double>& buffer, int start, int length) noexcept
{
    // The wide kernel runs the channels side by side, four to a register.
    const int lanes = listLanes (buffer, start, laneFilters.data(), laneInputs.data(), laneShelves.data(), laneHighPasses.data());
    kernels.weightedSquares (laneInputs.data(), lanes, length, laneShelves.data(), laneHighPasses.data(), laneSums.data());
    addLaneSums (laneFilters.data(), laneSums.data(), lanes);
}

int LoudnessMeter::listLanes (const juce::AudioBuffer<double>& buffer, int start, size_t* filterOfLane, const double** inputs,
                              TransposedBiquad** shelves, TransposedBiquad** highPasses) noexcept
{
    int lanes = 0;
    for (size_t k = 0; k < channels.size(); ++k)
    {
        const auto channel = channels[k];
        if (channel < 0 || channel >= buffer.getNumChannels())
            continue;
        const auto lane = static_cast<size_t> (lanes++);
        // Missing channels leave no gap, so lane and filter numbers can differ: for channels 0, 5,
        // 1 in a stereo buffer, lanes 0 and 1 belong to filters 0 and 2. This table leads each sum
        // back to its filter and weight.
        filterOfLane[lane] = k;
        inputs[lane] = buffer.getReadPointer (channel, start);
        shelves[lane] = &filters[k].getShelfForProcessing();
        highPasses[lane] = &filters[k].getHighPassForProcessing();
    }
    return lanes;
}

void LoudnessMeter::addLaneSums (const size_t* filterOfLane, const double* sums, int lanes) noexcept
{
    for (size_t lane = 0; lane < static_cast<size_t> (lanes); ++lane)
    {
        const auto k = filterOfLane[lane];
        // The same rule as in accumulate: a non-finite lane adds nothing and its filter restarts,
        // while the other lanes still count.
        if (! std::isfinite (sums[lane]))
            filters[k].reset();
        else
            blockSum += weights[k] * sums[lane];
    }
}

double LoudnessMeter::meanOfNewest (int count) const noexcept
{
    double sum = 0.0;
    // ringIndex is the next slot to write, so the newest block sits one before it. Adding ringSize
    // keeps the remainder from going negative when the index has wrapped to 0; count must not
    // exceed ringSize.
    for (int i = 1; i <= count; ++i)
        sum += ring[static_cast<size_t> ((ringIndex - i + ringSize) % ringSize)];
    return sum / std::max (count, 1);
}

void LoudnessMeter::finishBlock() noexcept
{
    // blockSum already holds all channels with their weights, so dividing by the length alone
    // gives the sum of their mean squares. The block must be stored and the index advanced before
    // meanOfNewest reads the ring.
    ring[static_cast<size_t> (ringIndex)] = blockSum / blockLength;
    blockSum = 0.0;
    blockSamples = 0;
    ++blocksSeen;
    ringIndex = (ringIndex + 1) % ringSize;

    // Until the ring has filled, the mean covers just the blocks seen so far, so the empty slots
    // don't pull the reading down.
    const auto shortTerm = loudnessFromMeanSquare (meanOfNewest (std::min (blocksSeen, ringSize)));
    shortTermLufs.store (shortTerm > absoluteGateLufs ? static_cast<float> (shortTerm) : noLoudness,
                         std::memory_order_relaxed);

    if (gated)
        updateGatedReadings();
}

void LoudnessMeter::updateGatedReadings() noexcept
{
    if (blocksSeen >= gatingBlocks)
    {
        // Runs after each 100 ms block once four exist, so successive 400 ms windows share three
        // of their four blocks.
        const auto meanSquare = meanOfNewest (gatingBlocks);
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

    // Unlike the displayed short-term value, the range statistics wait for a full ring, so that
    // each entry covers the same duration.
    if (blocksSeen >= ringSize)
    {
        const auto meanSquare = meanOfNewest (ringSize);
        const auto loudness = loudnessFromMeanSquare (meanSquare);
        if (loudness > absoluteGateLufs)
        {
            shortTermHistogram[static_cast<size_t> (loudnessBinIndex (loudness))] += 1;
            shortTermEnergyTotal += meanSquare;
            shortTermCountTotal += 1;
        }
    }

    // The histograms change only here, so the readings are computed here
    // rather than on every host block.
    integratedReading = computeIntegratedLoudness();
    rangeReading = computeLoudnessRange();
}

float LoudnessMeter::computeIntegratedLoudness() const noexcept
{
    if (gatingCountTotal == 0)
        return noLoudness;

    // The mean is taken over energies, not over dB values. A result of -20.05 puts the relative
    // gate at -30.05, which falls in bin 399; that bin counts whole, from -30.1 upwards.
    const auto absoluteGated = loudnessFromMeanSquare (gatingEnergyTotal / static_cast<double> (gatingCountTotal));
    const auto firstBin = static_cast<size_t> (loudnessBinIndex (absoluteGated + relativeGateLu));

    double energy = 0.0;
    int64_t count = 0;
    for (auto bin = firstBin; bin < gatingEnergy.size(); ++bin)
    {
        // The bins hold exact energy sums, so bin width affects only where the gate cuts, not the
        // precision of the mean.
        energy += gatingEnergy[bin];
        count += gatingCount[bin];
    }

    if (count < 1)
        return noLoudness;
    return static_cast<float> (loudnessFromMeanSquare (energy / static_cast<double> (count)));
}

float LoudnessMeter::computeLoudnessRange() const noexcept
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

    // Rounding up makes both targets at least 1, so a percentile can't stop at an empty bin. With
    // 25 entries the targets are the 3rd and the 24th from the quiet end.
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

    // Both percentiles are bin centres, so the range moves in steps of 0.1 LU and is 0 when both
    // fall in one bin.
    return static_cast<float> (std::max (0.0, percentile (highTarget) - percentile (lowTarget)));
}
