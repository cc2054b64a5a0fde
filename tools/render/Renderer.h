#pragma once

#include "OfflineHost.h"
#include "OutputAudioFile.h"
#include "WholeFileMeter.h"

#include <functional>
#include <vector>

// The render loop: the input in host-sized blocks through the prepared host,
// the processed blocks into the output file, both measured on the way. The
// output always has the input's length; with latency compensation the
// plug-in's delay is removed (the first output samples are dropped and
// silence is fed at the end to flush the last ones out), so the output lines
// up with the input sample for sample.
struct RenderResult
{
    juce::Result result = juce::Result::ok();
    juce::int64 framesWritten = 0;
    int latencySamples = 0; // what the plug-in reports
    bool latencyCompensated = false;
};

using RenderProgress = std::function<void (juce::int64 framesDone, juce::int64 framesTotal)>;

// layoutChannelOfFileChannel: for each file channel, the layout channel the
// host plays it as; the output is written back in the file's order.
RenderResult renderThroughHost (juce::AudioFormatReader& input, OfflineHost& host,
                                OutputAudioFile::Encoder& output, WholeFileMeter& meter, int blockSize,
                                bool compensateLatency, const std::vector<int>& layoutChannelOfFileChannel,
                                const RenderProgress& progress);
