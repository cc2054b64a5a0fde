// Compiled for AVX2 with FMA (this file only); see OversamplingKernelsAvx2.cpp
// for why nothing here is shared with other files.

#include "dsp/simd/LoudnessKernels.h"

#if defined(__x86_64__) || defined(_M_X64)

 #include <immintrin.h>

namespace
{
// Four channels' coefficients and states, one channel per lane.
struct Lanes
{
    __m256d b0, b1, b2, a1, a2, s1, s2;

    void load (TransposedBiquad* const* stages) noexcept
    {
        const auto gather = [stages] (double TransposedBiquad::*field) {
            return _mm256_set_pd (stages[3]->*field, stages[2]->*field, stages[1]->*field, stages[0]->*field);
        };
        b0 = gather (&TransposedBiquad::b0);
        b1 = gather (&TransposedBiquad::b1);
        b2 = gather (&TransposedBiquad::b2);
        a1 = gather (&TransposedBiquad::a1);
        a2 = gather (&TransposedBiquad::a2);
        s1 = gather (&TransposedBiquad::s1);
        s2 = gather (&TransposedBiquad::s2);
    }

    void storeStates (TransposedBiquad* const* stages) const noexcept
    {
        alignas (32) double first[4], second[4];
        _mm256_store_pd (first, s1);
        _mm256_store_pd (second, s2);
        for (int lane = 0; lane < 4; ++lane)
        {
            stages[lane]->s1 = first[lane];
            stages[lane]->s2 = second[lane];
        }
    }

    // y = b0 x + s1; s1 = b1 x - a1 y + s2; s2 = b2 x - a2 y. The terms
    // that do not wait for y are summed first, so only two multiply-adds
    // lie on the recursion from one sample to the next.
    __m256d process (__m256d x) noexcept
    {
        const __m256d y = _mm256_fmadd_pd (b0, x, s1);
        s1 = _mm256_fnmadd_pd (a1, y, _mm256_fmadd_pd (b1, x, s2));
        s2 = _mm256_fnmadd_pd (a2, y, _mm256_mul_pd (b2, x));
        return y;
    }
};

// Four consecutive samples of four channels, turned into four vectors of one
// sample of every channel.
inline void transpose (const __m256d rows[4], __m256d columns[4]) noexcept
{
    const __m256d t0 = _mm256_unpacklo_pd (rows[0], rows[1]); // r0[0] r1[0] r0[2] r1[2]
    const __m256d t1 = _mm256_unpackhi_pd (rows[0], rows[1]); // r0[1] r1[1] r0[3] r1[3]
    const __m256d t2 = _mm256_unpacklo_pd (rows[2], rows[3]);
    const __m256d t3 = _mm256_unpackhi_pd (rows[2], rows[3]);
    columns[0] = _mm256_permute2f128_pd (t0, t2, 0x20);
    columns[1] = _mm256_permute2f128_pd (t1, t3, 0x20);
    columns[2] = _mm256_permute2f128_pd (t0, t2, 0x31);
    columns[3] = _mm256_permute2f128_pd (t1, t3, 0x31);
}

// G groups of four channels at once, so that G independent recursions hide
// each other's latency.
template <int G>
void runGroups (const double* const* inputs, int length, TransposedBiquad* const* shelves,
                TransposedBiquad* const* highPasses, double* sums) noexcept
{
    Lanes shelf[G], highPass[G];
    __m256d sum[G];
    for (int g = 0; g < G; ++g)
    {
        shelf[g].load (shelves + 4 * g);
        highPass[g].load (highPasses + 4 * g);
        sum[g] = _mm256_setzero_pd();
    }

    int i = 0;
    for (; i + 4 <= length; i += 4)
    {
        __m256d columns[G][4];
        for (int g = 0; g < G; ++g)
        {
            const __m256d rows[4] = { _mm256_loadu_pd (inputs[4 * g] + i), _mm256_loadu_pd (inputs[4 * g + 1] + i),
                                      _mm256_loadu_pd (inputs[4 * g + 2] + i), _mm256_loadu_pd (inputs[4 * g + 3] + i) };
            transpose (rows, columns[g]);
        }
        for (int k = 0; k < 4; ++k)
            for (int g = 0; g < G; ++g)
            {
                const __m256d y = highPass[g].process (shelf[g].process (columns[g][k]));
                sum[g] = _mm256_fmadd_pd (y, y, sum[g]);
            }
    }
    for (; i < length; ++i)
        for (int g = 0; g < G; ++g)
        {
            const __m256d x = _mm256_set_pd (inputs[4 * g + 3][i], inputs[4 * g + 2][i], inputs[4 * g + 1][i], inputs[4 * g][i]);
            const __m256d y = highPass[g].process (shelf[g].process (x));
            sum[g] = _mm256_fmadd_pd (y, y, sum[g]);
        }

    for (int g = 0; g < G; ++g)
    {
        shelf[g].storeStates (shelves + 4 * g);
        highPass[g].storeStates (highPasses + 4 * g);
        _mm256_storeu_pd (sums + 4 * g, sum[g]);
    }
}

void weightedSquaresAvx2 (const double* const* inputs, int count, int length, TransposedBiquad* const* shelves,
                          TransposedBiquad* const* highPasses, double* sums) noexcept
{
    int k = 0;
    for (; k + 8 <= count; k += 8)
        runGroups<2> (inputs + k, length, shelves + k, highPasses + k, sums + k);
    for (; k + 4 <= count; k += 4)
        runGroups<1> (inputs + k, length, shelves + k, highPasses + k, sums + k);

    if (k < count)
    {
        // The last one to three channels fill their group with copies of its
        // first channel: the copies compute exactly what it computes, so
        // storing their states again changes nothing, and their sums are
        // dropped.
        const double* laneInputs[4];
        TransposedBiquad* laneShelves[4];
        TransposedBiquad* laneHighPasses[4];
        double laneSums[4];
        for (int lane = 0; lane < 4; ++lane)
        {
            const int source = k + lane < count ? k + lane : k;
            laneInputs[lane] = inputs[source];
            laneShelves[lane] = shelves[source];
            laneHighPasses[lane] = highPasses[source];
        }
        runGroups<1> (laneInputs, length, laneShelves, laneHighPasses, laneSums);
        for (int lane = 0; k + lane < count; ++lane)
            sums[k + lane] = laneSums[lane];
    }
}
} // namespace

LoudnessKernels avx2LoudnessKernels() noexcept
{
    return { weightedSquaresAvx2 };
}

#else
// Other processors never report AVX2, so this is never called there.
LoudnessKernels avx2LoudnessKernels() noexcept
{
    return {};
}
#endif
