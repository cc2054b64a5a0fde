#pragma once

#include <vector>

#include "dsp/simd/KernelChoice.h"
#include "dsp/simd/OversamplingKernels.h"

// One 2x stage of the oversampler: a short low-pass FIR run in polyphase form
// on the way up (two phases per low-rate sample, gain 2) and as a decimating
// FIR on the way down. Histories carry over between calls.
//
// Each channel keeps its history at the front of a contiguous line; a call
// works through its samples in chunks appended behind that history, so every
// tap loop reads consecutive memory and several outputs are summed at once.
// Every output is summed tap by tap in the same order as the plain form.
class OversamplingStage
{
public:
    void setCoefficients (const double* taps, int count);

    // Sizes the histories for numChannels channels; allocates.
    void prepare (int numChannels);
    void reset() noexcept;
    // Zeroes one channel's histories; the others run on.
    void resetChannel (int channel) noexcept;

    // Writes 2 x numSamples samples per channel.
    void upsample (const double* const* in, int numSamples, double* const* out, int numChannels) noexcept;

    // Writes numHighRateSamples / 2 samples per channel.
    void downsample (const double* const* in, int numHighRateSamples, double* const* out, int numChannels) noexcept;

    int getTapCount() const noexcept { return tapCount; }
    int getNumChannels() const noexcept { return numChannels; }
    // The inner loops chosen by the last prepare.
    KernelChoice::Level getKernelLevel() const noexcept { return level; }

    // Low-rate samples (inputs up, outputs down) handled per chunk.
    static constexpr int chunkSize = 128;
    // Outputs per chunk on the way down: a multiple of the wide kernel's
    // widest pass (28 outputs), so that few outputs take its narrower ones.
    static constexpr int downChunkSize = 112;

    // Room past a chunk's end: the wide kernels compute whole registers of
    // four outputs and drop the lanes that read it.
    static constexpr int linePadding = 4;

private:
    std::vector<double> coefficients; // tap 0 applies to the newest sample
    int tapCount = 0;
    int numChannels = 0;

    // Per channel: historyLength past samples, then room for one chunk (and
    // the padding).
    std::vector<std::vector<double>> upHistories;
    // Down path, per channel: the odd-indexed and the even-indexed high-rate
    // samples, each a line like the up history.
    std::vector<std::vector<double>> downHistories;
    std::vector<std::vector<double>> downEvenHistories;

    int historyLength = 0; // (tapCount - 1) / 2 past samples per line
    int evenTapCount = 0; // (tapCount + 1) / 2
    int oddTapCount = 0; // (tapCount - 1) / 2
    std::vector<double> evenTaps, oddTaps;

    KernelChoice::Level level = KernelChoice::Level::plain;
    OversamplingKernels kernels = plainOversamplingKernels();
};
