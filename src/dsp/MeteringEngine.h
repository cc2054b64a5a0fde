#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "dsp/Ballistics.h"
#include "dsp/ChannelMap.h"
#include "dsp/ClipStatistics.h"
#include "dsp/KWeightingFilter.h"
#include "dsp/MeterSnapshot.h"
#include "dsp/SnapshotPublisher.h"
#include "dsp/TruePeakMeter.h"

// The processor's measuring instrument: BS.1770 loudness of the input and the
// output (3-second values, gated integrated loudness, loudness range), the
// output's true peak and LFE peak, the readout ballistics behind the meter
// snapshot, and the MATCH compensation gains.
//
// Threads: everything that measures runs on the audio thread. The snapshot,
// the two 3-second values and the MATCH fields are published for readers on
// other threads (atomics and a sequence-counted snapshot), so the editor reads
// them without a lock through the const readers below.
class MeteringEngine
{
public:
    static constexpr int ringSize = 30; // 100 ms blocks in 3 s
    static constexpr int histogramBins = 750; // 0.1 LU bins from -70 to +5 LUFS
    static constexpr float noLoudness = -100.0f;

    MeteringEngine();

    //==========================================================================
    // Loudness conversions.
    static double loudnessFromMeanSquare (double meanSquare) noexcept;
    static int loudnessBinIndex (double loudness) noexcept;
    static double loudnessBinCentre (int bin) noexcept;

    //==========================================================================
    // Configures everything for the rate and layout, then reset (true).
    void prepare (double sampleRate, const ChannelMap& map, const std::vector<int>& groups,
                  const std::vector<double>& weights);

    // Clears the accumulated readouts and loudness; the filters keep running.
    // With clearMatch the MATCH gains are cleared and MATCH is cancelled.
    void reset (bool clearMatch);

    void processInputBlock (const juce::AudioBuffer<double>& buffer, int numSamples) noexcept;
    void processOutputBlock (const juce::AudioBuffer<double>& buffer, int numSamples) noexcept;

    // Recomputed whenever a 100 ms output block finishes.
    float getIntegratedLoudness() const noexcept { return integratedReading; }
    float getLoudnessRange() const noexcept { return rangeReading; }

    //==========================================================================
    // Readout ballistics from the clipper's statistics of one block and the
    // true peak of the finished output block (linear).
    void updateReadoutStatistics (const ClipStatistics& s, double outputTruePeak) noexcept;

    // The whole snapshot step of a processed block, after the ceiling and Trim
    // and before the MATCH gain: true peak of the block, readout statistics,
    // output loudness, then the new snapshot, which is published and returned.
    MeterSnapshot updateMeterSnapshot (const juce::AudioBuffer<double>& buffer, int numSamples,
                                       const ClipStatistics& s) noexcept;

    // Any thread: the last published snapshot, always one whole record.
    MeterSnapshot readSnapshot() const noexcept { return snapshot.read(); }

    //==========================================================================
    // MATCH. The difference is input minus output 3-second loudness in LU,
    // NaN while either has no measurement.
    float getLoudnessDifference() const noexcept;
    bool captureMatch() noexcept;
    void clearMatch() noexcept;
    float getMatchDrift() const noexcept;

    // The Match branch of the parameter listener, on whatever thread changes
    // the parameter. Returns the value the processor's matchValue takes: 1 when
    // a capture is in force, 0 otherwise (a failed capture also raises the
    // cancelled flag).
    float matchParameterChanged (float newValue) noexcept;

    // Multiplies the block by the processed-side or bypass-side MATCH gain
    // while a capture is in force.
    void applyMatchGain (juce::AudioBuffer<double>& buffer, int numSamples, int numChannels,
                         bool bypassed) const noexcept;

    bool isMatchEngaged() const noexcept { return matchEngaged.load(); }
    bool isMatchCancelled() const noexcept { return matchCancelled.load(); }
    // Clears the cancelled flag and tells whether it was set (the editor's side).
    bool takeMatchCancelled() noexcept { return matchCancelled.exchange (false); }

    float getProcessedMatchGainDb() const noexcept { return processedMatchGainDb.load(); }
    float getBypassMatchGainDb() const noexcept { return bypassMatchGainDb.load(); }
    float getCapturedDifferenceDb() const noexcept { return capturedDifferenceDb.load(); }

    //==========================================================================
    // Any thread.
    float getOutputShortTermLufs() const noexcept { return outputShortTermLufs.load (std::memory_order_relaxed); }
    float getInputShortTermLufs() const noexcept { return inputShortTermLufs.load (std::memory_order_relaxed); }

    // Audio thread (or tests).
    double getLfePeak() const noexcept { return lfePeak; }
    bool hasGatedBlock() const noexcept { return gatingCountTotal > 0; }
    int getBlockLength() const noexcept { return blockLength; }
    int getPeakHoldSamples() const noexcept { return peakHoldSamples; }
    double getSampleRate() const noexcept { return sampleRate; }
    const TruePeakMeter& getTruePeakMeter() const noexcept { return truePeakMeter; }
    bool usesWideLoudnessKernel() const noexcept { return wideLoudness; }

private:
    // Runs the K-weighting over the main channels into blockSum and calls
    // finishBlock whenever a 100 ms block is complete.
    template <typename FinishBlock>
    void feedLoudness (std::vector<KWeightingFilter>& filters, double& blockSum, int& blockSamples,
                       const juce::AudioBuffer<double>& buffer, int numSamples, FinishBlock&& finishBlock) noexcept;

    // Stores the finished block's mean square in the ring and starts the next block.
    void storeBlock (double& blockSum, int& blockSamples, std::vector<double>& ring, int& ringIndex,
                     int& blocksSeen) const noexcept;
    // Mean of the count newest ring entries; ringIndex is the next slot.
    static double meanOfNewest (const std::vector<double>& ring, int ringIndex, int count) noexcept;
    static float shortTermLoudness (const std::vector<double>& ring, int ringIndex, int blocksSeen) noexcept;
    void finishOutputBlock() noexcept;
    float computeIntegratedLoudness() const noexcept;
    float computeLoudnessRange() const noexcept;
    void finishInputBlock() noexcept;
    void resetReadoutStates() noexcept;

    //==========================================================================
    double sampleRate = 48000.0;
    int totalChannels = 0, mainChannelCount = 0;
    std::vector<int> mainChannels, lfeChannels;
    std::vector<int> loudnessGroups;
    std::vector<double> loudnessWeights;

    int peakHoldSamples = 0;
    double peakDecay = 1.0;
    double signalAttack = 0.0, clipAttack = 0.0;
    int releaseHoldSamples = 0;
    double release = 1.0;

    // Readout states.
    BallisticsState inputPeakHold, outputPeakHold, clipDepthHold;
    double truePeakMax = 0.0;
    double clipRatio = 0.0;
    BallisticsState signalLevel, clipActivity;
    double clipShareFront = 0.0, clipShareSurround = 0.0, clipShareHeight = 0.0;
    int smoothingStep = -1; // the block step that smoothing was computed for
    double smoothing = 0.0;

    TruePeakMeter truePeakMeter;

    // Output loudness.
    std::vector<KWeightingFilter> outputFilters;
    int blockLength = 4800;
    int outputBlockSamples = 0;
    double outputBlockSum = 0.0;
    std::vector<double> outputRing;
    int outputRingIndex = 0, outputBlocksSeen = 0;
    std::vector<double> gatingEnergy;
    std::vector<int64_t> gatingCount;
    double gatingEnergyTotal = 0.0;
    int64_t gatingCountTotal = 0;
    std::vector<int64_t> shortTermHistogram;
    double shortTermEnergyTotal = 0.0;
    int64_t shortTermCountTotal = 0;
    float integratedReading = noLoudness;
    float rangeReading = 0.0f;

    // The wide K-weighting kernel and its per-call lists (sized in prepare).
    bool wideLoudness = false;
    LoudnessKernels loudnessKernels {};
    std::vector<size_t> laneFilters;
    std::vector<const double*> laneInputs;
    std::vector<TransposedBiquad*> laneShelves, laneHighPasses;
    std::vector<double> laneSums;

    // Input loudness.
    std::vector<KWeightingFilter> inputFilters;
    int inputBlockSamples = 0;
    double inputBlockSum = 0.0;
    std::vector<double> inputRing;
    int inputRingIndex = 0, inputBlocksSeen = 0;

    // Published for other threads.
    std::atomic<float> outputShortTermLufs { noLoudness };
    std::atomic<float> inputShortTermLufs { noLoudness };
    std::atomic<float> processedMatchGainDb { 0.0f };
    std::atomic<float> bypassMatchGainDb { 0.0f };
    std::atomic<float> capturedDifferenceDb { 0.0f };
    std::atomic<bool> matchCancelled { false };
    std::atomic<bool> matchEngaged { false };

    double lfePeak = 0.0;

    SnapshotPublisher<MeterSnapshot> snapshot;
};
