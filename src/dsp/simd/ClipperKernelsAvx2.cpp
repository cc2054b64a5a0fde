// Compiled for AVX2 with FMA (this file only); see OversamplingKernelsAvx2.cpp
// for why nothing here is shared with other files.

#include "dsp/simd/ClipperKernels.h"

#if defined(__x86_64__) || defined(_M_X64)

 #include <immintrin.h>

namespace
{
// MODERN's knee (-0.4 dBFS; width = 1 - knee), as in the engine.
constexpr double modernKnee = 0.95499;

//==============================================================================
// e^x: x = k ln 2 + r with |r| <= ln 2 / 2 (ln 2 split in two parts, so r is
// exact to the last bits), e^r from its Taylor series to r^13 (the first term
// left out is below 5e-18 relative), and 2^k put into the exponent bits. Each
// Horner step rounds once; the result is within 2 ulp of e^x.
__m256d exponential (__m256d x) noexcept
{
    const __m256d limit = _mm256_set1_pd (700.0);
    x = _mm256_min_pd (_mm256_max_pd (x, _mm256_sub_pd (_mm256_setzero_pd(), limit)), limit);

    const __m256d k = _mm256_round_pd (_mm256_mul_pd (x, _mm256_set1_pd (1.4426950408889634073599)),
                                       _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    __m256d r = _mm256_fnmadd_pd (k, _mm256_set1_pd (6.93147180369123816490e-01), x);
    r = _mm256_fnmadd_pd (k, _mm256_set1_pd (1.90821492927058770002e-10), r);

    // 1/n! for n = 13 down to 0.
    static constexpr double inverseFactorials[] = {
        1.6059043836821614599e-10,
        2.0876756987868098979e-09,
        2.5052108385441718775e-08,
        2.7557319223985890653e-07,
        2.7557319223985890653e-06,
        2.4801587301587301587e-05,
        1.9841269841269841270e-04,
        1.3888888888888888889e-03,
        8.3333333333333333333e-03,
        4.1666666666666666667e-02,
        1.6666666666666666667e-01,
        5.0000000000000000000e-01,
        1.0,
        1.0,
    };
    __m256d p = _mm256_set1_pd (inverseFactorials[0]);
    for (int n = 1; n < 14; ++n)
        p = _mm256_fmadd_pd (p, r, _mm256_set1_pd (inverseFactorials[n]));

    // 2^k through the exponent field; |k| <= 1010 keeps it a normal number.
    const __m128i k32 = _mm256_cvtpd_epi32 (k);
    const __m256i biased = _mm256_add_epi64 (_mm256_cvtepi32_epi64 (k32), _mm256_set1_epi64x (1023));
    const __m256d scale = _mm256_castsi256_pd (_mm256_slli_epi64 (biased, 52));
    return _mm256_mul_pd (p, scale);
}

void exponentialValues (const double* in, double* out, int count) noexcept
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
        _mm256_storeu_pd (out + i, exponential (_mm256_loadu_pd (in + i)));
    if (i < count)
    {
        double lanes[4] = { 0.0, 0.0, 0.0, 0.0 };
        for (int k = 0; i + k < count; ++k)
            lanes[k] = in[i + k];
        _mm256_storeu_pd (lanes, exponential (_mm256_loadu_pd (lanes)));
        for (int k = 0; i + k < count; ++k)
            out[i + k] = lanes[k];
    }
}

//==============================================================================
inline __m256d select (__m256d mask, __m256d whenTrue, __m256d whenFalse) noexcept
{
    return _mm256_blendv_pd (whenFalse, whenTrue, mask);
}

// tanh of u >= 0 as 1 - 2 / (1 + e^(2u)), and exactly 1 from u = 20 on.
inline __m256d tanhOfNonNegative (__m256d u) noexcept
{
    const __m256d one = _mm256_set1_pd (1.0);
    const __m256d twenty = _mm256_set1_pd (20.0);
    const __m256d e = exponential (_mm256_mul_pd (_mm256_set1_pd (2.0), _mm256_min_pd (u, twenty)));
    const __m256d t = _mm256_sub_pd (one, _mm256_div_pd (_mm256_set1_pd (2.0), _mm256_add_pd (one, e)));
    return select (_mm256_cmp_pd (u, twenty, _CMP_GE_OQ), one, t);
}

// k + w tanh ((|y| - k) / w) with the sign of y, limited to [-1, 1]; up to
// the knee the sample passes unchanged.
inline __m256d modernCurve (__m256d y) noexcept
{
    const __m256d signBit = _mm256_set1_pd (-0.0);
    const __m256d one = _mm256_set1_pd (1.0);
    const __m256d m = _mm256_andnot_pd (signBit, y);
    const __m256d negative = _mm256_cmp_pd (y, _mm256_setzero_pd(), _CMP_LT_OQ);

    const __m256d knee = _mm256_set1_pd (modernKnee);
    const __m256d width = _mm256_sub_pd (one, knee);
    const __m256d u = _mm256_div_pd (_mm256_sub_pd (m, knee), width);

    __m256d shaped = _mm256_min_pd (_mm256_add_pd (knee, _mm256_mul_pd (width, tanhOfNonNegative (u))), one);
    shaped = select (negative, _mm256_max_pd (_mm256_xor_pd (shaped, signBit), _mm256_sub_pd (_mm256_setzero_pd(), one)), shaped);
    return select (_mm256_cmp_pd (m, knee, _CMP_LE_OQ), y, shaped);
}

void modernStretchAvx2 (double* samples, int count, double ceiling, ClipStretchStatistics& statistics) noexcept
{
    const __m256d signBit = _mm256_set1_pd (-0.0);
    const __m256d limit = _mm256_set1_pd (ceiling);
    const __m256d negativeLimit = _mm256_set1_pd (-ceiling);
    __m256d inputPeak = _mm256_setzero_pd(), outputPeak = _mm256_setzero_pd();
    __m256i clipped = _mm256_setzero_si256();

    const auto step = [&] (__m256d y) noexcept {
        const __m256d m = _mm256_andnot_pd (signBit, y);
        inputPeak = _mm256_max_pd (inputPeak, m);
        clipped = _mm256_sub_epi64 (clipped, _mm256_castpd_si256 (_mm256_cmp_pd (m, limit, _CMP_GT_OQ)));
        // Most samples of most signals lie below the knee: then the curve
        // passes them and its exponentials are skipped.
        const bool anyAboveKnee = _mm256_movemask_pd (_mm256_cmp_pd (m, _mm256_set1_pd (modernKnee), _CMP_GT_OQ)) != 0;
        __m256d z = anyAboveKnee ? modernCurve (y) : y;
        z = select (_mm256_cmp_pd (z, negativeLimit, _CMP_LT_OQ), negativeLimit, _mm256_min_pd (limit, z));
        outputPeak = _mm256_max_pd (outputPeak, _mm256_andnot_pd (signBit, z));
        return z;
    };

    int i = 0;
    for (; i + 4 <= count; i += 4)
        _mm256_storeu_pd (samples + i, step (_mm256_loadu_pd (samples + i)));

    if (i < count)
    {
        // The tail in one padded register; the padding's zeros count nowhere.
        double lanes[4] = { 0.0, 0.0, 0.0, 0.0 };
        for (int k = 0; i + k < count; ++k)
            lanes[k] = samples[i + k];
        _mm256_storeu_pd (lanes, step (_mm256_loadu_pd (lanes)));
        for (int k = 0; i + k < count; ++k)
            samples[i + k] = lanes[k];
    }

    alignas (32) double peaks[4];
    alignas (32) int64_t counts[4];
    _mm256_store_pd (peaks, inputPeak);
    for (double p : peaks)
        statistics.inputPeak = p > statistics.inputPeak ? p : statistics.inputPeak;
    _mm256_store_pd (peaks, outputPeak);
    for (double p : peaks)
        statistics.outputPeak = p > statistics.outputPeak ? p : statistics.outputPeak;
    _mm256_store_si256 (reinterpret_cast<__m256i*> (counts), clipped);
    statistics.clipped += counts[0] + counts[1] + counts[2] + counts[3];
}

int idleStretchAvx2 (double* samples, int count, double drive, double onLevel) noexcept
{
    const __m256d gain = _mm256_set1_pd (drive);
    const __m256d level = _mm256_set1_pd (onLevel);
    const __m256d signBit = _mm256_set1_pd (-0.0);
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m256d x = _mm256_mul_pd (_mm256_loadu_pd (samples + i), gain);
        const int loud = _mm256_movemask_pd (_mm256_cmp_pd (_mm256_andnot_pd (signBit, x), level, _CMP_GE_OQ));
        if (loud != 0)
        {
            // Up to the first loud sample, which stays as it was.
            int quiet = 0;
            while (((loud >> quiet) & 1) == 0)
                ++quiet;
            for (int k = 0; k < quiet; ++k)
                samples[i + k] *= drive;
            return i + quiet;
        }
        _mm256_storeu_pd (samples + i, x);
    }
    for (; i < count; ++i)
    {
        const double x = samples[i] * drive;
        if (_mm_cvtsd_f64 (_mm_andnot_pd (_mm_set_sd (-0.0), _mm_set_sd (x))) >= onLevel)
            return i;
        samples[i] = x;
    }
    return count;
}
} // namespace

ClipperKernels avx2ClipperKernels() noexcept
{
    return { modernStretchAvx2, idleStretchAvx2, exponentialValues };
}

#else
// Other processors never report AVX2, so this is never called there.
ClipperKernels avx2ClipperKernels() noexcept
{
    return {};
}
#endif
