#pragma once

#include "OfflineHost.h"
#include "Readouts.h"
#include "WholeFileMeter.h"

// What the program prints after a render: the facts of the run, the figures
// of the whole file, and the plug-in's own meters as they stood after the last
// block (only the readouts that are defined by those meters: ballistic
// levels and 3-second loudness), as text for a person or as one JSON object
// for scripts.
struct RenderFacts
{
    juce::String inputName; // a path, or "demo"
    juce::String outputPath;
    juce::String outputKind; // "file", "named pipe", ...
    juce::String outputFormat; // "WAV, 32-bit float"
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
    WholeFileFigures wholeFile;
    double renderSeconds = 0.0; // wall-clock time of the render loop
};

juce::String formatReadoutText (const RenderFacts& facts, const RenderReadouts& readouts);

// Keys: the facts, then "wholeFile" (its keys named as the text report's
// lines) and "meterAtEnd" (the meter snapshot's field names).
juce::String formatReadoutJson (const RenderFacts& facts, const RenderReadouts& readouts);
