#pragma once

#include "OfflineHost.h"
#include "Readouts.h"

// What the program prints after a render: the facts of the run and the
// readouts, as text for a person or as one JSON object for scripts.
struct RenderFacts
{
    juce::String inputName; // a path, or "demo"
    juce::String outputPath;
    double sampleRate = 0.0;
    int channels = 0;
    juce::int64 frames = 0;
    juce::String layout;
    juce::StringArray channelOrder; // "1 L", "2 R", ...: the speaker each file channel was played as
    int blockSize = 0;
    bool doublePrecision = false;
    int latencySamples = 0;
    bool latencyCompensated = false;
    OfflineHost::ParameterValues parameters;
    float outputSamplePeak = 0.0f; // linear, of the written file
    double renderSeconds = 0.0; // wall-clock time of the render loop
};

juce::String formatReadoutText (const RenderFacts& facts, const RenderReadouts& readouts);

// Keys: the meter snapshot's field names, the 3-second values, then the facts.
juce::String formatReadoutJson (const RenderFacts& facts, const RenderReadouts& readouts);
