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
// e^r for |r| <= ln 2 / 2 from its Taylor series to r^13 (the first term left
// out is below 5e-18 relative); each Horner step rounds once.
inline __m256d exponentialOfReduced (__m256d r) noexcept
{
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
    return p;
}

// e^x: x = k ln 2 + r with |r| <= ln 2 / 2 (ln 2 split in two parts, so r is
// exact to the last bits), e^r as above, and 2^k put into the exponent bits.
// The result is within 2 ulp of e^x.
__m256d exponential (__m256d x) noexcept
{
    const __m256d limit = _mm256_set1_pd (700.0);
    x = _mm256_min_pd (_mm256_max_pd (x, _mm256_sub_pd (_mm256_setzero_pd(), limit)), limit);

    const __m256d k = _mm256_round_pd (_mm256_mul_pd (x, _mm256_set1_pd (1.4426950408889634073599)),
                                       _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    __m256d r = _mm256_fnmadd_pd (k, _mm256_set1_pd (6.93147180369123816490e-01), x);
    r = _mm256_fnmadd_pd (k, _mm256_set1_pd (1.90821492927058770002e-10), r);
    const __m256d p = exponentialOfReduced (r);

    // 2^k through the exponent field; |k| <= 1010 keeps it a normal number.
    const __m128i k32 = _mm256_cvtpd_epi32 (k);
    const __m256i biased = _mm256_add_epi64 (_mm256_cvtepi32_epi64 (k32), _mm256_set1_epi64x (1023));
    const __m256d scale = _mm256_castsi256_pd (_mm256_slli_epi64 (biased, 52));
    return _mm256_mul_pd (p, scale);
}

// Up to this magnitude of x (a little below ln 2 / 2) the reduction above
// takes k = 0, r = x and a scale of 1: e^x is the series alone, the same
// value that exponential gives.
constexpr double unreducedLimit = 0.3465;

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

int idleStretchAvx2 (double* samples, int count, double drive, double onLevel, double& peak) noexcept
{
    const __m256d gain = _mm256_set1_pd (drive);
    const __m256d level = _mm256_set1_pd (onLevel);
    const __m256d signBit = _mm256_set1_pd (-0.0);

    // Eight samples a step into two running maxima, so that neither chain of
    // maxima holds the scan back.
    __m256d peaks[2] = { _mm256_setzero_pd(), _mm256_setzero_pd() };
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const __m256d x0 = _mm256_mul_pd (_mm256_loadu_pd (samples + i), gain);
        const __m256d x1 = _mm256_mul_pd (_mm256_loadu_pd (samples + i + 4), gain);
        const __m256d m0 = _mm256_andnot_pd (signBit, x0);
        const __m256d m1 = _mm256_andnot_pd (signBit, x1);
        const __m256d loud = _mm256_or_pd (_mm256_cmp_pd (m0, level, _CMP_GE_OQ), _mm256_cmp_pd (m1, level, _CMP_GE_OQ));
        if (_mm256_movemask_pd (loud) != 0)
            break;
        peaks[0] = _mm256_max_pd (peaks[0], m0);
        peaks[1] = _mm256_max_pd (peaks[1], m1);
        _mm256_storeu_pd (samples + i, x0);
        _mm256_storeu_pd (samples + i + 4, x1);
    }
    for (; i + 4 <= count; i += 4)
    {
        const __m256d x = _mm256_mul_pd (_mm256_loadu_pd (samples + i), gain);
        const __m256d m = _mm256_andnot_pd (signBit, x);
        if (_mm256_movemask_pd (_mm256_cmp_pd (m, level, _CMP_GE_OQ)) != 0)
            break;
        peaks[0] = _mm256_max_pd (peaks[0], m);
        _mm256_storeu_pd (samples + i, x);
    }

    alignas (32) double lanes[8];
    _mm256_store_pd (lanes, peaks[0]);
    _mm256_store_pd (lanes + 4, peaks[1]);
    for (double p : lanes)
        peak = p > peak ? p : peak;

    // One sample at a time up to the first loud one, which stays as it was.
    for (; i < count; ++i)
    {
        const double x = samples[i] * drive;
        const double m = _mm_cvtsd_f64 (_mm_andnot_pd (_mm_set_sd (-0.0), _mm_set_sd (x)));
        if (m >= onLevel)
            return i;
        peak = m > peak ? m : peak;
        samples[i] = x;
    }
    return count;
}

// The engine's gain formula, with the transient gain from the vector
// exponential (the compiler may fuse a multiply and the add after it). The
// transient term stays within 3 dB, so its exponent (at most 0.3454 in
// magnitude) needs no reduction; a larger one takes the full exponential.
inline __m256d activeGain (__m256d sample, __m256d drive, __m256d followerGain, __m256d transientDb, __m256d fade) noexcept
{
    const __m256d one = _mm256_set1_pd (1.0);
    const __m256d x = _mm256_mul_pd (sample, drive);
    const __m256d exponent = _mm256_mul_pd (_mm256_xor_pd (transientDb, _mm256_set1_pd (-0.0)),
                                            _mm256_set1_pd (0.11512925464970228420089957273422));
    const bool small = _mm256_movemask_pd (_mm256_cmp_pd (exponent, _mm256_set1_pd (-unreducedLimit), _CMP_GE_OQ)) == 0xf;
    const __m256d transientGain = small ? exponentialOfReduced (exponent) : exponential (exponent);
    const __m256d gain = _mm256_mul_pd (followerGain, transientGain);
    return _mm256_mul_pd (_mm256_add_pd (_mm256_mul_pd (_mm256_sub_pd (gain, one), fade), one), x);
}

// The first `count` (0 to 3) lanes, for masked loads and stores.
inline __m256i leadingLanes (int count) noexcept
{
    return _mm256_cmpgt_epi64 (_mm256_set1_epi64x (count), _mm256_set_epi64x (3, 2, 1, 0));
}

void activeGainsAvx2 (double* samples, int count, double drive, const double* followerGains, const double* transientDb,
                      const double* fades) noexcept
{
    const __m256d gain = _mm256_set1_pd (drive);
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m256d y = activeGain (_mm256_loadu_pd (samples + i), gain, _mm256_loadu_pd (followerGains + i),
                                      _mm256_loadu_pd (transientDb + i), _mm256_loadu_pd (fades + i));
        _mm256_storeu_pd (samples + i, y);
    }
    if (i < count)
    {
        // The tail through masked loads and stores; the lanes past the end
        // compute from zeros and are not stored.
        const __m256i lanes = leadingLanes (count - i);
        const __m256d y = activeGain (_mm256_maskload_pd (samples + i, lanes), gain, _mm256_maskload_pd (followerGains + i, lanes),
                                      _mm256_maskload_pd (transientDb + i, lanes), _mm256_maskload_pd (fades + i, lanes));
        _mm256_maskstore_pd (samples + i, lanes, y);
    }
}

// Four magnitudes and the terms of their rises; `before` holds each lane's
// previous magnitude. The comparisons are the engine's, operation for
// operation, so the classes match its plain loop exactly.
inline __m256d riseTerms (__m256d now, __m256d before, const TransientRiseLimits& limits) noexcept
{
    const __m256d floor = _mm256_set1_pd (1.0e-9);
    const __m256d rate = _mm256_set1_pd (limits.sampleRate);
    const __m256d above = _mm256_cmp_pd (now, _mm256_set1_pd (limits.riseLevel), _CMP_GT_OQ);
    const __m256d rise = _mm256_mul_pd (_mm256_sub_pd (now, before), rate);
    const __m256d rising = _mm256_and_pd (above, _mm256_cmp_pd (rise, _mm256_setzero_pd(), _CMP_GT_OQ));
    // std::max (x, 1e-9) is (1e-9 > x) ? 1e-9 : x, which is what max_pd takes.
    const __m256d flooredNow = _mm256_max_pd (floor, now);
    const __m256d flooredBefore = _mm256_max_pd (floor, before);
    const __m256d capAt = _mm256_mul_pd (flooredBefore, _mm256_set1_pd (limits.capRatio));
    const __m256d onsetAt = _mm256_mul_pd (flooredBefore, _mm256_set1_pd (limits.onsetRatio));
    const __m256d capped = _mm256_cmp_pd (flooredNow, capAt, _CMP_GT_OQ);
    const __m256d onset = _mm256_cmp_pd (flooredNow, onsetAt, _CMP_GE_OQ);
    const __m256d atCap = _mm256_and_pd (_mm256_and_pd (rising, capped), _mm256_set1_pd (3.0));
    const __m256d between = _mm256_and_pd (_mm256_andnot_pd (capped, _mm256_and_pd (rising, onset)), _mm256_set1_pd (-1.0));
    return _mm256_or_pd (atCap, between);
}

void stretchInputsAvx2 (const double* samples, int count, double drive, double previous, const TransientRiseLimits& limits,
                        double* magnitudes, double* rises) noexcept
{
    const __m256d gain = _mm256_set1_pd (drive);
    const __m256d signBit = _mm256_set1_pd (-0.0);
    __m256d last = _mm256_set1_pd (previous); // its lane 3 precedes the next four
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m256d now = _mm256_andnot_pd (signBit, _mm256_mul_pd (_mm256_loadu_pd (samples + i), gain));
        // [last3, now0, now1, now2]
        const __m256d before = _mm256_blend_pd (_mm256_permute4x64_pd (now, 0x90), _mm256_permute4x64_pd (last, 0xff), 0x1);
        _mm256_storeu_pd (magnitudes + i, now);
        _mm256_storeu_pd (rises + i, riseTerms (now, before, limits));
        last = now;
    }
    if (i < count)
    {
        const __m256i lanes = leadingLanes (count - i);
        const __m256d now = _mm256_andnot_pd (signBit, _mm256_mul_pd (_mm256_maskload_pd (samples + i, lanes), gain));
        const __m256d before = _mm256_blend_pd (_mm256_permute4x64_pd (now, 0x90), _mm256_permute4x64_pd (last, 0xff), 0x1);
        _mm256_maskstore_pd (magnitudes + i, lanes, now);
        _mm256_maskstore_pd (rises + i, lanes, riseTerms (now, before, limits));
    }
}
} // namespace

ClipperKernels avx2ClipperKernels() noexcept
{
    return { modernStretchAvx2, idleStretchAvx2, exponentialValues, activeGainsAvx2, stretchInputsAvx2 };
}

#else
// Other processors never report AVX2, so this is never called there.
ClipperKernels avx2ClipperKernels() noexcept
{
    return {};
}
#endif
