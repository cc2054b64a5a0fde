#pragma once

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "presets/PresetReader.h"
#include "support/ProcessorTestAccess.h"
#include "processor/PluginProcessor.h"
#include "processor/StateBytesValidator.h"

// What a processor must look like after any bytes were offered to it as a
// state: every parameter a finite value in its range, the engine's values
// finite, a processed block finite, and a state that saves and loads again.
// Each check returns what it found wrong, empty when nothing; the damaged
// state tests and the fuzz target share them.
namespace StateChecks
{
// The framework's binary XML form made by hand, so that any text (damaged or
// not) can be wrapped: "VC2!", the text's byte count (little-endian), the
// text, one zero byte.
inline juce::MemoryBlock wrapText (const std::string& text)
{
    juce::MemoryBlock bytes ("VC2!", 4);
    const auto length = static_cast<juce::uint32> (text.size());
    const unsigned char size[4] = { static_cast<unsigned char> (length & 0xff), static_cast<unsigned char> ((length >> 8) & 0xff),
                                    static_cast<unsigned char> ((length >> 16) & 0xff), static_cast<unsigned char> (length >> 24) };
    bytes.append (size, 4);
    bytes.append (text.data(), text.size());
    bytes.append ("", 1);
    return bytes;
}

inline juce::String parameterProblems (PluginProcessor& processor)
{
    juce::String problems;
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const float normalised = ranged->getValue();
        const auto& range = ranged->getNormalisableRange();
        const float plain = ranged->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised));
        const auto* raw = processor.valueTreeState.getRawParameterValue (ranged->getParameterID());
        const float engine = raw != nullptr ? raw->load() : 0.0f;
        if (! std::isfinite (normalised) || normalised < 0.0f || normalised > 1.0f)
            problems << ranged->getParameterID() << " normalised " << normalised << "; ";
        if (! std::isfinite (engine) || engine < range.start || engine > range.end)
            problems << ranged->getParameterID() << " value " << engine << " (" << plain << "); ";
    }

    const auto values = ProcessorTestAccess::engineValues (processor);
    for (const float value : { values.drive, values.flavor, values.trim, values.bypass, values.match })
        if (! std::isfinite (value))
            problems << "engine value " << value << "; ";
    return problems;
}

// Runs `blocks` blocks of noise at about -6 dBFS through the prepared
// processor and reports output that is not finite.
inline juce::String processedBlockProblems (PluginProcessor& processor, unsigned int seed, int blocks = 1)
{
    const int channels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, 64);
    juce::MidiBuffer midi;
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);

    for (int block = 0; block < blocks; ++block)
    {
        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, noise (random));

        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (channel, i)))
                    return "output not finite at channel " + juce::String (channel) + ", sample " + juce::String (i) + "; ";
    }
    return {};
}

// The state saves as bytes that pass the check and read as a preset, and
// loading them again keeps every parameter value.
inline juce::String savedStateProblems (PluginProcessor& processor)
{
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    if (! StateBytesValidator::isAcceptable (saved.getData(), saved.getSize()))
        return "the saved state is refused; ";
    if (! PresetReader::isPresetState (saved))
        return "the saved state is no preset; ";

    std::vector<float> before;
    for (auto* parameter : processor.getParameters())
        before.push_back (parameter->getValue());

    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    juce::String problems;
    for (size_t index = 0; index < before.size(); ++index)
    {
        const auto* parameter = processor.getParameters()[static_cast<int> (index)];
        if (parameter->getValue() != before[index])
            problems << parameter->getName (64) << " reloads as " << parameter->getValue() << " instead of " << before[index] << "; ";
    }
    return problems;
}

inline juce::String allProblems (PluginProcessor& processor, unsigned int seed)
{
    return parameterProblems (processor) + processedBlockProblems (processor, seed) + savedStateProblems (processor);
}
} // namespace StateChecks
