#pragma once

class PluginProcessor;

// The plug-in's readouts after the render: the meter snapshot fields, in the
// snapshot's order, and the two 3-second loudness values.
struct RenderReadouts
{
    float inputPeakDb = -140.0f;
    float clipDepthDb = 0.0f;
    float signalLevelDb = -140.0f;
    float clipActivityDb = 0.0f;
    float clipPercent = 0.0f;
    float truePeakDb = -140.0f;
    float truePeakMaxDb = -140.0f;
    float integratedLufs = -100.0f;
    float loudnessRange = 0.0f;
    float lfePeakDb = -140.0f;
    float clipShareFront = 0.0f;
    float clipShareSurround = 0.0f;
    float clipShareHeight = 0.0f;
    bool loudnessValid = false;

    float inputShortTermLufs = -100.0f;
    float outputShortTermLufs = -100.0f;
};

// Reads them the way the editor does, through the processor's published values.
RenderReadouts gatherReadouts (const PluginProcessor& processor);
