#pragma once

#include "dsp/MeterSnapshot.h"

class PluginProcessor;

// The plug-in's readouts after the render: the meter snapshot and the two
// 3-second loudness values.
struct RenderReadouts
{
    MeterSnapshot snapshot;
    float inputShortTermLufs = -100.0f;
    float outputShortTermLufs = -100.0f;
};

// Reads them the way the editor does, through the processor's published values.
RenderReadouts gatherReadouts (const PluginProcessor& processor);
