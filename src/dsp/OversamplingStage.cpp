/*
 * Doubles or halves the sample rate with one FIR whose taps are split into an even and an odd set.
 * setCoefficients makes the split and fixes the history length, prepare sizes the lines and picks
 * a kernel set, and upsample and downsample then run chunk by chunk: new samples go behind the
 * history, a kernel sums the outputs, and the line's tail moves to the front for the next chunk.
 * The plain kernels here take eight outputs per pass and finish the remainder singly; an AVX2 set
 * can replace them through the same function pointers.
 */
#include "dsp/OversamplingStage.h"

#include "dsp/simd/KernelChoice.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
 #include <emmintrin.h>
 // Where this stays undefined, the later #if reads it as 0 and takes the plain forms.
 #define K48_OVERSAMPLER_SSE2 1
#endif

namespace
{
// Outputs summed together in registers; each keeps its own tap order.
constexpr int outputsPerPass = 8;

// Plain forms, for the remainder of a chunk (and where SSE2 is missing).
// Even and odd phase of the up path for `count` consecutive low-rate samples;
// x points at the newest sample of the first output inside a history line.
template <int count>
inline void upPhases (const double* x, const double* evenTaps, int evenCount,
                      const double* oddTaps, int oddCount, double* out) noexcept
{
    // Output 2m is the sum of evenTaps[j] * x[m - j] and output 2m + 1 the same sum over oddTaps,
    // because the other taps would meet inserted zeros. x must have max(evenCount, oddCount) - 1
    // readable samples before it.
    double even[count] = {};
    double odd[count] = {};
    const int shared = std::min (evenCount, oddCount);

    for (int j = 0; j < shared; ++j)
    {
        const double* p = x - j;
        const double e = evenTaps[j];
        const double o = oddTaps[j];
        for (int m = 0; m < count; ++m)
        {
            even[m] += e * p[m];
            odd[m] += o * p[m];
        }
    }
    // Leftover taps of the longer set. Sets split by parity differ by one tap at most: 65 taps
    // give 33 even and 32 odd, so only j = 32 runs here.
    for (int j = shared; j < evenCount; ++j)
        for (int m = 0; m < count; ++m)
            even[m] += evenTaps[j] * x[m - j];
    for (int j = shared; j < oddCount; ++j)
        for (int m = 0; m < count; ++m)
            odd[m] += oddTaps[j] * x[m - j];

    // The inserted zeros halve the gain; the factor 2 restores it.
    for (int m = 0; m < count; ++m)
    {
        out[2 * m] = 2.0 * even[m];
        out[2 * m + 1] = 2.0 * odd[m];
    }
}

// Decimating FIR for `count` consecutive outputs, taps in order 0, 1, 2 ...:
// even taps read the odd-indexed high-rate samples (newest of each pair),
// odd taps the even-indexed ones.
template <int count>
inline void downPhases (const double* newest, const double* older, const double* evenTaps, int evenCount,
                        const double* oddTaps, int oddCount, double* out) noexcept
{
    // Output m ends at high-rate sample 2m + 1: tap 0 reads newest[m] (sample 2m + 1), tap 1
    // older[m] (2m), tap 2 newest[m - 1] (2m - 1) and tap 3 older[m - 1] (2m - 2).
    double sum[count] = {};
    const int shared = std::min (evenCount, oddCount);

    for (int j = 0; j < shared; ++j)
    {
        const double e = evenTaps[j];
        const double o = oddTaps[j];
        for (int m = 0; m < count; ++m)
        {
            sum[m] += e * newest[m - j];
            sum[m] += o * older[m - j];
        }
    }
    for (int j = shared; j < evenCount; ++j)
        for (int m = 0; m < count; ++m)
            sum[m] += evenTaps[j] * newest[m - j];
    for (int j = shared; j < oddCount; ++j)
        for (int m = 0; m < count; ++m)
            sum[m] += oddTaps[j] * older[m - j];

    for (int m = 0; m < count; ++m)
        out[m] = sum[m];
}

#if K48_OVERSAMPLER_SSE2
// The same sums for eight outputs at once, two per register. Each lane adds
// its products in the plain tap order, so the results do not change.
inline void upPhases8 (const double* x, const double* evenTaps, int evenCount,
                       const double* oddTaps, int oddCount, double* out) noexcept
{
    // e0 holds the even sums of low-rate samples 0 and 1, e1 those of 2 and 3, up to e3 with 6 and
    // 7; o0 to o3 hold the odd sums likewise.
    __m128d e0 = _mm_setzero_pd(), e1 = e0, e2 = e0, e3 = e0;
    __m128d o0 = e0, o1 = e0, o2 = e0, o3 = e0;
    const int shared = std::min (evenCount, oddCount);

    for (int j = 0; j < shared; ++j)
    {
        const double* p = x - j;
        const __m128d e = _mm_set1_pd (evenTaps[j]);
        const __m128d o = _mm_set1_pd (oddTaps[j]);
        // Unaligned loads, because x - j moves by one double per tap and so cannot stay on a
        // 16-byte boundary.
        const __m128d v0 = _mm_loadu_pd (p), v1 = _mm_loadu_pd (p + 2);
        const __m128d v2 = _mm_loadu_pd (p + 4), v3 = _mm_loadu_pd (p + 6);
        e0 = _mm_add_pd (e0, _mm_mul_pd (e, v0));
        e1 = _mm_add_pd (e1, _mm_mul_pd (e, v1));
        e2 = _mm_add_pd (e2, _mm_mul_pd (e, v2));
        e3 = _mm_add_pd (e3, _mm_mul_pd (e, v3));
        o0 = _mm_add_pd (o0, _mm_mul_pd (o, v0));
        o1 = _mm_add_pd (o1, _mm_mul_pd (o, v1));
        o2 = _mm_add_pd (o2, _mm_mul_pd (o, v2));
        o3 = _mm_add_pd (o3, _mm_mul_pd (o, v3));
    }
    for (int j = shared; j < evenCount; ++j)
    {
        const double* p = x - j;
        const __m128d e = _mm_set1_pd (evenTaps[j]);
        e0 = _mm_add_pd (e0, _mm_mul_pd (e, _mm_loadu_pd (p)));
        e1 = _mm_add_pd (e1, _mm_mul_pd (e, _mm_loadu_pd (p + 2)));
        e2 = _mm_add_pd (e2, _mm_mul_pd (e, _mm_loadu_pd (p + 4)));
        e3 = _mm_add_pd (e3, _mm_mul_pd (e, _mm_loadu_pd (p + 6)));
    }
    for (int j = shared; j < oddCount; ++j)
    {
        const double* p = x - j;
        const __m128d o = _mm_set1_pd (oddTaps[j]);
        o0 = _mm_add_pd (o0, _mm_mul_pd (o, _mm_loadu_pd (p)));
        o1 = _mm_add_pd (o1, _mm_mul_pd (o, _mm_loadu_pd (p + 2)));
        o2 = _mm_add_pd (o2, _mm_mul_pd (o, _mm_loadu_pd (p + 4)));
        o3 = _mm_add_pd (o3, _mm_mul_pd (o, _mm_loadu_pd (p + 6)));
    }

    // Interleave even and odd phases; the factor 2 restores the gain.
    const __m128d two = _mm_set1_pd (2.0);
    // unpacklo pairs the low lanes, the even and odd sum of sample 0, into out[0] and out[1];
    // unpackhi pairs the high lanes, sample 1, into out[2] and out[3].
    _mm_storeu_pd (out + 0, _mm_mul_pd (two, _mm_unpacklo_pd (e0, o0)));
    _mm_storeu_pd (out + 2, _mm_mul_pd (two, _mm_unpackhi_pd (e0, o0)));
    _mm_storeu_pd (out + 4, _mm_mul_pd (two, _mm_unpacklo_pd (e1, o1)));
    _mm_storeu_pd (out + 6, _mm_mul_pd (two, _mm_unpackhi_pd (e1, o1)));
    _mm_storeu_pd (out + 8, _mm_mul_pd (two, _mm_unpacklo_pd (e2, o2)));
    _mm_storeu_pd (out + 10, _mm_mul_pd (two, _mm_unpackhi_pd (e2, o2)));
    _mm_storeu_pd (out + 12, _mm_mul_pd (two, _mm_unpacklo_pd (e3, o3)));
    _mm_storeu_pd (out + 14, _mm_mul_pd (two, _mm_unpackhi_pd (e3, o3)));
}

inline void downPhases8 (const double* newest, const double* older, const double* evenTaps, int evenCount,
                         const double* oddTaps, int oddCount, double* out) noexcept
{
    __m128d s0 = _mm_setzero_pd(), s1 = s0, s2 = s0, s3 = s0;
    const int shared = std::min (evenCount, oddCount);
    const auto step = [] (__m128d sum, __m128d tap, const double* p) { return _mm_add_pd (sum, _mm_mul_pd (tap, _mm_loadu_pd (p))); };

    for (int j = 0; j < shared; ++j)
    {
        const double* n = newest - j;
        const double* o = older - j;
        const __m128d ce = _mm_set1_pd (evenTaps[j]);
        const __m128d co = _mm_set1_pd (oddTaps[j]);
        // The inner step adds the even tap's product and the outer one the odd tap's, so each lane
        // meets taps 0, 1, 2, 3 in turn. Summing the two products first would round differently.
        s0 = step (step (s0, ce, n), co, o);
        s1 = step (step (s1, ce, n + 2), co, o + 2);
        s2 = step (step (s2, ce, n + 4), co, o + 4);
        s3 = step (step (s3, ce, n + 6), co, o + 6);
    }
    for (int j = shared; j < evenCount; ++j)
    {
        const double* n = newest - j;
        const __m128d ce = _mm_set1_pd (evenTaps[j]);
        s0 = step (s0, ce, n);
        s1 = step (s1, ce, n + 2);
        s2 = step (s2, ce, n + 4);
        s3 = step (s3, ce, n + 6);
    }
    for (int j = shared; j < oddCount; ++j)
    {
        const double* o = older - j;
        const __m128d co = _mm_set1_pd (oddTaps[j]);
        s0 = step (s0, co, o);
        s1 = step (s1, co, o + 2);
        s2 = step (s2, co, o + 4);
        s3 = step (s3, co, o + 6);
    }
    // Each lane is already a finished output, so nothing is interleaved, and no zeros were
    // inserted whose gain loss would need the factor 2.
    _mm_storeu_pd (out + 0, s0);
    _mm_storeu_pd (out + 2, s1);
    _mm_storeu_pd (out + 4, s2);
    _mm_storeu_pd (out + 6, s3);
}

#else
inline void upPhases8 (const double* x, const double* evenTaps, int evenCount,
                       const double* oddTaps, int oddCount, double* out) noexcept
{
    upPhases<8> (x, evenTaps, evenCount, oddTaps, oddCount, out);
}

inline void downPhases8 (const double* newest, const double* older, const double* evenTaps, int evenCount,
                         const double* oddTaps, int oddCount, double* out) noexcept
{
    downPhases<8> (newest, older, evenTaps, evenCount, oddTaps, oddCount, out);
}
#endif

// A count of 100 takes twelve passes of eight and four single ones. out moves two samples per
// input, hence 2 * i.
void plainUp (const double* x, int count, const double* even, int evenCount, const double* odd, int oddCount,
              double* out) noexcept
{
    int i = 0;
    for (; i + outputsPerPass <= count; i += outputsPerPass)
        upPhases8 (x + i, even, evenCount, odd, oddCount, out + 2 * i);
    for (; i < count; ++i)
        upPhases<1> (x + i, even, evenCount, odd, oddCount, out + 2 * i);
}

// A full downsample chunk of 112 outputs is exactly fourteen passes of eight; only a call's last
// chunk can leave singles.
void plainDown (const double* newest, const double* older, int count, const double* even, int evenCount,
                const double* odd, int oddCount, double* out) noexcept
{
    int i = 0;
    for (; i + outputsPerPass <= count; i += outputsPerPass)
        downPhases8 (newest + i, older + i, even, evenCount, odd, oddCount, out + i);
    for (; i < count; ++i)
        downPhases<1> (newest + i, older + i, even, evenCount, odd, oddCount, out + i);
}

// De-interleaves high-rate pairs so that the tap loops read each phase from consecutive memory:
// samples 0, 2, 4 go to older, 1, 3, 5 to newest.
void plainSplit (const double* pairs, int count, double* older, double* newest) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        older[i] = pairs[2 * i];
        newest[i] = pairs[2 * i + 1];
    }
}
} // namespace

OversamplingKernels plainOversamplingKernels() noexcept
{
    return { plainUp, plainDown, plainSplit };
}

// Copies the taps, so the caller's array need not outlive the call. A negative count is treated as
// 0.
void OversamplingStage::setCoefficients (const double* taps, int count)
{
    tapCount = std::max (count, 0);
    coefficients.assign (taps, taps + tapCount);

    evenTaps.clear();
    oddTaps.clear();
    for (int k = 0; k < tapCount; ++k)
        (k % 2 == 0 ? evenTaps : oddTaps).push_back (coefficients[static_cast<size_t> (k)]);

    evenTapCount = static_cast<int> (evenTaps.size());
    oddTapCount = static_cast<int> (oddTaps.size());
    // The farthest tap of the longer set looks back by its index, so 33 even taps need 32 past
    // samples. The outer max covers an empty filter.
    historyLength = std::max (std::max (evenTapCount, oddTapCount) - 1, 0);

    // The line length depends on historyLength, so lines already allocated must be rebuilt; this
    // allocates and zeroes them.
    if (numChannels > 0)
        prepare (numChannels);
}

void OversamplingStage::prepare (int channels)
{
    numChannels = std::max (channels, 0);
    // The kernel set is looked up here and kept until the next prepare, so the processing calls
    // only follow a pointer.
    level = KernelChoice::active();
    kernels = level == KernelChoice::Level::avx2 ? avx2OversamplingKernels() : plainOversamplingKernels();
    // For 65 taps this is 32 + 128 + 4 = 164 doubles. The assigns below replace old contents, so a
    // prepare also restarts from silence.
    const auto lineLength = static_cast<size_t> (historyLength + chunkSize + linePadding);
    upHistories.assign (static_cast<size_t> (numChannels), std::vector<double> (lineLength, 0.0));
    downHistories.assign (static_cast<size_t> (numChannels), std::vector<double> (lineLength, 0.0));
    downEvenHistories.assign (static_cast<size_t> (numChannels), std::vector<double> (lineLength, 0.0));
}

// The down path's two lines belong together: clearing only one would leave old samples under every
// other tap.
void OversamplingStage::reset() noexcept
{
    for (auto* lines : { &upHistories, &downHistories, &downEvenHistories })
        for (auto& line : *lines)
            std::fill (line.begin(), line.end(), 0.0);
}

void OversamplingStage::resetChannel (int channel) noexcept
{
    if (channel < 0 || channel >= numChannels)
        return;

    for (auto* lines : { &upHistories, &downHistories, &downEvenHistories })
    {
        auto& line = (*lines)[static_cast<size_t> (channel)];
        std::fill (line.begin(), line.end(), 0.0);
    }
}

// in and out need separate memory: the first full chunk writes 256 outputs, which would overwrite
// inputs 128 to 255 before they are read.
void OversamplingStage::upsample (const double* const* in, int numSamples, double* const* out, int channels) noexcept
{
    channels = std::min (channels, numChannels);
    const double* even = evenTaps.data();
    const double* odd = oddTaps.data();

    for (int c = 0; c < channels; ++c)
    {
        double* line = upHistories[static_cast<size_t> (c)].data();
        double* const current = line + historyLength;
        const double* source = in[c];
        double* target = out[c];

        // 300 samples run as chunks of 128, 128 and 44. The history carries over, so each output
        // sees the same past wherever the cuts fall.
        for (int start = 0; start < numSamples; start += chunkSize)
        {
            const int n = std::min (chunkSize, numSamples - start);
            std::copy (source + start, source + start + n, current);

            kernels.up (current, n, even, evenTapCount, odd, oddTapCount, target + 2 * start);

            // The newest historyLength samples become the next chunk's past.
            std::memmove (line, line + n, static_cast<size_t> (historyLength) * sizeof (double));
        }
    }
}

// An unpaired last sample is dropped: 7 inputs give 3 outputs, and the seventh never enters the
// history. Even counts keep the pairing intact across calls.
void OversamplingStage::downsample (const double* const* in, int numHighRateSamples, double* const* out, int channels) noexcept
{
    channels = std::min (channels, numChannels);
    const int numOutputs = std::max (numHighRateSamples, 0) / 2;
    const double* even = evenTaps.data();
    const double* odd = oddTaps.data();

    for (int c = 0; c < channels; ++c)
    {
        double* newestLine = downHistories[static_cast<size_t> (c)].data();
        double* olderLine = downEvenHistories[static_cast<size_t> (c)].data();
        double* const newest = newestLine + historyLength;
        double* const older = olderLine + historyLength;
        const double* source = in[c];
        double* target = out[c];

        // downChunkSize is below chunkSize, so a chunk fits the line length that prepare
        // allocates; a value above chunkSize would run into the padding and then past the line.
        for (int start = 0; start < numOutputs; start += downChunkSize)
        {
            const int n = std::min (downChunkSize, numOutputs - start);
            // One output consumes two inputs, hence 2 * start. The split must come first, as the
            // kernel reads the current samples from the two lines.
            kernels.split (source + 2 * start, n, older, newest);

            kernels.down (newest, older, n, even, evenTapCount, odd, oddTapCount, target + start);

            // memmove because the ranges can overlap: with n = 10 and a history of 32, entries 10
            // to 41 move onto 0 to 31. Both lines shift by the same n to stay paired.
            std::memmove (newestLine, newestLine + n, static_cast<size_t> (historyLength) * sizeof (double));
            std::memmove (olderLine, olderLine + n, static_cast<size_t> (historyLength) * sizeof (double));
        }
    }
}
