// Compiled for AVX2 with FMA (this file only). Nothing here may be an inline
// function or template shared with other files, or the linker could hand the
// wide code to callers on processors without it.

#include "dsp/simd/OversamplingKernels.h"

#if defined(__x86_64__) || defined(_M_X64)

 #include <immintrin.h>

namespace
{
// Each output sums its products tap by tap in the order of the plain form;
// the fused multiply-add rounds once per tap instead of twice.
inline __m256d tapStep (__m256d sum, __m256d tap, const double* p) noexcept
{
    return _mm256_fmadd_pd (tap, _mm256_loadu_pd (p), sum);
}

// One load for both phases: without this the compiler folds the load into
// each multiply-add, and the loads (half of them split across cache lines)
// become the bottleneck.
inline void keepInRegister (__m256d& value) noexcept
{
 #if defined(__GNUC__) || defined(__clang__)
    __asm__(""
            : "+x"(value));
 #else
    (void) value;
 #endif
}

// Interleaves four even and four odd results (times 2) into eight outputs.
inline void storePairs (double* out, __m256d even, __m256d odd) noexcept
{
    const __m256d two = _mm256_set1_pd (2.0);
    even = _mm256_mul_pd (even, two);
    odd = _mm256_mul_pd (odd, two);
    const __m256d low = _mm256_unpacklo_pd (even, odd); // e0 o0 e2 o2
    const __m256d high = _mm256_unpackhi_pd (even, odd); // e1 o1 e3 o3
    _mm256_storeu_pd (out, _mm256_permute2f128_pd (low, high, 0x20));
    _mm256_storeu_pd (out + 4, _mm256_permute2f128_pd (low, high, 0x31));
}

// V registers of four outputs each; 2V independent sums keep the FMA units busy.
template <int V>
inline void upBlock (const double* x, const double* evenTaps, int evenCount, const double* oddTaps, int oddCount,
                     double* out) noexcept
{
    __m256d even[V], odd[V];
    for (int v = 0; v < V; ++v)
        even[v] = odd[v] = _mm256_setzero_pd();

    const int shared = evenCount < oddCount ? evenCount : oddCount;
    for (int j = 0; j < shared; ++j)
    {
        const double* p = x - j;
        const __m256d e = _mm256_broadcast_sd (evenTaps + j);
        const __m256d o = _mm256_broadcast_sd (oddTaps + j);
        for (int v = 0; v < V; ++v)
        {
            __m256d samples = _mm256_loadu_pd (p + 4 * v);
            keepInRegister (samples);
            even[v] = _mm256_fmadd_pd (e, samples, even[v]);
            odd[v] = _mm256_fmadd_pd (o, samples, odd[v]);
        }
    }
    for (int j = shared; j < evenCount; ++j)
    {
        const __m256d e = _mm256_broadcast_sd (evenTaps + j);
        for (int v = 0; v < V; ++v)
            even[v] = tapStep (even[v], e, x - j + 4 * v);
    }
    for (int j = shared; j < oddCount; ++j)
    {
        const __m256d o = _mm256_broadcast_sd (oddTaps + j);
        for (int v = 0; v < V; ++v)
            odd[v] = tapStep (odd[v], o, x - j + 4 * v);
    }

    for (int v = 0; v < V; ++v)
        storePairs (out + 8 * v, even[v], odd[v]);
}

void upAvx2 (const double* x, int count, const double* evenTaps, int evenCount, const double* oddTaps, int oddCount,
             double* out) noexcept
{
    int i = 0;
    for (; i + 16 <= count; i += 16)
        upBlock<4> (x + i, evenTaps, evenCount, oddTaps, oddCount, out + 2 * i);
    for (; i + 4 <= count; i += 4)
        upBlock<1> (x + i, evenTaps, evenCount, oddTaps, oddCount, out + 2 * i);
    if (i < count)
    {
        // The last one to three outputs from a whole register: the lanes past
        // the end read the line's padding and are dropped.
        double pairs[8];
        upBlock<1> (x + i, evenTaps, evenCount, oddTaps, oddCount, pairs);
        for (int k = 0; k < 2 * (count - i); ++k)
            out[2 * i + k] = pairs[k];
    }
}

// The down path adds an even and an odd tap into the same sum for every j,
// so it needs more registers of outputs to hide the FMA latency.
template <int V>
inline void downBlock (const double* newest, const double* older, const double* evenTaps, int evenCount,
                       const double* oddTaps, int oddCount, double* out) noexcept
{
    __m256d sum[V];
    for (int v = 0; v < V; ++v)
        sum[v] = _mm256_setzero_pd();

    const int shared = evenCount < oddCount ? evenCount : oddCount;
    for (int j = 0; j < shared; ++j)
    {
        const __m256d e = _mm256_broadcast_sd (evenTaps + j);
        const __m256d o = _mm256_broadcast_sd (oddTaps + j);
        for (int v = 0; v < V; ++v)
        {
            sum[v] = tapStep (sum[v], e, newest - j + 4 * v);
            sum[v] = tapStep (sum[v], o, older - j + 4 * v);
        }
    }
    for (int j = shared; j < evenCount; ++j)
    {
        const __m256d e = _mm256_broadcast_sd (evenTaps + j);
        for (int v = 0; v < V; ++v)
            sum[v] = tapStep (sum[v], e, newest - j + 4 * v);
    }
    for (int j = shared; j < oddCount; ++j)
    {
        const __m256d o = _mm256_broadcast_sd (oddTaps + j);
        for (int v = 0; v < V; ++v)
            sum[v] = tapStep (sum[v], o, older - j + 4 * v);
    }

    for (int v = 0; v < V; ++v)
        _mm256_storeu_pd (out + 4 * v, sum[v]);
}

// The taps j0, j0 + 4, j0 + 8 ... of one line for V registers of outputs:
// at each such tap, register v reads the samples register v - 1 read at the
// tap before, so a step loads one register of samples instead of V. The
// loads, not the multiply-adds, otherwise set the pace of the down path.
template <int V>
inline void addLineTaps (const double* line, const double* taps, int tapCount, __m256d (&sum)[V]) noexcept
{
    for (int first = 0; first < 4 && first < tapCount; ++first)
    {
        __m256d window[V];
        for (int v = 0; v < V; ++v)
            window[v] = _mm256_loadu_pd (line - first + 4 * v);

        for (int j = first;;)
        {
            const __m256d tap = _mm256_broadcast_sd (taps + j);
            for (int v = 0; v < V; ++v)
                sum[v] = _mm256_fmadd_pd (tap, window[v], sum[v]);
            j += 4;
            if (j >= tapCount)
                break;
            for (int v = V - 1; v > 0; --v)
                window[v] = window[v - 1];
            window[0] = _mm256_loadu_pd (line - j);
        }
    }
}

// V registers of four outputs; V sums, V sample registers and one tap fill
// the sixteen registers at V = 7.
template <int V>
inline void downReused (const double* newest, const double* older, const double* evenTaps, int evenCount,
                        const double* oddTaps, int oddCount, double* out) noexcept
{
    __m256d sum[V];
    for (int v = 0; v < V; ++v)
        sum[v] = _mm256_setzero_pd();
    addLineTaps<V> (newest, evenTaps, evenCount, sum);
    addLineTaps<V> (older, oddTaps, oddCount, sum);
    for (int v = 0; v < V; ++v)
        _mm256_storeu_pd (out + 4 * v, sum[v]);
}

// Four outputs, or the last one to three (the lanes past the end read the
// line's padding and are dropped); even and odd taps in sums of their own so
// that each takes one multiply-add per tap.
inline void downTail (const double* newest, const double* older, const double* evenTaps, int evenCount,
                      const double* oddTaps, int oddCount, double* out) noexcept
{
    __m256d even = _mm256_setzero_pd(), odd = _mm256_setzero_pd();
    for (int j = 0; j < evenCount; ++j)
        even = tapStep (even, _mm256_broadcast_sd (evenTaps + j), newest - j);
    for (int j = 0; j < oddCount; ++j)
        odd = tapStep (odd, _mm256_broadcast_sd (oddTaps + j), older - j);
    _mm256_storeu_pd (out, _mm256_add_pd (even, odd));
}

void downAvx2 (const double* newest, const double* older, int count, const double* evenTaps, int evenCount,
               const double* oddTaps, int oddCount, double* out) noexcept
{
    int i = 0;
    for (; i + 28 <= count; i += 28)
        downReused<7> (newest + i, older + i, evenTaps, evenCount, oddTaps, oddCount, out + i);
    for (; i + 8 <= count; i += 8)
        downBlock<2> (newest + i, older + i, evenTaps, evenCount, oddTaps, oddCount, out + i);
    for (; i + 4 <= count; i += 4)
        downTail (newest + i, older + i, evenTaps, evenCount, oddTaps, oddCount, out + i);
    if (i < count)
    {
        double sums[4];
        downTail (newest + i, older + i, evenTaps, evenCount, oddTaps, oddCount, sums);
        for (int k = 0; k < count - i; ++k)
            out[i + k] = sums[k];
    }
}

// Eight high-rate samples at a time: the even-indexed ones to older, the
// odd-indexed ones to newest.
void splitAvx2 (const double* pairs, int count, double* older, double* newest) noexcept
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        const __m256d first = _mm256_loadu_pd (pairs + 2 * i); // x0 x1 x2 x3
        const __m256d second = _mm256_loadu_pd (pairs + 2 * i + 4); // x4 x5 x6 x7
        const __m256d evens = _mm256_unpacklo_pd (first, second); // x0 x4 x2 x6
        const __m256d odds = _mm256_unpackhi_pd (first, second); // x1 x5 x3 x7
        _mm256_storeu_pd (older + i, _mm256_permute4x64_pd (evens, 0xd8));
        _mm256_storeu_pd (newest + i, _mm256_permute4x64_pd (odds, 0xd8));
    }
    for (; i < count; ++i)
    {
        older[i] = pairs[2 * i];
        newest[i] = pairs[2 * i + 1];
    }
}
} // namespace

OversamplingKernels avx2OversamplingKernels() noexcept
{
    return { upAvx2, downAvx2, splitAvx2 };
}

#else
// Other processors never report AVX2, so this is never called there.
OversamplingKernels avx2OversamplingKernels() noexcept
{
    return {};
}
#endif
