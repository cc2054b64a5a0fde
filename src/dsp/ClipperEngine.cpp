#include "dsp/ClipperEngine.h"

#include "dsp/Decibels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double ln10Over20 = 0.11512925464970228420089957273422; // ln(10) / 20
constexpr double inverseLn10 = 0.43429448190325182765112891891661; // 1 / ln(10)

// The transient term's shortcuts leave this relative margin around the exact
// ratios where it reaches 0 and 3 dB, so both sides agree with the logarithm.
constexpr double transientRatioMargin = 1.0e-9;

// Knees of the soft-clip curves; width = 1 - knee.
constexpr double vintagePositiveKnee = 0.89125; // -1.0 dBFS
constexpr double vintageNegativeKnee = 0.8414; // -1.5 dBFS
constexpr double modernKnee = 0.95499; // -0.4 dBFS
constexpr double sharpKnee = 0.94406; // -0.5 dBFS

inline double dbToGainNegated (double decibels) noexcept
{
    return decibels == 0.0 ? 1.0 : std::exp (-decibels * ln10Over20);
}

// tanh of a non-negative argument through one exponential: about twice as
// fast as the library's tanh, and its absolute error (a few 1e-16) is all the
// curves need. From 20 on tanh is 1 to within 1e-17.
inline double tanhOfNonNegative (double u) noexcept
{
    return u >= 20.0 ? 1.0 : 1.0 - 2.0 / (1.0 + std::exp (2.0 * u));
}

inline double tanhKnee (double magnitude, double knee) noexcept
{
    const double width = 1.0 - knee;
    return knee + width * tanhOfNonNegative ((magnitude - knee) / width);
}

template <int flavourIndex>
inline double shape (double y) noexcept
{
    const double m = std::abs (y);
    double shaped;

    if constexpr (flavourIndex == ClipperEngine::vintage)
    {
        const double knee = y >= 0.0 ? vintagePositiveKnee : vintageNegativeKnee;
        if (m <= knee)
            return y;
        shaped = tanhKnee (m, knee);
    }
    else if constexpr (flavourIndex == ClipperEngine::modern)
    {
        if (m <= modernKnee)
            return y;
        shaped = tanhKnee (m, modernKnee);
    }
    else
    {
        if (m <= sharpKnee)
            return y;
        constexpr double width = 1.0 - sharpKnee;
        const double u = (m - sharpKnee) / width;
        // The bump term is below 1e-16 from u = 6.5 on.
        const double bump = u < 6.5 ? std::exp (-u * u) * 0.5 * u * u * u : 0.0;
        shaped = sharpKnee + width * (tanhOfNonNegative (u) - bump);
    }

    shaped = std::min (shaped, 1.0);
    return y < 0.0 ? std::max (-shaped, -1.0) : shaped;
}
} // namespace

ClipperEngine::ClipperEngine()
{
    reset();
    resetStatistics (0);
    statistics.ceiling = 1.0;
}

void ClipperEngine::prepare (double oversampledRate, int /*blockSize*/, int channels)
{
    // A host that reports no usable rate keeps the previous one rather than
    // turning every time constant into a division by zero.
    if (std::isfinite (oversampledRate) && oversampledRate > 0.0)
        sampleRate = oversampledRate;
    numChannels = std::max (channels, 0);

    // Windows are reserved for the longest flavour, so the resets of a
    // flavour change on the audio thread only refill them.
    int longestWindow = 1;
    for (const auto& row : flavourSettings)
        longestWindow = std::max (longestWindow, static_cast<int> (row.windowMs * 0.001 * sampleRate));

    level = KernelChoice::active();
    if (level == KernelChoice::Level::avx2)
        wideKernels = avx2ClipperKernels();

    channelStates.assign (static_cast<size_t> (numChannels), ClipperChannelState {});
    for (auto& state : channelStates)
        state.window.reserve (static_cast<size_t> (longestWindow));
    statistics.clippedPerChannel.reserve (static_cast<size_t> (numChannels));

    updateCoefficients();
    reset();
}

void ClipperEngine::setParameters (float driveDb, int flavourIndex)
{
    const int newFlavour = FlavourIndex::clamp (flavourIndex);
    if (newFlavour != flavour)
    {
        flavour = newFlavour;
        updateCoefficients();
        reset();
    }

    const double d = std::isfinite (driveDb) ? std::clamp (static_cast<double> (driveDb), 0.0, 18.0) : 0.0;
    // The host sets the same drive block after block; the power is taken
    // only when it changes.
    if (d != driveGainDb)
    {
        driveGainDb = d;
        driveGain = Decibels::toGain (d);
    }
    ceiling = flavourCeilings[static_cast<size_t> (flavour)];
}

void ClipperEngine::updateCoefficients()
{
    const double sr = sampleRate;
    const auto& row = flavourSettings[static_cast<size_t> (flavour)];

    const double period = std::max (0.0001, row.responseMs * 0.001);
    const double w = juce::MathConstants<double>::twoPi / period;
    followW2 = w * w;
    followDamping = 1.8 * w;

    targetWeight = row.targetWeight;

    envAttack = 1.0 - std::exp (-1.0 / (sr * 0.001));
    envRelease = std::exp (-1.0 / (row.responseMs * 0.001 * sr));

    windowLength = std::max (1, static_cast<int> (row.windowMs * 0.001 * sr));

    transientAmount = row.transientAmount;
    transientRelease = std::exp (-1.0 / (((1.0 - row.transientAmount) * 8.0 + 2.0) * 0.001 * sr));

    // Ratios of successive magnitudes where the transient term leaves 0 dB
    // (a rise of 1/20000 dB) and where it reaches its 3 dB cap.
    transientOnsetRatio = std::pow (10.0, 1.0 / 20000.0) * (1.0 - transientRatioMargin);
    transientCapRatio = row.transientAmount > 0.0
        ? std::pow (10.0, (1.0 + 3.0 / (row.transientAmount * 0.05)) / 20000.0) * (1.0 + transientRatioMargin)
        : std::numeric_limits<double>::infinity();

    controlInterval = std::max (static_cast<int> (sr / 1000.0), 1);
    controlDt = controlInterval / sr;

    fadeStep = 1.0 / std::max (static_cast<int> (sr * 0.002), 1);

    vintageFilter = BiquadCoefficients::makePeaking (sr, 18000.0, 0.5, 0.7);
    sharpFilter = BiquadCoefficients::makePeaking (sr, 4678.5, 1.0, 1.2);
}

void ClipperEngine::reset()
{
    for (auto& state : channelStates)
        state.reset (windowLength);
}

void ClipperEngine::resetStatistics (int blockLength)
{
    statistics.inputPeak = 0.0;
    statistics.outputPeak = 0.0;
    statistics.ceiling = flavourCeilings[static_cast<size_t> (flavour)];
    statistics.clippedSamples = 0;
    statistics.totalSamples = 0;
    statistics.blockLength = blockLength;
    statistics.clippedPerChannel.assign (channelStates.size(), 0);
}

template <typename ChannelOfState>
void ClipperEngine::processListed (juce::AudioBuffer<double>& buffer8x, size_t count, int numSamples, ChannelOfState channelOf)
{
    const int length = std::max (std::min (numSamples, buffer8x.getNumSamples()), 0);
    resetStatistics (length);

    count = std::min (count, channelStates.size());
    for (size_t index = 0; index < count; ++index)
    {
        const int channel = channelOf (index);
        if (channel >= 0 && channel < buffer8x.getNumChannels())
            processChannel (buffer8x.getWritePointer (channel), length, channelStates[index], static_cast<int> (index));
    }
}

void ClipperEngine::processChannels (juce::AudioBuffer<double>& buffer8x, const std::vector<int>& channels, int numSamples)
{
    processListed (buffer8x, channels.size(), numSamples, [&channels] (size_t index) { return channels[index]; });
}

void ClipperEngine::processBlock (juce::AudioBuffer<double>& buffer8x, int skipChannel, int numSamples)
{
    const int channels = buffer8x.getNumChannels();
    const bool skips = skipChannel >= 0 && skipChannel < channels;
    processListed (buffer8x, static_cast<size_t> (std::max (channels - (skips ? 1 : 0), 0)), numSamples,
                   [skips, skipChannel] (size_t index) {
                       const int channel = static_cast<int> (index);
                       return skips && channel >= skipChannel ? channel + 1 : channel;
                   });
}

void ClipperEngine::processChannel (double* samples, int numSamples, ClipperChannelState& state, int channelIndex)
{
    if (numSamples < 1 || samples == nullptr)
        return;

    // A state that was not sized by this engine gets its window here; states
    // owned by the engine always match already.
    if (state.window.size() != static_cast<size_t> (windowLength))
        state.reset (windowLength);

    switch (flavour)
    {
        case vintage: processChannelFor<vintage> (samples, numSamples, state, channelIndex); break;
        case sharp: processChannelFor<sharp> (samples, numSamples, state, channelIndex); break;
        default: processChannelFor<modern> (samples, numSamples, state, channelIndex); break;
    }
}

double ClipperEngine::transientRiseTerm (double now, double before) const noexcept
{
    const double rise = 20.0 * inverseLn10 * std::log (now / before);
    return std::min (3.0, std::max (0.0, rise * 1000.0 - 1.0) * transientAmount * 0.05);
}

void ClipperEngine::updateFollower (Dynamics& d, double a) const noexcept
{
    const double envDb = 20.0 * std::log10 (std::max (d.envelope, 1.0e-12));
    if (! (envDb > -40.0))
        return;

    double boost = 0.0;
    if (d.windowCount >= windowLength)
    {
        const double difference = a - d.window[d.windowIndex];
        if (difference > 0.0 && a > riseLevel)
            boost = std::min (6.0, 20.0 * std::log10 (std::max (a, 1.0e-9) / std::max (a - difference, 1.0e-9)));
    }
    d.windowBoostDb = boost;

    const double target = std::max (envDb, 0.0) + boost;
    const double acceleration = (d.transientDb - d.gainDb) * followW2 - followDamping * d.velocity
        + (target - d.gainDb) * targetWeight;
    d.velocity += acceleration * controlDt;
    d.gainDb += d.velocity * controlDt;
    if (d.gainDb < 0.0)
    {
        d.gainDb = 0.0;
        if (d.velocity < 0.0)
            d.velocity = 0.0;
    }
    d.followerGain = dbToGainNegated (d.gainDb);
}

bool ClipperEngine::advanceDynamics (Dynamics& d, double a) const noexcept
{
    if (d.active)
    {
        if (a < detectorOffLevel)
            d.active = false;
    }
    else if (a >= detectorOnLevel)
    {
        d.active = true;
    }

    bool dynamics = true;
    if (d.active)
    {
        if (d.fade < 1.0)
            d.fade = std::min (d.fade + fadeStep, 1.0);
    }
    else if (d.fade > 0.0)
    {
        d.fade -= fadeStep;
        if (d.fade <= 0.0)
        {
            d.fade = 0.0;
            d.gainDb = d.velocity = d.transientDb = d.envelope = 0.0;
            d.followerGain = 1.0;
            dynamics = false;
        }
    }
    else
    {
        dynamics = false;
    }

    if (dynamics)
    {
        if (a > d.envelope)
            d.envelope += (a - d.envelope) * envAttack;
        else
            d.envelope *= envRelease;

        d.window[d.windowIndex] = a;
        if (++d.windowIndex == windowLength)
            d.windowIndex = 0;
        ++d.windowCount;

        double t = 0.0;
        if (a > riseLevel && (a - d.previous) * sampleRate > 0.0)
        {
            // Most rises are either too small to count or large enough
            // for the 3 dB cap; only the band between needs the logarithm.
            const double now = std::max (a, 1.0e-9);
            const double before = std::max (d.previous, 1.0e-9);
            if (now > before * transientCapRatio)
                t = 3.0;
            else if (now >= before * transientOnsetRatio)
                t = transientRiseTerm (now, before);
        }
        if (! (t > d.transientDb))
            t = t + (d.transientDb - t) * transientRelease;
        d.transientDb = t;

        // Only the follower reads the envelope in dB and the window boost.
        if (d.controlPhase == 0)
            updateFollower (d, a);
    }

    if (++d.controlPhase >= controlInterval)
        d.controlPhase = 0;
    d.previous = a;
    return dynamics;
}

void ClipperEngine::writeWindow (Dynamics& d, const double* magnitudes, int count) const noexcept
{
    while (count > 0)
    {
        const int run = std::min (count, windowLength - d.windowIndex);
        std::copy (magnitudes, magnitudes + run, d.window + d.windowIndex);
        magnitudes += run;
        count -= run;
        d.windowIndex += run;
        if (d.windowIndex == windowLength)
            d.windowIndex = 0;
    }
}

int ClipperEngine::processActiveStretch (double* samples, int start, int numSamples, Dynamics& d) noexcept
{
    auto& stretch = activeStretch;
    double* const magnitudes = stretch.magnitudes;
    double* const rises = stretch.rises;
    const double* const in = samples + start;
    const int length = std::min (numSamples - start, activeStretchLength);
    const TransientRiseLimits limits { riseLevel, sampleRate, transientOnsetRatio, transientCapRatio };

    // The values the recursion carries from sample to sample, in locals that
    // no pointer reaches so that they stay in registers; d takes them for the
    // follower's updates and at the end.
    bool active = d.active;
    double fade = d.fade;
    double envelope = d.envelope;
    double transientDb = d.transientDb;
    double followerGain = d.followerGain;

    // Every sample of the stretch runs the dynamics but perhaps the last, in
    // which the channel falls idle: the window takes the magnitudes of all
    // the others, written in bulk before a follower update reads it and at
    // the end.
    const double previousOfStretch = d.previous;
    const int64_t windowCountOfStretch = d.windowCount;
    int written = 0;
    bool idle = false;

    // The inputs are worked out a chunk ahead, the first small since many
    // stretches are short. The samples run in turns that end at a follower
    // control point, so the recursion itself checks for none.
    int nextControl = d.controlPhase == 0 ? 0 : controlInterval - d.controlPhase;
    int chunk = stretchInputChunk / 2;
    int k = 0;
    while (k < length && ! idle)
    {
        const int ready = std::min (length, k + chunk);
        wideKernels.stretchInputs (in + k, ready - k, driveGain, k == 0 ? previousOfStretch : magnitudes[k - 1], limits,
                                   magnitudes + k, rises + k);
        chunk = std::min (2 * chunk, 2 * stretchInputChunk);

        while (k < ready && ! idle)
        {
            const int turnEnd = std::min (ready, nextControl + 1);
            while (k < turnEnd)
            {
                const double a = magnitudes[k];
                // The detector's hysteresis as logic, not branches: on loud
                // material it flips every few samples.
                active = (a >= detectorOnLevel) | (active & ! (a < detectorOffLevel));

                if (active)
                {
                    if (fade < 1.0)
                    {
                        // std::min (fade + fadeStep, 1.0), with the cap as a
                        // branch that the predictor gets right.
                        const double raised = fade + fadeStep;
                        fade = 1.0 < raised ? 1.0 : raised;
                    }
                }
                else
                {
                    // Within a stretch an inactive channel is still fading out.
                    fade -= fadeStep;
                    if (fade <= 0.0)
                    {
                        fade = 0.0;
                        d.gainDb = d.velocity = transientDb = envelope = 0.0;
                        followerGain = 1.0;
                        idle = true;
                    }
                }

                if (! idle)
                {
                    if (a > envelope)
                        envelope += (a - envelope) * envAttack;
                    else
                        envelope *= envRelease;

                    const double rise = rises[k];
                    if (rise < 0.0)
                    {
                        // The band that needs the logarithm: the plain step
                        // as it reads.
                        const double previous = k > 0 ? magnitudes[k - 1] : previousOfStretch;
                        double t = transientRiseTerm (std::max (a, 1.0e-9), std::max (previous, 1.0e-9));
                        if (! (t > transientDb))
                            t = t + (transientDb - t) * transientRelease;
                        transientDb = t;
                    }
                    else
                    {
                        // No rise (0) or the cap (3). The plain step gives
                        // 0 + (T - 0) x release = T x release for no rise (T
                        // is never negative), and 3 at the cap for any T up
                        // to 3, which lies above that product: the larger of
                        // the two, with no branch on the rise and one
                        // multiply on the chain from sample to sample.
                        transientDb = std::max (transientDb * transientRelease, rise);
                    }
                }

                stretch.followerGains[k] = followerGain;
                stretch.transientDb[k] = transientDb;
                // A fade of 0 passes the sample at the drive gain alone.
                stretch.fades[k] = fade;
                ++k;
                if (idle)
                    break;
            }

            if (k - 1 == nextControl)
            {
                // The follower's update on that sample, if it ran the
                // dynamics; its gain applies from that sample on.
                if (! idle)
                {
                    writeWindow (d, magnitudes + written, k - written);
                    written = k;
                    d.windowCount = windowCountOfStretch + written;
                    d.envelope = envelope;
                    d.transientDb = transientDb;
                    updateFollower (d, magnitudes[k - 1]);
                    followerGain = d.followerGain;
                    stretch.followerGains[k - 1] = followerGain;
                }
                nextControl += controlInterval;
            }
        }
    }

    const int dynamicSamples = idle ? k - 1 : k;
    writeWindow (d, magnitudes + written, dynamicSamples - written);
    d.windowCount = windowCountOfStretch + dynamicSamples;
    d.active = active;
    d.fade = fade;
    d.envelope = envelope;
    d.transientDb = transientDb;
    d.followerGain = followerGain;
    d.previous = magnitudes[k - 1];
    d.controlPhase = advancedPhase (d.controlPhase, k);

    wideKernels.activeGains (samples + start, k, driveGain, stretch.followerGains, stretch.transientDb, stretch.fades);
    return k;
}

template <int flavourIndex>
void ClipperEngine::processChannelFor (double* samples, int numSamples, ClipperChannelState& state, int channelIndex)
{
    constexpr double limit = flavourCeilings[static_cast<size_t> (flavourIndex)];

    // Running state in locals for the loop, written back at the end.
    Dynamics d;
    d.gainDb = state.gainDb;
    d.velocity = state.gainVelocity;
    d.transientDb = state.transientDb;
    d.envelope = state.envelope;
    d.active = state.active;
    d.fade = state.fade;
    d.previous = state.previousMagnitude;
    d.windowBoostDb = state.windowBoostDb;
    d.windowCount = state.windowCount;
    d.windowIndex = state.windowIndex;
    d.controlPhase = static_cast<int> (state.sampleCounter % controlInterval);
    d.window = state.window.data();
    BiquadHistory vintageHistory = state.vintageHistory;
    BiquadHistory sharpHistory = state.sharpHistory;

    // Linear gains carried across blocks while the state still holds the dB
    // values they were computed for.
    const auto& memo = state.gainMemo;
    d.followerGain = memo.gainDb == d.gainDb ? memo.followerGain : dbToGainNegated (d.gainDb);
    double cachedTransientDb = memo.transientDb;
    double transientGain = memo.transientGain;

    double inputPeak = 0.0;
    double outputPeak = 0.0;
    int64_t clipped = 0;

    // The wide stretches take the fade within [0, 1] and the transient term
    // within its 3 dB cap, where every state that processing reaches lies;
    // any other state takes the plain loop.
    const bool withinWideRange = d.fade >= 0.0 && d.fade <= 1.0 && d.transientDb >= 0.0 && d.transientDb <= 3.0;
    const bool stretches = level == KernelChoice::Level::avx2 && withinWideRange;

    // MODERN's curve is the identity below its knee, which lies above the
    // detector's level: on the wide path it runs on the active stretches
    // alone, and an idle sample only counts with its magnitude in the peaks.
    constexpr bool curveOnStretches = flavourIndex == modern;
    ClipStretchStatistics stretchStatistics { 0.0, 0.0, 0 };
    double idlePeak = 0.0;

    if (stretches)
    {
        // An idle channel (detector off, fade out) passes its samples at the
        // drive gain alone until one reaches the detector's level: the wide
        // kernel finds that sample four at a time. From there the active
        // stretches run until the channel falls idle again.
        for (int i = 0; i < numSamples;)
        {
            if (! d.active && ! (d.fade > 0.0))
            {
                const int idle = wideKernels.idleStretch (samples + i, numSamples - i, driveGain, detectorOnLevel, idlePeak);
                if (idle > 0)
                {
                    i += idle;
                    d.previous = std::abs (samples[i - 1]);
                    d.controlPhase = advancedPhase (d.controlPhase, idle);
                    if (i == numSamples)
                        break;
                }
            }
            const int done = processActiveStretch (samples, i, numSamples, d);
            if constexpr (curveOnStretches)
                wideKernels.modernStretch (samples + i, done, limit, stretchStatistics);
            i += done;
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const double x = samples[i] * driveGain;
            double y = x;
            if (advanceDynamics (d, std::abs (x)))
            {
                if (d.transientDb != cachedTransientDb)
                {
                    cachedTransientDb = d.transientDb;
                    transientGain = dbToGainNegated (d.transientDb);
                }
                const double gain = d.followerGain * transientGain;
                y = ((gain - 1.0) * d.fade + 1.0) * x;
            }
            samples[i] = y;
        }
    }

    // Second pass: the flavour's filter and curve, the clamp and the
    // statistics. Nothing here feeds the dynamics above, so it runs apart.
    if (flavourIndex == modern && level == KernelChoice::Level::avx2)
    {
        if (! stretches)
            wideKernels.modernStretch (samples, numSamples, limit, stretchStatistics);
        inputPeak = std::max (stretchStatistics.inputPeak, idlePeak);
        outputPeak = std::max (stretchStatistics.outputPeak, idlePeak);
        clipped = stretchStatistics.clipped;
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            double y = samples[i];
            if constexpr (flavourIndex == sharp)
                y = processBiquad (sharpFilter, sharpHistory, y);

            const double m = std::abs (y);
            inputPeak = std::max (inputPeak, m);
            clipped += m > limit ? 1 : 0;

            double z = shape<flavourIndex> (y);

            if constexpr (flavourIndex == vintage)
                z = processBiquad (vintageFilter, vintageHistory, z);

            const double out = z < -limit ? -limit : std::min (limit, z);
            samples[i] = out;
            outputPeak = std::max (outputPeak, std::abs (out));
        }
    }

    state.gainMemo = { d.gainDb, d.followerGain, cachedTransientDb, transientGain };

    state.gainDb = d.gainDb;
    state.gainVelocity = d.velocity;
    state.transientDb = d.transientDb;
    state.envelope = d.envelope;
    state.active = d.active;
    state.fade = d.fade;
    state.previousMagnitude = d.previous;
    state.windowBoostDb = d.windowBoostDb;
    state.windowCount = d.windowCount;
    state.windowIndex = d.windowIndex;
    state.sampleCounter += numSamples;
    state.vintageHistory = vintageHistory;
    state.sharpHistory = sharpHistory;

    statistics.inputPeak = std::max (statistics.inputPeak, inputPeak);
    statistics.outputPeak = std::max (statistics.outputPeak, outputPeak);
    statistics.clippedSamples += clipped;
    statistics.totalSamples += numSamples;
    if (channelIndex >= 0 && static_cast<size_t> (channelIndex) < statistics.clippedPerChannel.size())
        statistics.clippedPerChannel[static_cast<size_t> (channelIndex)] += clipped;
}

double ClipperEngine::shapeSample (double y) const noexcept
{
    return shapeSample (y, flavour);
}

double ClipperEngine::shapeSample (double y, int flavourIndex) noexcept
{
    switch (flavourIndex)
    {
        case vintage: return shape<vintage> (y);
        case sharp: return shape<sharp> (y);
        default: return shape<modern> (y);
    }
}
