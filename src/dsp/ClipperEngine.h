#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <limits>
#include <vector>

#include "dsp/Biquad.h"
#include "dsp/ClipStatistics.h"
#include "dsp/ClipperChannelState.h"
#include "dsp/FlavourIndex.h"
#include "dsp/simd/ClipperKernels.h"
#include "dsp/simd/KernelChoice.h"

// The plug-in's sound: at the oversampled rate, each sample gets the drive
// gain, a program-dependent gain reduction that acts only once the signal is
// loud, the flavour's soft-clip curve with its filter, and a hard clamp to the
// flavour's ceiling. The block's clip statistics are gathered on the way.
class ClipperEngine
{
public:
    enum Flavour
    {
        vintage = FlavourIndex::vintage,
        modern = FlavourIndex::modern,
        sharp = FlavourIndex::sharp
    };

    struct FlavourSettings
    {
        double responseMs;
        double targetWeight;
        double transientAmount;
        double windowMs;
    };

    static constexpr std::array<FlavourSettings, 3> flavourSettings { {
        { 160.0, 40.0, 0.3, 40.0 }, // VINTAGE
        { 65.0, 60.0, 0.75, 15.0 }, // MODERN
        { 100.0, 50.0, 0.55, 25.0 }, // SHARP
    } };

    // -0.3, -0.2 and -0.2 dBFS.
    static constexpr std::array<double, 3> flavourCeilings { { 0.96605, 0.97724, 0.97724 } };

    // Activity detector thresholds (-3.5 and -3.0 dBFS) and the level above
    // which rises feed the window boost and the transient term (-9 dBFS).
    static constexpr double detectorOffLevel = 0.66834;
    static constexpr double detectorOnLevel = 0.70795;
    static constexpr double riseLevel = 0.353975;

    ClipperEngine();

    // Every allocation: one state per clipped channel, windows sized for the
    // longest flavour so that later resets never allocate.
    void prepare (double oversampledRate, int blockSize, int numChannels);

    // Drive in dB (0..18) and flavour (0..2); a new flavour restarts every
    // channel's dynamics and filters.
    void setParameters (float driveDb, int flavourIndex);

    void updateCoefficients();
    void reset();
    void resetStatistics (int blockLength);

    // Clips the listed channels of buffer8x in place, the i-th with the i-th
    // channel state, after resetting the statistics; a listed channel the
    // buffer lacks is left out and its state waits.
    void processChannels (juce::AudioBuffer<double>& buffer8x, const std::vector<int>& channels, int numSamples);

    // The same for every channel but skipChannel, in order.
    void processBlock (juce::AudioBuffer<double>& buffer8x, int skipChannel, int numSamples);

    void processChannel (double* samples, int numSamples, ClipperChannelState& state, int channelIndex);

    // The current flavour's soft-clip curve, limited to [-1, 1].
    double shapeSample (double y) const noexcept;
    static double shapeSample (double y, int flavourIndex) noexcept;

    //==========================================================================
    double getSampleRate() const noexcept { return sampleRate; }
    int getNumChannels() const noexcept { return numChannels; }
    int getFlavour() const noexcept { return flavour; }
    double getCeiling() const noexcept { return ceiling; }
    int getWindowLength() const noexcept { return windowLength; }
    // The curve loop chosen by the last prepare.
    KernelChoice::Level getKernelLevel() const noexcept { return level; }

    std::vector<ClipperChannelState>& getChannelStates() noexcept { return channelStates; }
    const std::vector<ClipperChannelState>& getChannelStates() const noexcept { return channelStates; }

    ClipStatistics statistics;

private:
    double sampleRate = 384000.0;
    int numChannels = 0;
    int flavour = modern;
    double driveGain = 1.0;
    double driveGainDb = 0.0; // the drive that driveGain was computed for
    double ceiling = flavourCeilings[modern];

    double followW2 = 0.0;
    double followDamping = 0.0;
    double targetWeight = 0.0;
    double envAttack = 0.0;
    double envRelease = 0.0;
    int windowLength = 1;
    double transientAmount = 0.0;
    double transientRelease = 0.0;
    double transientOnsetRatio = 1.0; // below it the transient term is 0
    double transientCapRatio = std::numeric_limits<double>::infinity(); // above it the term is capped at 3 dB
    double controlDt = 0.0;
    int controlInterval = 1;
    double fadeStep = 0.0;
    BiquadCoefficients vintageFilter;
    BiquadCoefficients sharpFilter;

    std::vector<ClipperChannelState> channelStates;

    KernelChoice::Level level = KernelChoice::Level::plain;
    ClipperKernels wideKernels {};

    // The gain reduction's running values for one channel while a block runs;
    // the channel state keeps them between blocks.
    struct Dynamics
    {
        double gainDb, velocity, transientDb, envelope, fade, previous, followerGain, windowBoostDb;
        bool active;
        int64_t windowCount;
        int windowIndex, controlPhase;
        double* window;
    };

    // Detector, fade, envelope, window, transient term and follower for one
    // sample of driven magnitude a; true when the gain reduction applies to it.
    bool advanceDynamics (Dynamics& d, double a) const noexcept;

    // The parts of a sample's step that both paths share: the transient term
    // of a rise between onset and cap (floored magnitudes), and the follower's
    // update at a control point (the window already holding a).
    double transientRiseTerm (double now, double before) const noexcept;
    void updateFollower (Dynamics& d, double a) const noexcept;

    // The wide path's active stretches: a vector pass works out each sample's
    // magnitude and the class of its rise, the dB recursion runs sample by
    // sample on those and leaves each sample's gains here, and a vector pass
    // turns them into linear gains. Sized with the engine, so nothing is
    // allocated while processing.
    static constexpr int activeStretchLength = 256;
    static constexpr int stretchInputChunk = 32; // inputs worked out ahead of the recursion
    struct ActiveStretch
    {
        alignas (32) double magnitudes[activeStretchLength];
        alignas (32) double rises[activeStretchLength];
        alignas (32) double followerGains[activeStretchLength];
        alignas (32) double transientDb[activeStretchLength];
        alignas (32) double fades[activeStretchLength];
    };
    ActiveStretch activeStretch;

    // From sample `start` of an active (or fading) channel on, until it falls
    // idle or the stretch is full: returns the samples done.
    int processActiveStretch (double* samples, int start, int numSamples, Dynamics& d) noexcept;

    // The control phase `samples` later, without a division for the usual
    // short steps.
    int advancedPhase (int phase, int samples) const noexcept
    {
        const int next = phase + samples;
        if (next < controlInterval)
            return next;
        return next < 2 * controlInterval ? next - controlInterval : next % controlInterval;
    }

    // Writes count magnitudes into the window ring from d.windowIndex on.
    void writeWindow (Dynamics& d, const double* magnitudes, int count) const noexcept;

    // Clips `count` channels, state i on the channel channelOf (i).
    template <typename ChannelOfState>
    void processListed (juce::AudioBuffer<double>& buffer8x, size_t count, int numSamples, ChannelOfState channelOf);

    template <int flavourIndex>
    void processChannelFor (double* samples, int numSamples, ClipperChannelState& state, int channelIndex);
};
