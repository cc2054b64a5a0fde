#pragma once

// The true-peak meter's interpolation as a plain function, so that the meter
// can take the baseline or the AVX2 version at prepare time.
struct TruePeakKernels
{
    // Largest magnitude over `length` outputs of each fractional phase:
    // output n of phase p is the sum over i of
    // coefficients[p * tapsPerPhase + i] x window[n + i], tap 0 first.
    using InterpolatedPeak = double (*) (const double* window, int length, const double* coefficients,
                                         int fractionalPhases, int tapsPerPhase) noexcept;

    InterpolatedPeak interpolatedPeak;
};

TruePeakKernels plainTruePeakKernels() noexcept;

// Only call where KernelChoice reports avx2.
TruePeakKernels avx2TruePeakKernels() noexcept;
