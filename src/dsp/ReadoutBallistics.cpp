/*
 * Turns each block's clip statistics and true peak into steadily moving meter readouts. prepare()
 * derives the time constants from the sample rate and has to run before update(), which advances
 * the held and smoothed state by one block. writeTo() only converts that state for display: peaks
 * and signal level are kept linear until then, clip depth and activity are already in dB, and clip
 * ratios are fractions of 1.
 */
#include "dsp/ReadoutBallistics.h"

#include "dsp/Decibels.h"

#include <algorithm>
#include <cmath>

namespace
{
float toDbFloat (double linear) noexcept { return static_cast<float> (Decibels::toDb (linear)); }

// An infinity let through would stay in truePeakMax until the next reset().
double finiteOrZero (double x) noexcept { return std::isfinite (x) ? x : 0.0; }
} // namespace

void ReadoutBallistics::prepare (double newSampleRate, const std::vector<int>& loudnessGroups)
{
    sampleRate = newSampleRate;
    groups = loudnessGroups;

    // The cached smoothing also depends on the sample rate, so it must not outlive a rate change;
    // -1 matches no step and makes the next update() recompute it.
    smoothingStep = -1;
    peakHoldSamples = static_cast<int> (std::lround (sampleRate * 0.35));
    // Per-sample factor for a 0.3 s time constant: at 48 kHz, 14400 steps of it multiply a value
    // by 1/e.
    peakDecay = std::exp (-1.0 / (sampleRate * 0.3));
    signalAttack = std::exp (-1.0 / (sampleRate * 0.06));
    clipAttack = std::exp (-1.0 / (sampleRate * 0.01));
    releaseHoldSamples = static_cast<int> (std::lround (sampleRate * 0.1));
    release = std::exp (-1.0 / (sampleRate * 0.45));

    reset();
}

void ReadoutBallistics::reset() noexcept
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

void ReadoutBallistics::update (const ClipStatistics& s, double outputTruePeak) noexcept
{
    // An empty block leaves the readouts where they were, and blockLength is a divisor below.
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
        // A blockLength of 4096 gives step 512; at 48 kHz that is 1 - e^(-512 / 24000), so each
        // block covers about 0.021 of the remaining distance.
        smoothing = 1.0 - std::exp (-static_cast<double> (step) / (0.5 * sampleRate));
    }
    clipRatio += (ratio - clipRatio) * smoothing;

    double sums[3] = {};
    int counts[3] = {};
    const auto positions = std::min (groups.size(), s.clippedPerChannel.size());
    for (size_t i = 0; i < positions; ++i)
    {
        const auto group = groups[i];
        // Any other group would index outside the three-element arrays.
        if (group < 0 || group > 2)
            continue;
        sums[group] += static_cast<double> (s.clippedPerChannel[i]) / static_cast<double> (s.blockLength);
        counts[group] += 1;
    }

    // Mean of the channels' clipped fractions: 0.1 and 0.3 give 0.2. An empty group gives 0,
    // because the NaN from 0 / 0 would never leave the smoothed share.
    const auto groupMean = [&] (int group) { return counts[group] > 0 ? sums[group] / counts[group] : 0.0; };
    clipShareFront += (groupMean (0) - clipShareFront) * smoothing;
    clipShareSurround += (groupMean (1) - clipShareSurround) * smoothing;
    clipShareHeight += (groupMean (2) - clipShareHeight) * smoothing;
}

void ReadoutBallistics::writeTo (MeterSnapshot& next) const noexcept
{
    next.inputPeakDb = toDbFloat (inputPeakHold.value);
    next.clipDepthDb = static_cast<float> (clipDepthHold.value);
    next.signalLevelDb = toDbFloat (signalLevel.value);
    next.clipActivityDb = static_cast<float> (clipActivity.value);
    next.clipPercent = static_cast<float> (clipRatio * 100.0);
    next.truePeakDb = toDbFloat (outputPeakHold.value);
    next.truePeakMaxDb = toDbFloat (truePeakMax);
    next.clipShareFront = static_cast<float> (clipShareFront * 100.0);
    next.clipShareSurround = static_cast<float> (clipShareSurround * 100.0);
    next.clipShareHeight = static_cast<float> (clipShareHeight * 100.0);
}
