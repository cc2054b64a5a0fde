// Cost of the signal path for one channel at 48 kHz, per host-rate sample:
// the oversampler's up and down passes and the clipper of each flavour, on a
// quiet signal (detector idle) and on pink noise driven by 12 dB (detector
// active, heavy clipping).

#include <benchmark/benchmark.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <random>
#include <vector>

#include "dsp/ClipperEngine.h"
#include "dsp/Oversampler.h"
#include "support/PinkNoise.h"

namespace
{
constexpr double hostRate = 48000.0;
constexpr int blockSize = 512;
constexpr int signalBlocks = 96; // about one second of host-rate signal

// Pink noise, peak-normalised.
std::vector<double> pinkNoiseWithPeak (size_t length, double peak)
{
    auto out = pinkNoise (length, 17);
    // The comparison goes by magnitude but yields the signed sample, hence the second abs below:
    // for 0.2 and -0.8 with a peak of 0.5 the factor is 0.625 and the result 0.125 and -0.5. The
    // noise must hold a non-zero sample.
    const double largest = *std::max_element (out.begin(), out.end(), [] (double a, double b) { return std::abs (a) < std::abs (b); });
    for (auto& s : out)
        s *= peak / std::abs (largest);
    return out;
}

// Selects two things at once: the host-rate peak (0.5 or 0.9) and the drive that clipper() sets (0
// or 12 dB). Twelve dB is a factor of about 3.98, so a peak of 0.9 is driven to about 3.6.
enum class Signal
{
    quiet,
    drivenPink
};

// The signal as the clipper sees it: upsampled to 8x once, block by block.
struct OversampledSignal
{
    std::vector<juce::AudioBuffer<double>> blocks;

    explicit OversampledSignal (Signal kind)
    {
        // Quiet: peak -6 dBFS, below the detector's -3 dBFS at 0 dB of drive.
        const auto host = pinkNoiseWithPeak (static_cast<size_t> (blockSize * signalBlocks), kind == Signal::quiet ? 0.5 : 0.9);
        Oversampler oversampler;
        oversampler.prepare (hostRate, blockSize, 1);
        juce::AudioBuffer<double> block (1, blockSize);
        for (int b = 0; b < signalBlocks; ++b)
        {
            std::copy_n (host.begin() + b * blockSize, blockSize, block.getWritePointer (0));
            oversampler.processUp (block, blockSize);
            blocks.emplace_back (oversampler.getOversampledBuffer());
        }
    }
};

// The rate flag multiplies 512 by the iteration count and divides by the measured time; the invert
// flag turns that into time per sample. An iteration of 51.2 microseconds thus reads as 100 ns.
void setPerSampleCounter (benchmark::State& state)
{
    // Seconds per host-rate sample; printed with its SI prefix (n = ns).
    state.counters["per_sample"] = benchmark::Counter (blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void oversamplerUp (benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto host = pinkNoiseWithPeak (blockSize, 0.9);
    Oversampler oversampler;
    oversampler.prepare (hostRate, blockSize, 1);
    juce::AudioBuffer<double> block (1, blockSize);

    for (auto _ : state)
    {
        // The refill sits inside the timed loop, so per_sample covers this 512-sample copy as well
        // as processUp.
        std::copy (host.begin(), host.end(), block.getWritePointer (0));
        benchmark::DoNotOptimize (oversampler.processUp (block, blockSize));
        benchmark::ClobberMemory();
    }
    setPerSampleCounter (state);
}

void oversamplerDown (benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto host = pinkNoiseWithPeak (blockSize, 0.9);
    Oversampler oversampler;
    oversampler.prepare (hostRate, blockSize, 1);
    juce::AudioBuffer<double> block (1, blockSize);
    std::copy (host.begin(), host.end(), block.getWritePointer (0));
    oversampler.processUp (block, blockSize);
    const juce::AudioBuffer<double> high (oversampler.getOversampledBuffer());

    for (auto _ : state)
    {
        // Every iteration starts from the same upsampled block. Copying its 4096 samples is timed
        // too and counts towards per_sample.
        oversampler.getOversampledBuffer().copyFrom (0, 0, high, 0, 0, 8 * blockSize);
        oversampler.processDown (block, blockSize);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    setPerSampleCounter (state);
}

void clipper (benchmark::State& state, int flavour, Signal kind)
{
    const juce::ScopedNoDenormals noDenormals;
    // Both kinds are built on the first call, whichever one it asks for, then shared by the six
    // clipper benchmarks and by the repeated calls with which the library settles its iteration
    // count.
    static const OversampledSignal quiet (Signal::quiet), driven (Signal::drivenPink);
    const auto& source = kind == Signal::quiet ? quiet : driven;

    ClipperEngine engine;
    engine.prepare (8.0 * hostRate, blockSize, 1);
    engine.setParameters (kind == Signal::quiet ? 0.0f : 12.0f, flavour);
    juce::AudioBuffer<double> work (1, 8 * blockSize);

    size_t next = 0;
    int64_t clipped = 0, total = 0;
    for (auto _ : state)
    {
        // processBlock changes its buffer in place, so each pass needs fresh input. With the clock
        // stopped the copy stays out of per_sample, unlike the refills in the two oversampler
        // benchmarks.
        state.PauseTiming();
        work.copyFrom (0, 0, source.blocks[next], 0, 0, 8 * blockSize);
        next = (next + 1) % source.blocks.size();
        state.ResumeTiming();

        engine.processBlock (work, -1, 8 * blockSize);
        benchmark::DoNotOptimize (work.getReadPointer (0));
        // Summed over all iterations, so the percentage covers every block that was run: 1024
        // clipped out of 4096 gives 25.
        clipped += engine.statistics.clippedSamples;
        total += engine.statistics.totalSamples;
    }
    setPerSampleCounter (state);
    state.counters["clipped_pct"] = total > 0 ? 100.0 * static_cast<double> (clipped) / static_cast<double> (total) : 0.0;
}

// BENCHMARK takes a function whose only argument is the state and labels the result with its name,
// so each pairing of flavour and signal has its own wrapper.
void clipperVintageQuiet (benchmark::State& s) { clipper (s, ClipperEngine::vintage, Signal::quiet); }
void clipperModernQuiet (benchmark::State& s) { clipper (s, ClipperEngine::modern, Signal::quiet); }
void clipperSharpQuiet (benchmark::State& s) { clipper (s, ClipperEngine::sharp, Signal::quiet); }
void clipperVintageDrivenPink (benchmark::State& s) { clipper (s, ClipperEngine::vintage, Signal::drivenPink); }
void clipperModernDrivenPink (benchmark::State& s) { clipper (s, ClipperEngine::modern, Signal::drivenPink); }
void clipperSharpDrivenPink (benchmark::State& s) { clipper (s, ClipperEngine::sharp, Signal::drivenPink); }
} // namespace

BENCHMARK (oversamplerUp);
BENCHMARK (oversamplerDown);
BENCHMARK (clipperVintageQuiet);
BENCHMARK (clipperModernQuiet);
BENCHMARK (clipperSharpQuiet);
BENCHMARK (clipperVintageDrivenPink);
BENCHMARK (clipperModernDrivenPink);
BENCHMARK (clipperSharpDrivenPink);
