#pragma once

#include "dsp/MeteringEngine.h"
#include "dsp/TruePeakMeter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <optional>
#include <vector>

// The report's figures for the whole file, measured by the tool on the
// samples it hands the plug-in and the samples it writes, so they describe
// every frame whatever the host block size. True peak and loudness use the
// plug-in's own meters (TruePeakMeter, and a MeteringEngine for each side,
// whatever the Bypass setting).
struct WholeFileFigures
{
    double inputSamplePeakDb = -140.0; // the file's samples, before Drive
    double outputSamplePeakDb = -140.0;
    double outputTruePeakMaxDb = -140.0;

    // A sample is clipped where Drive takes it above the flavour's ceiling, on
    // a channel the clipper works on (not an LFE); none in Bypass.
    double clippedSamplesPercent = 0.0;
    double deepestClipDepthDb = 0.0; // how far above the ceiling
    double clipShareFront = 0.0, clipShareSurround = 0.0, clipShareHeight = 0.0; // % of each group's samples

    double outputLfePeakDb = -140.0; // largest LFE sample written
    bool hasLfe = false;

    // Nothing without a gated 400 ms block (a file that is shorter, or silent).
    std::optional<double> inputIntegratedLufs, outputIntegratedLufs;
    double inputLoudnessRange = 0.0, outputLoudnessRange = 0.0;

    // Output minus input integrated loudness, when both have one.
    std::optional<double> loudnessDifference() const;
};

class WholeFileMeter
{
public:
    struct Settings
    {
        juce::AudioChannelSet layout;
        double sampleRate = 48000.0;
        int maximumBlockSize = 512;
        double driveGain = 1.0;
        double ceiling = 1.0;
        bool clipping = true; // false in Bypass
    };

    void prepare (const Settings& settings);

    // Blocks in the layout's channel order. The input's loudness is measured
    // when the output of the same host block comes, beside the output's, so
    // each addInput is followed by an addOutput (of no frames, if need be).
    void addInput (const juce::AudioBuffer<float>& block, int numFrames);
    void addOutput (const juce::AudioBuffer<float>& block, int startFrame, int numFrames);

    WholeFileFigures getFigures() const;

private:
    void measurePendingInput();

    Settings settings;
    std::vector<int> mainChannels, lfeChannels, groupOfMainChannel;
    std::vector<int> mainIndexOfChannel; // -1 for channels the clipper leaves out
    std::vector<bool> isLfeChannel;
    std::int32_t clipThreshold = 0; // bits of the smallest magnitude Drive takes above the ceiling
    int groupSizes[3] = {};

    double inputPeak = 0.0, outputPeak = 0.0, truePeakMax = 0.0, lfePeak = 0.0;
    double drivenPeak = 0.0; // largest main-channel input sample times the drive
    juce::int64 clippedTotal = 0, mainSamples = 0;
    juce::int64 clippedInGroup[3] = {};
    juce::int64 framesSeen = 0;

    juce::AudioBuffer<double> doubleBlock, inputBlock;
    int pendingInputFrames = 0; // of inputBlock, not yet measured
    TruePeakMeter truePeakMeter;
    MeteringEngine inputLoudness, outputLoudness;
};
