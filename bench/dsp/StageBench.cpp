// Cost of each stage of the signal path in ns per channel-sample (host-rate
// samples times channels), on the plain kernels and on the wide ones, for
// stereo and 7.1.4's twelve channels: the figure to compare across stages,
// layouts and kernel choices. The material is pink noise at -26 dBFS
// RMS (peaks near -13 dBFS), driven 12 dB into the clipper, as in the render
// comparison of the README. The clipper also runs on hot material (-20 dBFS
// RMS, the same noise on every channel), where its gain reduction works most
// of the time, as on the README's hot render.
//
//   k48_dsp_bench --benchmark_filter=Stage

#include <benchmark/benchmark.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <vector>

#include "dsp/ChannelMap.h"
#include "dsp/ClipperEngine.h"
#include "dsp/MeteringEngine.h"
#include "dsp/Oversampler.h"
#include "dsp/TruePeakMeter.h"
#include "dsp/simd/KernelChoice.h"
#include "support/PinkNoise.h"

namespace
{
constexpr double hostRate = 48000.0;
constexpr int blockSize = 512;
constexpr int materialBlocks = 24;
constexpr float driveDb = 12.0f;

using Level = KernelChoice::Level;

// The noise's rows add up to an RMS of about 2.08; this brings it to -26 dBFS.
constexpr double rmsScale = 0.05 / 2.08;
// -20 dBFS RMS (peaks near -7 dBFS).
constexpr double hotRmsScale = 0.1 / 2.08;

enum class Material
{
    pink, // its own noise on every channel
    hot, // louder, one noise on every channel
};

juce::AudioBuffer<double> material (int channels, Material kind = Material::pink)
{
    const bool hot = kind == Material::hot;
    juce::AudioBuffer<double> buffer (std::max (channels, 1), blockSize * materialBlocks);
    for (int c = 0; c < channels; ++c)
    {
        const auto noise = pinkNoise (static_cast<size_t> (buffer.getNumSamples()), 100u + (hot ? 0u : static_cast<unsigned> (c)));
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, (hot ? hotRmsScale : rmsScale) * noise[static_cast<size_t> (i)]);
    }
    return buffer;
}

// One host block of the material, cycling.
struct BlockSource
{
    juce::AudioBuffer<double> all;
    int next = 0;

    explicit BlockSource (int channels, Material kind = Material::pink) : all (material (channels, kind)) {}

    void copyNext (juce::AudioBuffer<double>& block)
    {
        for (int c = 0; c < block.getNumChannels(); ++c)
            block.copyFrom (c, 0, all, c, next * blockSize, blockSize);
        next = (next + 1) % materialBlocks;
    }
};

// Seconds per host-rate sample and channel, printed with its SI prefix (n = ns).
// Called while the stage's kernel limit is still in force.
void perChannelSample (benchmark::State& state, int channels)
{
    state.counters["per_ch_sample"] = benchmark::Counter (static_cast<double> (blockSize * channels),
                                                          benchmark::Counter::kIsIterationInvariantRate
                                                              | benchmark::Counter::kInvert);
    state.SetLabel (KernelChoice::name (KernelChoice::active()));
}

void upsampling (benchmark::State& state, int channels, Level level)
{
    const juce::ScopedNoDenormals noDenormals;
    const KernelChoice::ScopedLimit limit (level);
    Oversampler oversampler;
    oversampler.prepare (hostRate, blockSize, channels);
    BlockSource source (channels);
    juce::AudioBuffer<double> block (channels, blockSize);

    for (auto _ : state)
    {
        source.copyNext (block);
        benchmark::DoNotOptimize (oversampler.processUp (block, blockSize));
        benchmark::ClobberMemory();
    }
    perChannelSample (state, channels);
}

void downsampling (benchmark::State& state, int channels, Level level)
{
    const juce::ScopedNoDenormals noDenormals;
    const KernelChoice::ScopedLimit limit (level);
    Oversampler oversampler;
    oversampler.prepare (hostRate, blockSize, channels);
    BlockSource source (channels);
    juce::AudioBuffer<double> block (channels, blockSize);
    source.copyNext (block);
    oversampler.processUp (block, blockSize);

    for (auto _ : state)
    {
        // The 8x buffer is read, never written, by the down path.
        oversampler.processDown (block, blockSize);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    perChannelSample (state, channels);
}

void clipper (benchmark::State& state, int channels, Level level, int flavour, Material kind = Material::pink)
{
    const juce::ScopedNoDenormals noDenormals;
    const KernelChoice::ScopedLimit limit (level);

    // The material as the clipper sees it: upsampled once, block by block.
    std::vector<juce::AudioBuffer<double>> high;
    {
        Oversampler oversampler;
        oversampler.prepare (hostRate, blockSize, channels);
        BlockSource source (channels, kind);
        juce::AudioBuffer<double> block (channels, blockSize);
        for (int b = 0; b < materialBlocks; ++b)
        {
            source.copyNext (block);
            oversampler.processUp (block, blockSize);
            high.emplace_back (oversampler.getOversampledBuffer());
        }
    }

    ClipperEngine engine;
    engine.prepare (8.0 * hostRate, blockSize, channels);
    engine.setParameters (driveDb, flavour);
    juce::AudioBuffer<double> work (channels, 8 * blockSize);
    size_t next = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        work.makeCopyOf (high[next], true);
        next = (next + 1) % high.size();
        state.ResumeTiming();

        engine.processBlock (work, -1, 8 * blockSize);
        benchmark::DoNotOptimize (work.getReadPointer (0));
    }
    perChannelSample (state, channels);
}

void truePeak (benchmark::State& state, int channels, Level level)
{
    const KernelChoice::ScopedLimit limit (level);
    TruePeakMeter meter;
    meter.prepare (hostRate, channels);
    BlockSource source (channels);
    juce::AudioBuffer<double> block (channels, blockSize);

    for (auto _ : state)
    {
        source.copyNext (block);
        benchmark::DoNotOptimize (meter.process (block, blockSize));
    }
    perChannelSample (state, channels);
}

// The input side's K-weighting and 100 ms blocks (the output side runs the same).
void loudness (benchmark::State& state, int channels, Level level)
{
    const KernelChoice::ScopedLimit limit (level);
    MeteringEngine engine;
    engine.prepare (hostRate, ChannelMap::fromChannelCount (channels), std::vector<int> (static_cast<size_t> (channels), 0),
                    std::vector<double> (static_cast<size_t> (channels), 1.0));
    BlockSource source (channels);
    juce::AudioBuffer<double> block (channels, blockSize);

    for (auto _ : state)
    {
        source.copyNext (block);
        engine.processInputBlock (block, blockSize);
    }
    perChannelSample (state, channels);
}

const char* const flavourNames[] = { "VINTAGE", "MODERN", "SHARP" };

int registerStages()
{
    for (const int channels : { 2, 12 })
        for (const auto level : { Level::plain, Level::avx2 })
        {
            const auto suffix = juce::String ("/") + juce::String (channels) + "ch/" + KernelChoice::name (level);
            const auto add = [&] (const juce::String& stage, auto run) {
                benchmark::RegisterBenchmark (("Stage/" + stage + suffix).toRawUTF8(),
                                              [run, channels, level] (benchmark::State& s) { run (s, channels, level); });
            };
            add ("upsampling", upsampling);
            add ("downsampling", downsampling);
            for (int flavour = 0; flavour < 3; ++flavour)
                add (juce::String ("clipper_") + flavourNames[flavour],
                     [flavour] (benchmark::State& s, int c, Level l) { clipper (s, c, l, flavour); });
            add ("clipper_MODERN_hot", [] (benchmark::State& s, int c, Level l) {
                clipper (s, c, l, ClipperEngine::modern, Material::hot);
            });
            add ("true_peak", truePeak);
            add ("loudness", loudness);
        }
    return 0;
}

[[maybe_unused]] const int registered = registerStages();
} // namespace
