#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "dsp/KWeightingFilter.h"
#include "dsp/simd/LoudnessKernels.h"

// BS.1770 loudness of one signal: K-weighting of its main channels, the ring
// of 100 ms block energies and the 3-second value, and where asked the gated
// integrated loudness and the loudness range. The metering engine keeps one
// for its input (3-second value only) and one for its output.
//
// Threads: prepare allocates; process and reset run on the audio thread. The
// 3-second value is an atomic that any thread may read.
class LoudnessMeter
{
public:
    static constexpr int ringSize = 30; // 100 ms blocks in 3 s
    static constexpr int histogramBins = 750; // 0.1 LU bins from -70 to +5 LUFS
    static constexpr float noLoudness = -100.0f; // a reading at or below it is no measurement

    static double loudnessFromMeanSquare (double meanSquare) noexcept;
    static int loudnessBinIndex (double loudness) noexcept;
    static double loudnessBinCentre (int bin) noexcept;

    // a minus b in LU, NaN while either is no measurement.
    static float difference (float a, float b) noexcept;

    // What a meter keeps besides the 3-second value.
    enum class Readings
    {
        shortTermOnly,
        gated // also the integrated loudness and the loudness range
    };

    // Measures the listed buffer channels with their BS.1770 weights (a
    // channel without a weight counts 1). Takes the wide kernel when the
    // processor has it. Every allocation; then reset().
    void prepare (double sampleRate, const std::vector<int>& channels, const std::vector<double>& weights,
                  Readings readings);

    // Clears the block ring and the gating histograms; the filters keep running.
    void reset() noexcept;

    void process (const juce::AudioBuffer<double>& buffer, int numSamples) noexcept;

    // a.process (bufferA, numSamples) and b.process (bufferB, numSamples),
    // with the same results: where the stretches that each cuts at its 100 ms
    // blocks have the same length, the wide kernel runs the two meters'
    // channels side by side, so that their filters' recursions hide each
    // other's latency.
    static void processPair (LoudnessMeter& a, const juce::AudioBuffer<double>& bufferA, LoudnessMeter& b,
                             const juce::AudioBuffer<double>& bufferB, int numSamples) noexcept;

    // Any thread.
    float getShortTermLufs() const noexcept { return shortTermLufs.load (std::memory_order_relaxed); }

    // Audio thread, with gated readings: recomputed whenever a 100 ms block finishes.
    float getIntegratedLoudness() const noexcept { return integratedReading; }
    float getLoudnessRange() const noexcept { return rangeReading; }
    bool hasGatedBlock() const noexcept { return gatingCountTotal > 0; }
    bool usesWideKernel() const noexcept { return wideKernel; }

private:
    // Adds the weighted K-filtered energy of `length` samples from `start`.
    void accumulate (const juce::AudioBuffer<double>& buffer, int start, int length) noexcept;
    void accumulateWide (const juce::AudioBuffer<double>& buffer, int start, int length) noexcept;
    // accumulate, then the end of a 100 ms block when the stretch reaches it.
    void addStretch (const juce::AudioBuffer<double>& buffer, int start, int length) noexcept;
    // The lanes of a wide kernel call for a stretch: returns their number.
    int listLanes (const juce::AudioBuffer<double>& buffer, int start, size_t* filterOfLane, const double** inputs,
                   TransposedBiquad** shelves, TransposedBiquad** highPasses) noexcept;
    void addLaneSums (const size_t* filterOfLane, const double* sums, int lanes) noexcept;
    void endStretch (int length) noexcept;
    void finishBlock() noexcept;
    void updateGatedReadings() noexcept;
    // Mean of the count newest ring entries.
    double meanOfNewest (int count) const noexcept;
    float computeIntegratedLoudness() const noexcept;
    float computeLoudnessRange() const noexcept;

    std::vector<int> channels;
    std::vector<double> weights;
    std::vector<KWeightingFilter> filters;

    int blockLength = 4800;
    int blockSamples = 0;
    double blockSum = 0.0;
    std::vector<double> ring;
    int ringIndex = 0; // the next slot
    int blocksSeen = 0;

    bool gated = false;
    std::vector<double> gatingEnergy;
    std::vector<int64_t> gatingCount;
    double gatingEnergyTotal = 0.0;
    int64_t gatingCountTotal = 0;
    std::vector<int64_t> shortTermHistogram;
    double shortTermEnergyTotal = 0.0;
    int64_t shortTermCountTotal = 0;
    float integratedReading = noLoudness;
    float rangeReading = 0.0f;

    // The wide kernel and its per-call lists, one entry per lane.
    bool wideKernel = false;
    LoudnessKernels kernels {};
    std::vector<size_t> laneFilters;
    std::vector<const double*> laneInputs;
    std::vector<TransposedBiquad*> laneShelves, laneHighPasses;
    std::vector<double> laneSums;

    std::atomic<float> shortTermLufs { noLoudness };
};
