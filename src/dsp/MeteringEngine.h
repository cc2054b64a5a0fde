#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

#include "dsp/ChannelMap.h"
#include "dsp/ClipStatistics.h"
#include "dsp/LoudnessMeter.h"
#include "dsp/MatchGain.h"
#include "dsp/MeterSnapshot.h"
#include "dsp/ReadoutBallistics.h"
#include "dsp/SnapshotPublisher.h"
#include "dsp/TruePeakMeter.h"

// The processor's measuring instrument: owns the input and output loudness
// meters, the output's true peak and LFE peak, the readout ballistics and
// MATCH, and publishes the meter snapshot of every processed block.
//
// Threads: everything that measures runs on the audio thread. The snapshot,
// the two 3-second values and the MATCH fields are published for readers on
// other threads (atomics and a sequence-counted snapshot), so the editor reads
// them without a lock through the const readers below.
class MeteringEngine
{
public:
    static constexpr int ringSize = LoudnessMeter::ringSize;
    static constexpr int histogramBins = LoudnessMeter::histogramBins;
    static constexpr float noLoudness = LoudnessMeter::noLoudness;

    MeteringEngine();

    //==========================================================================
    // Loudness conversions.
    static double loudnessFromMeanSquare (double meanSquare) noexcept
    {
        return LoudnessMeter::loudnessFromMeanSquare (meanSquare);
    }
    static int loudnessBinIndex (double loudness) noexcept { return LoudnessMeter::loudnessBinIndex (loudness); }
    static double loudnessBinCentre (int bin) noexcept { return LoudnessMeter::loudnessBinCentre (bin); }

    //==========================================================================
    // Configures everything for the rate and layout, then reset (true).
    void prepare (double sampleRate, const ChannelMap& map, const std::vector<int>& groups,
                  const std::vector<double>& weights);

    // Clears the accumulated readouts and loudness; the filters keep running.
    // With clearMatch the MATCH gains are cleared and MATCH is cancelled.
    void reset (bool clearMatch);

    void processInputBlock (const juce::AudioBuffer<double>& buffer, int numSamples) noexcept;
    void processOutputBlock (const juce::AudioBuffer<double>& buffer, int numSamples) noexcept;

    // a.processOutputBlock (bufferA, numSamples), then b's, with the same
    // results; their loudness filters run side by side where they can.
    static void processOutputBlocks (MeteringEngine& a, const juce::AudioBuffer<double>& bufferA, MeteringEngine& b,
                                     const juce::AudioBuffer<double>& bufferB, int numSamples) noexcept;

    // Recomputed whenever a 100 ms output block finishes.
    float getIntegratedLoudness() const noexcept { return outputLoudness.getIntegratedLoudness(); }
    float getLoudnessRange() const noexcept { return outputLoudness.getLoudnessRange(); }

    //==========================================================================
    // Readout ballistics from the clipper's statistics of one block and the
    // true peak of the finished output block (linear).
    void updateReadoutStatistics (const ClipStatistics& s, double outputTruePeak) noexcept
    {
        readouts.update (s, outputTruePeak);
    }

    // The whole snapshot step of a processed block, after the ceiling and Trim
    // and before the MATCH gain: true peak of the block, readout statistics,
    // output loudness, then the new snapshot, which is published and returned.
    MeterSnapshot updateMeterSnapshot (const juce::AudioBuffer<double>& buffer, int numSamples,
                                       const ClipStatistics& s) noexcept;

    // processInputBlock (input, numSamples), then the snapshot step of the
    // output block, with the same results; the input's and the output's
    // loudness filters run side by side.
    MeterSnapshot updateMeterSnapshot (const juce::AudioBuffer<double>& input, const juce::AudioBuffer<double>& output,
                                       int numSamples, const ClipStatistics& s) noexcept;

    // Any thread: the last published snapshot, always one whole record.
    MeterSnapshot readSnapshot() const noexcept { return snapshot.read(); }

    //==========================================================================
    // MATCH. The difference is input minus output 3-second loudness in LU,
    // NaN while either has no measurement.
    float getLoudnessDifference() const noexcept;
    bool captureMatch() noexcept { return match.capture (getLoudnessDifference()); }
    void clearMatch() noexcept { match.clear(); }
    float getMatchDrift() const noexcept { return getLoudnessDifference() - getCapturedDifferenceDb(); }

    // The Match branch of the parameter listener, on whatever thread changes
    // the parameter. Returns the value the processor's matchValue takes: 1 when
    // a capture is in force, 0 otherwise (a failed capture also raises the
    // cancelled flag).
    float matchParameterChanged (float newValue) noexcept
    {
        return match.parameterChanged (newValue, getLoudnessDifference());
    }

    // Multiplies the block by the processed-side or bypass-side MATCH gain
    // while a capture is in force.
    void applyMatchGain (juce::AudioBuffer<double>& buffer, int numSamples, int numChannels,
                         bool bypassed) const noexcept
    {
        match.apply (buffer, numSamples, numChannels, bypassed);
    }

    bool isMatchEngaged() const noexcept { return match.isEngaged(); }
    bool isMatchCancelled() const noexcept { return match.isCancelled(); }
    // Clears the cancelled flag and tells whether it was set (the editor's side).
    bool takeMatchCancelled() noexcept { return match.takeCancelled(); }

    float getProcessedMatchGainDb() const noexcept { return match.getProcessedGainDb(); }
    float getBypassMatchGainDb() const noexcept { return match.getBypassGainDb(); }
    float getCapturedDifferenceDb() const noexcept { return match.getCapturedDifferenceDb(); }

    //==========================================================================
    // Any thread.
    float getOutputShortTermLufs() const noexcept { return outputLoudness.getShortTermLufs(); }
    float getInputShortTermLufs() const noexcept { return inputLoudness.getShortTermLufs(); }

    // Audio thread (or tests).
    double getLfePeak() const noexcept { return lfePeak; }
    bool hasGatedBlock() const noexcept { return outputLoudness.hasGatedBlock(); }
    int getPeakHoldSamples() const noexcept { return readouts.getPeakHoldSamples(); }
    double getSampleRate() const noexcept { return sampleRate; }
    bool usesWideLoudnessKernel() const noexcept { return outputLoudness.usesWideKernel(); }

private:
    void updateLfePeak (const juce::AudioBuffer<double>& buffer, int numSamples) noexcept;
    MeterSnapshot publishSnapshot() noexcept;

    double sampleRate = 48000.0;
    bool prepared = false;
    std::vector<int> lfeChannels;

    LoudnessMeter inputLoudness, outputLoudness;
    TruePeakMeter truePeakMeter;
    double lfePeak = 0.0;
    ReadoutBallistics readouts;
    MatchGain match;

    SnapshotPublisher<MeterSnapshot> snapshot;
};
