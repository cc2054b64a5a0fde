#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "dsp/ChannelMap.h"
#include "dsp/MeteringEngine.h"

namespace MeteringTestSignals
{
constexpr double pi = juce::MathConstants<double>::pi;

// A stretch of a steady sine at a peak level in dBFS.
struct SineSegment
{
    double levelDb;
    double seconds;
};

// One period-aligned table of a sine, so that long test signals cost a
// lookup per sample and stay phase-continuous across segments.
class SineTable
{
public:
    SineTable (double sampleRate, double frequency, double phase = 0.0)
    {
        const auto rate = static_cast<int64_t> (sampleRate);
        const auto hz = static_cast<int64_t> (frequency);
        const auto length = rate / std::gcd (rate, hz);
        values.resize (static_cast<size_t> (length));
        for (int64_t n = 0; n < length; ++n)
            values[static_cast<size_t> (n)] = std::sin (2.0 * pi * frequency * static_cast<double> (n) / sampleRate + phase);
    }

    double at (int64_t n) const noexcept { return values[static_cast<size_t> (n % static_cast<int64_t> (values.size()))]; }

private:
    std::vector<double> values;
};

// Generates the segments in chunks of chunkSize samples on the given channels
// (every channel when empty) and hands every chunk to consume (buffer, numSamples).
template <typename Consume>
void generateSine (double sampleRate, int numChannels, const std::vector<SineSegment>& segments, int chunkSize,
                   Consume&& consume, const std::vector<int>& channels = {}, double frequency = 1000.0)
{
    const SineTable table (sampleRate, frequency);
    juce::AudioBuffer<double> buffer (numChannels, chunkSize);
    std::vector<int> active = channels;
    if (active.empty())
        for (int c = 0; c < numChannels; ++c)
            active.push_back (c);

    int64_t position = 0;
    for (const auto& segment : segments)
    {
        const auto amplitude = std::pow (10.0, segment.levelDb / 20.0);
        auto remaining = static_cast<int64_t> (std::llround (segment.seconds * sampleRate));
        while (remaining > 0)
        {
            const auto length = static_cast<int> (std::min<int64_t> (remaining, chunkSize));
            buffer.clear();
            for (const auto c : active)
            {
                auto* samples = buffer.getWritePointer (c);
                for (int i = 0; i < length; ++i)
                    samples[i] = amplitude * table.at (position + i);
            }
            consume (static_cast<const juce::AudioBuffer<double>&> (buffer), length);
            position += length;
            remaining -= length;
        }
    }
}

// An engine prepared for plain channels, each in the front group at weight 1.
inline void prepareFront (MeteringEngine& engine, double sampleRate, int numChannels)
{
    engine.prepare (sampleRate, ChannelMap::fromChannelCount (numChannels), std::vector<int> (static_cast<size_t> (numChannels), 0),
                    std::vector<double> (static_cast<size_t> (numChannels), 1.0));
}

inline void feedOutput (MeteringEngine& engine, double sampleRate, int numChannels, const std::vector<SineSegment>& segments,
                        const std::vector<int>& channels = {})
{
    generateSine (
        sampleRate, numChannels, segments, 1 << 16,
        [&] (const juce::AudioBuffer<double>& b, int n) { engine.processOutputBlock (b, n); }, channels);
}

inline void feedInput (MeteringEngine& engine, double sampleRate, int numChannels, const std::vector<SineSegment>& segments)
{
    generateSine (sampleRate, numChannels, segments, 1 << 16,
                  [&] (const juce::AudioBuffer<double>& b, int n) { engine.processInputBlock (b, n); });
}
} // namespace MeteringTestSignals
