// Compiled for AVX2 with FMA (this file only); see OversamplingKernelsAvx2.cpp
// for why nothing here is shared with other files.

#include "dsp/simd/TruePeakKernels.h"

#if defined(__x86_64__) || defined(_M_X64)

 #include <immintrin.h>

 #if defined(_MSC_VER) && ! defined(__clang__)
  #define K48_FORCE_INLINE __forceinline
 #else
  #define K48_FORCE_INLINE __attribute__ ((always_inline)) inline
 #endif

namespace
{
inline __m256d magnitude (__m256d x) noexcept
{
    return _mm256_andnot_pd (_mm256_set1_pd (-0.0), x);
}

// V registers of four outputs for each of P phases: every window vector is
// loaded once and used by all P phases.
template <int P, int V>
K48_FORCE_INLINE __m256d peakBlock (const double* window, const double* coefficients, int tapsPerPhase, __m256d peak) noexcept
{
    // One flat array: the compiler keeps it in registers (a nested one it
    // spilled to the stack on every tap).
    __m256d sum[P * V];
    for (int k = 0; k < P * V; ++k)
        sum[k] = _mm256_setzero_pd();

    for (int i = 0; i < tapsPerPhase; ++i)
    {
        __m256d taps[P];
        for (int p = 0; p < P; ++p)
            taps[p] = _mm256_broadcast_sd (coefficients + p * tapsPerPhase + i);
        for (int v = 0; v < V; ++v)
        {
            const __m256d samples = _mm256_loadu_pd (window + i + 4 * v);
            for (int p = 0; p < P; ++p)
                sum[p * V + v] = _mm256_fmadd_pd (taps[p], samples, sum[p * V + v]);
        }
    }

    for (int k = 0; k < P * V; ++k)
        peak = _mm256_max_pd (peak, magnitude (sum[k]));
    return peak;
}

template <int P>
double peakOfPhases (const double* window, int length, const double* coefficients, int tapsPerPhase) noexcept
{
    constexpr int wide = P == 1 ? 8 : 3; // registers of outputs per pass, within the sixteen
    __m256d peak = _mm256_setzero_pd();
    int n = 0;
    for (; n + 4 * wide <= length; n += 4 * wide)
        peak = peakBlock<P, wide> (window + n, coefficients, tapsPerPhase, peak);
    for (; n + 4 <= length; n += 4)
        peak = peakBlock<P, 1> (window + n, coefficients, tapsPerPhase, peak);

    if (n < length)
    {
        // The last one to three outputs from a whole register: the lanes past
        // the end read the window's padding and are masked out.
        const __m256d lane = _mm256_set_pd (3.0, 2.0, 1.0, 0.0);
        const __m256d valid = _mm256_cmp_pd (lane, _mm256_set1_pd (static_cast<double> (length - n)), _CMP_LT_OQ);
        const __m256d tail = peakBlock<P, 1> (window + n, coefficients, tapsPerPhase, _mm256_setzero_pd());
        peak = _mm256_max_pd (peak, _mm256_and_pd (tail, valid));
    }

    __m128d top = _mm_max_pd (_mm256_castpd256_pd128 (peak), _mm256_extractf128_pd (peak, 1));
    top = _mm_max_sd (top, _mm_unpackhi_pd (top, top));
    return _mm_cvtsd_f64 (top);
}

double interpolatedPeakAvx2 (const double* window, int length, const double* coefficients, int fractionalPhases,
                             int tapsPerPhase) noexcept
{
    double peak = 0.0;
    int p = 0;
    for (; p + 3 <= fractionalPhases; p += 3)
    {
        const double found = peakOfPhases<3> (window, length, coefficients + p * tapsPerPhase, tapsPerPhase);
        peak = found > peak ? found : peak;
    }
    for (; p < fractionalPhases; ++p)
    {
        const double found = peakOfPhases<1> (window, length, coefficients + p * tapsPerPhase, tapsPerPhase);
        peak = found > peak ? found : peak;
    }
    return peak;
}
} // namespace

TruePeakKernels avx2TruePeakKernels() noexcept
{
    return { interpolatedPeakAvx2 };
}

#else
// Other processors never report AVX2, so this is never called there.
TruePeakKernels avx2TruePeakKernels() noexcept
{
    return {};
}
#endif
