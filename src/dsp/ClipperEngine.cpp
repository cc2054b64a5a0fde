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

template <int flavourIndex>
void ClipperEngine::processChannelFor (double* samples, int numSamples, ClipperChannelState& state, int channelIndex)
{
    constexpr double limit = flavourCeilings[static_cast<size_t> (flavourIndex)];

    // Running state in locals for the loop, written back at the end.
    double gainDb = state.gainDb;
    double velocity = state.gainVelocity;
    double transientDb = state.transientDb;
    double envelope = state.envelope;
    bool active = state.active;
    double fade = state.fade;
    double previous = state.previousMagnitude;
    int64_t windowCount = state.windowCount;
    int windowIndex = state.windowIndex;
    int controlPhase = static_cast<int> (state.sampleCounter % controlInterval);
    BiquadHistory vintageHistory = state.vintageHistory;
    BiquadHistory sharpHistory = state.sharpHistory;
    double* const window = state.window.data();

    // Linear gains carried across blocks while the state still holds the dB
    // values they were computed for.
    const auto& memo = state.gainMemo;
    double followerGain = memo.gainDb == gainDb ? memo.followerGain : dbToGainNegated (gainDb);
    double cachedTransientDb = transientDb;
    double transientGain = memo.transientDb == transientDb ? memo.transientGain : dbToGainNegated (transientDb);

    double inputPeak = 0.0;
    double outputPeak = 0.0;
    int64_t clipped = 0;
    const bool wide = level == KernelChoice::Level::avx2;

    for (int i = 0; i < numSamples; ++i)
    {
        // An idle channel (detector off, fade out) passes its samples at the
        // drive gain alone until one reaches the detector's level: the wide
        // kernel finds that sample four at a time.
        if (wide && ! active && ! (fade > 0.0))
        {
            const int idle = wideKernels.idleStretch (samples + i, numSamples - i, driveGain, detectorOnLevel);
            if (idle > 0)
            {
                i += idle;
                previous = std::abs (samples[i - 1]);
                controlPhase = static_cast<int> ((controlPhase + static_cast<int64_t> (idle)) % controlInterval);
                if (i == numSamples)
                    break;
            }
        }

        const double x = samples[i] * driveGain;
        const double a = std::abs (x);

        if (active)
        {
            if (a < detectorOffLevel)
                active = false;
        }
        else if (a >= detectorOnLevel)
        {
            active = true;
        }

        bool dynamics = true;
        if (active)
        {
            if (fade < 1.0)
                fade = std::min (fade + fadeStep, 1.0);
        }
        else if (fade > 0.0)
        {
            fade -= fadeStep;
            if (fade <= 0.0)
            {
                fade = 0.0;
                gainDb = velocity = transientDb = envelope = 0.0;
                followerGain = 1.0;
                dynamics = false;
            }
        }
        else
        {
            dynamics = false;
        }

        double y = x;
        if (dynamics)
        {
            if (a > envelope)
                envelope += (a - envelope) * envAttack;
            else
                envelope *= envRelease;

            window[windowIndex] = a;
            if (++windowIndex == windowLength)
                windowIndex = 0;
            ++windowCount;

            double t = 0.0;
            if (a > riseLevel && (a - previous) * sampleRate > 0.0)
            {
                // Most rises are either too small to count or large enough
                // for the 3 dB cap; only the band between needs the logarithm.
                const double now = std::max (a, 1.0e-9);
                const double before = std::max (previous, 1.0e-9);
                if (now > before * transientCapRatio)
                    t = 3.0;
                else if (now >= before * transientOnsetRatio)
                {
                    const double rise = 20.0 * inverseLn10 * std::log (now / before);
                    t = std::min (3.0, std::max (0.0, rise * 1000.0 - 1.0) * transientAmount * 0.05);
                }
            }
            if (! (t > transientDb))
                t = t + (transientDb - t) * transientRelease;
            transientDb = t;

            // Only the follower reads the envelope in dB and the window boost.
            if (controlPhase == 0)
            {
                const double envDb = 20.0 * std::log10 (std::max (envelope, 1.0e-12));
                if (envDb > -40.0)
                {
                    double boost = 0.0;
                    if (windowCount >= windowLength)
                    {
                        const double d = a - window[windowIndex];
                        if (d > 0.0 && a > riseLevel)
                            boost = std::min (6.0, 20.0 * std::log10 (std::max (a, 1.0e-9) / std::max (a - d, 1.0e-9)));
                    }
                    state.windowBoostDb = boost;

                    const double target = std::max (envDb, 0.0) + boost;
                    const double acceleration = (t - gainDb) * followW2 - followDamping * velocity
                        + (target - gainDb) * targetWeight;
                    velocity += acceleration * controlDt;
                    gainDb += velocity * controlDt;
                    if (gainDb < 0.0)
                    {
                        gainDb = 0.0;
                        if (velocity < 0.0)
                            velocity = 0.0;
                    }
                    followerGain = dbToGainNegated (gainDb);
                }
            }

            if (transientDb != cachedTransientDb)
            {
                cachedTransientDb = transientDb;
                transientGain = dbToGainNegated (transientDb);
            }
            const double gain = followerGain * transientGain;
            y = ((gain - 1.0) * fade + 1.0) * x;
        }

        samples[i] = y;

        if (++controlPhase >= controlInterval)
            controlPhase = 0;
        previous = a;
    }

    // Second pass: the flavour's filter and curve, the clamp and the
    // statistics. Nothing here feeds the dynamics above, so it runs apart.
    if (flavourIndex == modern && level == KernelChoice::Level::avx2)
    {
        ClipStretchStatistics stretch { 0.0, 0.0, 0 };
        wideKernels.modernStretch (samples, numSamples, limit, stretch);
        inputPeak = stretch.inputPeak;
        outputPeak = stretch.outputPeak;
        clipped = stretch.clipped;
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

    state.gainMemo = { gainDb, followerGain, cachedTransientDb, transientGain };

    state.gainDb = gainDb;
    state.gainVelocity = velocity;
    state.transientDb = transientDb;
    state.envelope = envelope;
    state.active = active;
    state.fade = fade;
    state.previousMagnitude = previous;
    state.windowCount = windowCount;
    state.windowIndex = windowIndex;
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
