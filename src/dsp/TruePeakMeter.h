#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

#include "dsp/simd/KernelChoice.h"
#include "dsp/simd/TruePeakKernels.h"

// Inter-sample peak of a block after ITU-R BS.1770 Annex 2: each channel is
// interpolated 4x (up to 48 kHz class rates) or 2x (88.2 and 96 kHz) by a
// polyphase windowed-sinc filter, and the largest magnitude over all
// channels and phases is the block's true peak. Rates above that are only
// rectified. The filter histories run on across blocks.
class TruePeakMeter
{
public:
    // Designs the filter and sizes the histories (all allocation happens here).
    void prepare (double sampleRate, int numChannels);

    // Largest linear true peak of the first numSamples samples of the first
    // prepared channels of buffer; 0 for a buffer marked clear. Non-finite
    // samples count as silence.
    double process (const juce::AudioBuffer<double>& buffer, int numSamples) noexcept;

    // Zeroes the histories.
    void reset() noexcept;

    int getOversamplingFactor() const noexcept { return factor; }
    int getTotalTaps() const noexcept { return factor * tapsPerPhase; }
    // The interpolation loop chosen by the last prepare.
    KernelChoice::Level getKernelLevel() const noexcept { return level; }

private:
    double processChannel (int channel, const double* samples, int numSamples) noexcept;

    // The interpolation with the design's sizes known at compile time.
    template <int Factor, int TapsPerPhase>
    double interpolateChannel (double* channelHistory, const double* samples, int numSamples) noexcept;

    int factor = 1;
    int tapsPerPhase = 0;
    int numChannels = 0;

    // coefficients[(phase - 1) * tapsPerPhase + i]: tap i (oldest sample
    // first) of the fractional phases 1..factor-1; phase 0 is the delayed input
    // sample itself.
    std::vector<double> coefficients;

    // Per channel, the last tapsPerPhase - 1 input samples.
    std::vector<double> history;

    // Work space for one chunk: the history followed by the chunk's samples,
    // and room past them for the wide kernel's last register.
    static constexpr int chunkSize = 256;
    static constexpr int windowPadding = 4;
    std::vector<double> window;

    KernelChoice::Level level = KernelChoice::Level::plain;
    TruePeakKernels kernels = plainTruePeakKernels();
};
