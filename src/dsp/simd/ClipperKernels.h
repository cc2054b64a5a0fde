#pragma once

#include <cstdint>

// What the clipper's curve stage saw over a stretch of samples.
struct ClipStretchStatistics
{
    double inputPeak; // largest magnitude reaching the curve
    double outputPeak; // largest magnitude after the clamp (when clamped here)
    int64_t clipped; // magnitudes reaching the curve above the ceiling
};

// The clipper's per-sample curve stage as plain functions, so the engine can
// take the AVX2 versions at prepare time (the baseline engine keeps its own
// fused loop, the reference these are tested against).
struct ClipperKernels
{
    // MODERN's curve stage in place over `count` samples of one channel: adds
    // to `statistics` what reaches the curve, replaces each sample by the
    // soft-clip curve clamped to +-ceiling and takes the output peak. (The
    // other flavours' filters are recursions that set their pace; they keep
    // the engine's own loop.)
    using ModernStretch = void (*) (double* samples, int count, double ceiling, ClipStretchStatistics& statistics) noexcept;

    // e^x for each of `count` values, within 2 ulp for |x| up to 700; the
    // curve's exponential, exposed for its own test.
    using Exponential = void (*) (const double* in, double* out, int count) noexcept;

    // The leading samples of `count` that stay below onLevel once multiplied
    // by drive: they are replaced by that product and their number returned.
    using IdleStretch = int (*) (double* samples, int count, double drive, double onLevel) noexcept;

    ModernStretch modernStretch;
    IdleStretch idleStretch;
    Exponential exponential;
};

// Only call where KernelChoice reports avx2.
ClipperKernels avx2ClipperKernels() noexcept;
