// processBlock as a host calls it: 48 kHz, 512-sample 32-bit blocks, stereo
// and 7.1.4, each flavour, with a quiet signal that never reaches the ceiling
// and a hot one driven 12 dB into the clipper; then the driven MODERN case at
// host blocks of 7, 64 and 512 samples, for the cost of small blocks. The
// counter "audio_s_per_cpu_s" is the real-time factor: seconds of audio
// processed per second of CPU time (for all channels together).

#include "support/BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include "processor/PluginProcessor.h"

#include <cmath>
#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int sourceBlocks = 94; // about one second of material (in 512-sample blocks), cycled

struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet (*create)();
};

struct SignalCase
{
    const char* name;
    float peak; // linear peak of the material
    float driveDb; // Drive parameter
};

const LayoutCase layouts[] = { { "stereo", juce::AudioChannelSet::stereo },
                               { "7.1.4", juce::AudioChannelSet::create7point1point4 } };
const char* const flavors[] = { "VINTAGE", "MODERN", "SHARP" };
const SignalCase signals[] = { { "quiet", 0.03f, 0.0f }, { "driven", 0.9f, 12.0f } };

// Music-like material: a few partials and noise with a beat envelope, a
// different mix on every channel; the peak is scaled to the given level.
juce::AudioBuffer<float> makeMaterial (int numChannels, float peak)
{
    juce::AudioBuffer<float> material (numChannels, sourceBlocks * blockSize);
    juce::Random random (48);
    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = material.getWritePointer (channel);
        const auto base = 55.0 * (1.0 + 0.25 * channel);
        for (int i = 0; i < material.getNumSamples(); ++i)
        {
            const auto t = i / sampleRate;
            const auto beat = std::exp (-std::fmod (t, 0.25) * 12.0);
            const auto tone = std::sin (juce::MathConstants<double>::twoPi * base * t)
                + 0.5 * std::sin (juce::MathConstants<double>::twoPi * base * 3.01 * t)
                + 0.25 * std::sin (juce::MathConstants<double>::twoPi * base * 7.03 * t);
            const auto hiss = (double) (random.nextFloat() * 2.0f - 1.0f);
            samples[i] = (float) (beat * (0.6 * tone + 0.4 * hiss));
        }
    }

    const auto magnitude = material.getMagnitude (0, material.getNumSamples());
    material.applyGain (peak / magnitude);
    return material;
}

void setParameter (PluginProcessor& processor, const juce::String& id, float value)
{
    if (auto* parameter = processor.valueTreeState.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void runProcessBlock (benchmark::State& state, const LayoutCase& layout, int flavor, const SignalCase& signal,
                      int hostBlockSize = blockSize)
{
    auto processor = std::make_unique<PluginProcessor>();
    const auto channels = layout.create();

    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (channels);
    buses.outputBuses.add (channels);
    if (! processor->setBusesLayout (buses))
    {
        state.SkipWithError ("layout refused");
        return;
    }

    processor->setProcessingPrecision (juce::AudioProcessor::singlePrecision);
    setParameter (*processor, driveParamId, signal.driveDb);
    setParameter (*processor, flavorParamId, (float) flavor);
    setParameter (*processor, trimParamId, 0.0f);
    setParameter (*processor, bypassParamId, 0.0f);
    processor->setRateAndBufferSizeDetails (sampleRate, hostBlockSize);
    processor->prepareToPlay (sampleRate, hostBlockSize);

    const auto numChannels = channels.size();
    const auto material = makeMaterial (numChannels, signal.peak);
    const int blocksInMaterial = material.getNumSamples() / hostBlockSize;
    juce::AudioBuffer<float> block (numChannels, hostBlockSize);
    juce::MidiBuffer midi;
    int sourceBlock = 0;

    for (auto _ : state)
    {
        // A fresh block each time, as a host would deliver: the routine works in place.
        for (int channel = 0; channel < numChannels; ++channel)
            block.copyFrom (channel, 0, material, channel, sourceBlock * hostBlockSize, hostBlockSize);
        sourceBlock = (sourceBlock + 1) % blocksInMaterial;

        processor->processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    processor->releaseResources();

    const auto audioSeconds = (double) state.iterations() * hostBlockSize / sampleRate;
    state.counters["audio_s_per_cpu_s"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
    state.SetItemsProcessed (state.iterations() * hostBlockSize * numChannels);
}
} // namespace

// The processor's block routine as a host runs it, per layout, flavour and
// signal level.
void registerBenchmarks()
{
    for (const auto& layout : layouts)
        for (int flavor = 0; flavor < 3; ++flavor)
            for (const auto& signal : signals)
            {
                const auto name = juce::String ("ProcessBlock/") + layout.name + "/" + flavors[flavor] + "/" + signal.name;
                benchmark::RegisterBenchmark (name.toRawUTF8(),
                                              [&layout, flavor, &signal] (benchmark::State& state) { runProcessBlock (state, layout, flavor, signal); })
                    ->Unit (benchmark::kMicrosecond);
            }

    for (const auto& layout : layouts)
        for (const int hostBlockSize : { 7, 64, 512 })
        {
            const auto name = juce::String ("ProcessBlockSize/") + layout.name + "/MODERN/driven/" + juce::String (hostBlockSize);
            benchmark::RegisterBenchmark (name.toRawUTF8(),
                                          [&layout, hostBlockSize] (benchmark::State& state) { runProcessBlock (state, layout, 1, signals[1], hostBlockSize); })
                ->Unit (benchmark::kMicrosecond);
        }
}
