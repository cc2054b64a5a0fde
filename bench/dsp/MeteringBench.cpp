/*
 * Times the metering engine's input step, its output step and the true-peak meter alone, over a
 * grid of sample rates and channel counts. Each benchmark prepares a new meter or engine, then
 * feeds it one fixed noise block again and again, so its state runs on across iterations while the
 * input stays the same.
 */
#include <benchmark/benchmark.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <random>

#include "dsp/ChannelMap.h"
#include "dsp/ClipStatistics.h"
#include "dsp/MeteringEngine.h"

// Metering cost per host block; the items processed are host samples times
// channels, so the reported time per item is the cost per sample per channel.
namespace
{
constexpr int blockSize = 512;

// One generator with a fixed seed fills the channels in turn, so they differ from each other while
// every benchmark with the same channel count gets the same block.
juce::AudioBuffer<double> noiseBlock (int channels)
{
    juce::AudioBuffer<double> buffer (channels, blockSize);
    std::mt19937 random (3);
    std::uniform_real_distribution<double> noise (-0.5, 0.5);
    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < blockSize; ++n)
            buffer.setSample (c, n, noise (random));
    return buffer;
}

void prepareEngine (MeteringEngine& engine, double sampleRate, int channels)
{
    engine.prepare (sampleRate, ChannelMap::fromChannelCount (channels), std::vector<int> (static_cast<size_t> (channels), 0),
                    std::vector<double> (static_cast<size_t> (channels), 1.0));
}

void inputSide (benchmark::State& state)
{
    const auto sampleRate = static_cast<double> (state.range (0));
    const auto channels = static_cast<int> (state.range (1));
    MeteringEngine engine;
    prepareEngine (engine, sampleRate, channels);
    const auto block = noiseBlock (channels);

    for (auto _ : state)
        engine.processInputBlock (block, blockSize);

    state.SetItemsProcessed (state.iterations() * blockSize * channels);
}

// The whole processed-block step: true peak, readout statistics, output
// loudness with its histograms, and the published snapshot.
void outputSide (benchmark::State& state)
{
    const auto sampleRate = static_cast<double> (state.range (0));
    const auto channels = static_cast<int> (state.range (1));
    MeteringEngine engine;
    prepareEngine (engine, sampleRate, channels);
    const auto block = noiseBlock (channels);

    // Filled by hand, so no clipper has to run. The fields agree with each other: six channels
    // give a block length of 4096, a total of 24576 and six per-channel counts of 10.
    ClipStatistics stats;
    stats.inputPeak = 0.7;
    stats.outputPeak = 0.6;
    stats.blockLength = 8 * blockSize;
    stats.totalSamples = stats.blockLength * channels;
    stats.clippedPerChannel.assign (static_cast<size_t> (channels), 10);

    for (auto _ : state)
        benchmark::DoNotOptimize (engine.updateMeterSnapshot (block, blockSize, stats));

    state.SetItemsProcessed (state.iterations() * blockSize * channels);
}

void truePeakOnly (benchmark::State& state)
{
    const auto sampleRate = static_cast<double> (state.range (0));
    const auto channels = static_cast<int> (state.range (1));
    TruePeakMeter meter;
    meter.prepare (sampleRate, channels);
    const auto block = noiseBlock (channels);

    for (auto _ : state)
        benchmark::DoNotOptimize (meter.process (block, blockSize));

    state.SetItemsProcessed (state.iterations() * blockSize * channels);
}

// The order of the lists matters: the first is read as range(0), the sample rate, and the second
// as range(1), the channel count. Their product gives six runs per benchmark, from 44100/2 to
// 96000/6.
const std::vector<std::vector<int64_t>> rates { { 44100, 48000, 96000 }, { 2, 6 } };
} // namespace

BENCHMARK (inputSide)->ArgsProduct (rates);
BENCHMARK (outputSide)->ArgsProduct (rates);
BENCHMARK (truePeakOnly)->ArgsProduct (rates);
