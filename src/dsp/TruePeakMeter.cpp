#include "dsp/TruePeakMeter.h"

#include "dsp/simd/KernelChoice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
 #include <emmintrin.h>
 #define K48_TRUE_PEAK_SSE2 1
#endif

namespace
{

// Zeroth-order modified Bessel function of the first kind (Kaiser window).
double besselI0 (double x) noexcept
{
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 64 && term > 1.0e-17 * sum; ++k)
    {
        const auto half = x / (2.0 * k);
        term *= half * half;
        sum += term;
    }
    return sum;
}

// Half-band windowed sinc: the cut-off at the input's Nyquist frequency puts
// the zeros of the sinc on the input samples, so phase 0 is the input itself.
// Kaiser betas chosen for under 0.05 dB of ripple up to 0.4 of the input rate.
struct Design
{
    int factor;
    int tapsPerPhase;
    double kaiserBeta;
};

constexpr int tapsPerPhaseAt4x = 16; // 64 taps
constexpr int tapsPerPhaseAt2x = 24; // 48 taps

Design designFor (double sampleRate) noexcept
{
    if (sampleRate < 88000.0)
        return { 4, tapsPerPhaseAt4x, 5.0 };
    if (sampleRate < 176000.0)
        return { 2, tapsPerPhaseAt2x, 6.0 };
    return { 1, 0, 0.0 };
}

// Four running maxima in independent lanes (the compiler keeps them apart
// but does not pair them into registers; the SSE2 form does). A magnitude
// replaces a lane's maximum only when it is larger, so NaN never does.
double largestMagnitude (const double* values, int length) noexcept
{
    double lanes[4] = {};
    int n = 0;
#if K48_TRUE_PEAK_SSE2
    const __m128d signBit = _mm_set1_pd (-0.0);
    __m128d low = _mm_setzero_pd(), high = _mm_setzero_pd();
    for (; n + 4 <= length; n += 4)
    {
        // max_pd (a, b) is a > b ? a : b.
        low = _mm_max_pd (_mm_andnot_pd (signBit, _mm_loadu_pd (values + n)), low);
        high = _mm_max_pd (_mm_andnot_pd (signBit, _mm_loadu_pd (values + n + 2)), high);
    }
    _mm_storeu_pd (lanes, low);
    _mm_storeu_pd (lanes + 2, high);
#else
    for (; n + 4 <= length; n += 4)
        for (int lane = 0; lane < 4; ++lane)
        {
            const auto magnitude = std::abs (values[n + lane]);
            lanes[lane] = magnitude > lanes[lane] ? magnitude : lanes[lane];
        }
#endif
    for (; n < length; ++n)
        lanes[0] = std::max (lanes[0], std::abs (values[n]));
    return std::max (std::max (lanes[0], lanes[1]), std::max (lanes[2], lanes[3]));
}

// One phase at a time over a stretch of outputs, tap by tap.
double plainInterpolatedPeak (const double* window, int length, const double* coefficients, int fractionalPhases,
                              int tapsPerPhase) noexcept
{
    constexpr int stretch = 256;
    double values[stretch];
    double peak = 0.0;
    for (int start = 0; start < length; start += stretch)
    {
        const auto count = std::min (stretch, length - start);
        for (int phase = 0; phase < fractionalPhases; ++phase)
        {
            const auto* taps = coefficients + phase * tapsPerPhase;
            std::fill (values, values + count, 0.0);
            for (int i = 0; i < tapsPerPhase; ++i)
            {
                const auto tap = taps[i];
                const auto* source = window + start + i;
                for (int n = 0; n < count; ++n)
                    values[n] += tap * source[n];
            }
            peak = std::max (peak, largestMagnitude (values, count));
        }
    }
    return peak;
}
} // namespace

TruePeakKernels plainTruePeakKernels() noexcept
{
    return { plainInterpolatedPeak };
}

void TruePeakMeter::prepare (double sampleRate, int channels)
{
    const auto design = designFor (sampleRate);
    factor = design.factor;
    tapsPerPhase = design.tapsPerPhase;
    numChannels = std::max (channels, 0);
    level = KernelChoice::active();
    kernels = level == KernelChoice::Level::avx2 ? avx2TruePeakKernels() : plainTruePeakKernels();

    coefficients.assign (static_cast<size_t> ((factor - 1) * tapsPerPhase), 0.0);
    const auto halfSpan = tapsPerPhase / 2;
    const auto windowNorm = besselI0 (design.kaiserBeta);

    std::vector<double> taps (static_cast<size_t> (tapsPerPhase));
    for (int phase = 1; phase < factor; ++phase)
    {
        double sum = 0.0;

        // Tap i weighs the i-th oldest of the last tapsPerPhase samples; the
        // phase interpolates at halfSpan - phase / factor samples before the newest.
        for (int i = 0; i < tapsPerPhase; ++i)
        {
            const auto t = static_cast<double> (i - (tapsPerPhase - 1 - halfSpan)) - static_cast<double> (phase) / factor;
            const auto x = t / halfSpan;
            const auto taper = std::abs (x) < 1.0 ? besselI0 (design.kaiserBeta * std::sqrt (1.0 - x * x)) / windowNorm : 0.0;
            const auto sinc = t == 0.0 ? 1.0 : std::sin (juce::MathConstants<double>::pi * t) / (juce::MathConstants<double>::pi * t);
            taps[static_cast<size_t> (i)] = sinc * taper;
            sum += sinc * taper;
        }

        // Unity gain at DC for every phase.
        for (int i = 0; i < tapsPerPhase; ++i)
            coefficients[static_cast<size_t> ((phase - 1) * tapsPerPhase + i)] = taps[static_cast<size_t> (i)] / sum;
    }

    const auto historyLength = static_cast<size_t> (std::max (tapsPerPhase - 1, 0));
    history.assign (static_cast<size_t> (numChannels) * historyLength, 0.0);
    window.assign (historyLength + chunkSize + windowPadding, 0.0);
}

double TruePeakMeter::process (const juce::AudioBuffer<double>& buffer, int numSamples) noexcept
{
    if (numSamples < 1 || buffer.hasBeenCleared())
        return 0.0;

    double peak = 0.0;
    const auto channels = std::min (numChannels, buffer.getNumChannels());
    const auto samples = std::min (numSamples, buffer.getNumSamples());
    for (int channel = 0; channel < channels; ++channel)
        peak = std::max (peak, processChannel (channel, buffer.getReadPointer (channel), samples));
    return peak;
}

double TruePeakMeter::processChannel (int channel, const double* samples, int numSamples) noexcept
{
    auto* channelHistory = history.data() + static_cast<size_t> (channel) * static_cast<size_t> (std::max (tapsPerPhase - 1, 0));

    if (factor == 4)
        return interpolateChannel<4, tapsPerPhaseAt4x> (channelHistory, samples, numSamples);
    if (factor == 2)
        return interpolateChannel<2, tapsPerPhaseAt2x> (channelHistory, samples, numSamples);

    double peak = 0.0;
    for (int n = 0; n < numSamples; ++n)
    {
        const auto magnitude = std::abs (samples[n]);
        if (magnitude > peak && magnitude <= std::numeric_limits<double>::max())
            peak = magnitude;
    }
    return peak;
}

template <int Factor, int TapsPerPhase>
double TruePeakMeter::interpolateChannel (double* channelHistory, const double* samples, int numSamples) noexcept
{
    constexpr int historyLength = TapsPerPhase - 1;
    constexpr int newestToCentre = TapsPerPhase - 1 - TapsPerPhase / 2;
    constexpr auto largest = std::numeric_limits<double>::max();

    auto* work = window.data();
    std::copy (channelHistory, channelHistory + historyLength, work);
    double peak = 0.0;

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const auto length = std::min (chunkSize, numSamples - start);

        // Non-finite samples enter the history as silence, so they cannot
        // stick in the readout.
        for (int n = 0; n < length; ++n)
        {
            const auto x = samples[start + n];
            work[historyLength + n] = std::abs (x) <= largest ? x : 0.0;
        }

        // Output n's window is work[n .. n + TapsPerPhase - 1], oldest first.
        peak = std::max (peak, largestMagnitude (work + newestToCentre, length));

        peak = std::max (peak, kernels.interpolatedPeak (work, length, coefficients.data(), Factor - 1, TapsPerPhase));

        std::copy (work + length, work + length + historyLength, work);
    }

    std::copy (work, work + historyLength, channelHistory);
    return peak;
}

void TruePeakMeter::reset() noexcept
{
    std::fill (history.begin(), history.end(), 0.0);
}
