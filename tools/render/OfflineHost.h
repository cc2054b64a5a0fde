#pragma once

#include "processor/PluginProcessor.h"

#include "ChannelLayouts.h"

// Plays the part of a host for one plug-in instance: bus layout, processing
// precision, parameter changes as a host sends them, prepare, blocks, release.
class OfflineHost
{
public:
    struct Settings
    {
        ChannelLayouts::NamedLayout layout;
        double sampleRate = 48000.0;
        int blockSize = 512;
        bool doublePrecision = false;

        float driveDb = 0.0f;
        int flavor = 1;
        float trimDb = 0.0f;
        bool bypass = false;
    };

    // The parameter values as the plug-in holds them after the host set them
    // (snapped to the parameters' steps).
    struct ParameterValues
    {
        float driveDb = 0.0f;
        int flavor = 1;
        float trimDb = 0.0f;
        bool bypass = false;
    };

    OfflineHost() = default;

    // Fails, before anything is processed, when the plug-in refuses the layout.
    juce::Result prepare (const Settings& settings);

    // One host block, in place; at most the prepared block size.
    void processBlock (juce::AudioBuffer<float>& block, int numFrames);

    void release();

    int getLatencySamples() const { return processor.getLatencySamples(); }
    ParameterValues getParameterValues() const;
    const PluginProcessor& getProcessor() const { return processor; }

private:
    void setParameter (const juce::String& id, float value);
    float getParameter (const juce::String& id) const;

    PluginProcessor processor;
    juce::AudioBuffer<double> doubleBlock;
    juce::MidiBuffer midi;
    bool doublePrecision = false;
    bool prepared = false;
};
