#pragma once

#include "AudioFiles.h"
#include "OfflineHost.h"

#include <functional>
#include <vector>

// The render loop: the input in host-sized blocks through the prepared host,
// the processed blocks into the output file. The output always has the
// input's length; with latency compensation the plug-in's delay is removed
// (the first output samples are dropped and silence is fed at the end).
struct RenderResult
{
    juce::Result result = juce::Result::ok();
    juce::int64 framesWritten = 0;
    float outputPeak = 0.0f; // largest absolute sample written
    int latencySamples = 0; // what the plug-in reports
    bool latencyCompensated = false;
};

using RenderProgress = std::function<void (juce::int64 framesDone, juce::int64 framesTotal)>;

// layoutChannelOfFileChannel: for each file channel, the layout channel the
// host plays it as; the output is written back in the file's order.
RenderResult renderThroughHost (juce::AudioFormatReader& input, OfflineHost& host,
                                AudioFiles::OutputWavFile& output, int blockSize, bool compensateLatency,
                                const std::vector<int>& layoutChannelOfFileChannel, const RenderProgress& progress);
