#pragma once

#include "dsp/Biquad.h"

// The loudness meter's per-sample work as a plain function, so that the
// metering engine can take the AVX2 version at prepare time.
struct LoudnessKernels
{
    // For each of `count` channels: runs channel k's shelf, then its high-pass,
    // over `length` samples of inputs[k] (states updated in place) and stores
    // the sum of the squared outputs in sums[k]. Channels run side by side.
    using WeightedSquares = void (*) (const double* const* inputs, int count, int length, TransposedBiquad* const* shelves,
                                      TransposedBiquad* const* highPasses, double* sums) noexcept;

    WeightedSquares weightedSquares;
};

// Only call where KernelChoice reports avx2.
LoudnessKernels avx2LoudnessKernels() noexcept;
