#pragma once

#include <cstdint>

// What the clipper's curve stage saw over a stretch of samples.
struct ClipStretchStatistics
{
    double inputPeak; // largest magnitude reaching the curve
    double outputPeak; // largest magnitude after the clamp (when clamped here)
    int64_t clipped; // magnitudes reaching the curve above the ceiling
};

// Where a rise of the driven magnitude from one sample to the next starts to
// count for the clipper's transient term, and where the term reaches its cap.
struct TransientRiseLimits
{
    double riseLevel; // magnitudes at or below it never count
    double sampleRate; // a rise is (now - before) x sampleRate
    double onsetRatio; // now / before below it: no term
    double capRatio; // now / before above it: the 3 dB cap
};

// The clipper's per-sample stages as plain functions, so the engine can take
// the AVX2 versions at prepare time (the baseline engine keeps its own fused
// loops, the reference these are tested against).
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
    // by drive: they are replaced by that product, `peak` takes their largest
    // magnitude and their number is returned.
    using IdleStretch = int (*) (double* samples, int count, double drive, double onLevel, double& peak) noexcept;

    // The gain reduction of an active stretch whose dB recursion has run, in
    // place over `count` samples: x = sample x drive becomes
    // ((G - 1) x fades[i] + 1) x x, with G = followerGains[i] x
    // 10^(-transientDb[i] / 20) through the exponential below (0 dB gives
    // exactly 1, and a fade of 0 leaves x).
    using ActiveGains = void (*) (double* samples, int count, double drive, const double* followerGains,
                                  const double* transientDb, const double* fades) noexcept;

    // The inputs of the gain reduction's recursion over `count` samples:
    // magnitudes[i] = |samples[i] x drive|, and in rises[i] the transient term
    // the rise into sample i calls for: 0 (no rise, or one below the onset),
    // 3 (the cap), or -1 where it lies between and takes the logarithm.
    // `previous` is the magnitude before samples[0].
    using StretchInputs = void (*) (const double* samples, int count, double drive, double previous,
                                    const TransientRiseLimits& limits, double* magnitudes, double* rises) noexcept;

    ModernStretch modernStretch;
    IdleStretch idleStretch;
    Exponential exponential;
    ActiveGains activeGains;
    StretchInputs stretchInputs;
};

// Only call where KernelChoice reports avx2.
ClipperKernels avx2ClipperKernels() noexcept;
