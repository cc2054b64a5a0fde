#pragma once

// The inner loops of one oversampling stage, as plain functions so that the
// stage can take the baseline or the AVX2 versions at prepare time.
struct OversamplingKernels
{
    // `count` pairs of up-path outputs: the even and the odd phase of each
    // low-rate sample, times 2. x points at the newest sample of the first
    // output inside a history line (the taps reach back before it).
    using Up = void (*) (const double* x, int count, const double* evenTaps, int evenCount,
                         const double* oddTaps, int oddCount, double* out) noexcept;

    // `count` decimated outputs: even taps read the odd-indexed high-rate
    // samples (`newest`), odd taps the even-indexed ones (`older`), each a
    // history line positioned like x above.
    using Down = void (*) (const double* newest, const double* older, int count, const double* evenTaps,
                           int evenCount, const double* oddTaps, int oddCount, double* out) noexcept;

    // The down path's input split into its two lines: pairs[2i] goes to
    // older[i], pairs[2i + 1] to newest[i], for `count` pairs.
    using Split = void (*) (const double* pairs, int count, double* older, double* newest) noexcept;

    // No member initialisers: the struct stays trivial, so no constructor is
    // ever compiled into the wide file.
    Up up;
    Down down;
    Split split;
};

// The baseline loops (SSE2), the reference for every wider version.
OversamplingKernels plainOversamplingKernels() noexcept;

// Four outputs per register, fused multiply-adds in the plain tap order.
// Only call where KernelChoice reports avx2.
OversamplingKernels avx2OversamplingKernels() noexcept;
