#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// What one run of the program does, read from its command line.
struct RenderOptions
{
    enum class Mode
    {
        render, // input file (or the demo material) through the plug-in to the output file
        saveDemo, // only write the unprocessed demo material
        help
    };

    Mode mode = Mode::render;
    bool useDemoInput = false;
    juce::File inputFile;
    juce::File outputFile;

    juce::String layoutName; // empty: chosen from the channel count
    int blockSize = 512;
    bool doublePrecision = false;
    bool compensateLatency = true; // the output on the input's timeline
    bool json = false;

    // Parameter values in the parameters' own units. Anything not given takes
    // the parameter's default, so a render depends on its command line only.
    float driveDb = 0.0f;
    int flavor = 1; // 0 VINTAGE, 1 MODERN, 2 SHARP
    float trimDb = 0.0f; // dB of attenuation
    bool bypass = false;
};

struct ParsedOptions
{
    std::optional<RenderOptions> options; // set when the command line is valid
    juce::String error; // otherwise what is wrong with it
};

// Reads the arguments after the program name. Relative paths are taken from
// the current working directory.
ParsedOptions parseRenderOptions (const juce::StringArray& arguments);

juce::String renderUsageText();

// Flavour names as the plug-in shows them, by index.
juce::String flavorName (int flavor);
