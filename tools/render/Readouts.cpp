#include "Readouts.h"

#include "processor/PluginProcessor.h"

RenderReadouts gatherReadouts (const PluginProcessor& processor)
{
    const auto snapshot = processor.getMeterSnapshot();

    RenderReadouts readouts;
    readouts.inputPeakDb = snapshot.inputPeakDb;
    readouts.clipDepthDb = snapshot.clipDepthDb;
    readouts.signalLevelDb = snapshot.signalLevelDb;
    readouts.clipActivityDb = snapshot.clipActivityDb;
    readouts.clipPercent = snapshot.clipPercent;
    readouts.truePeakDb = snapshot.truePeakDb;
    readouts.truePeakMaxDb = snapshot.truePeakMaxDb;
    readouts.integratedLufs = snapshot.integratedLufs;
    readouts.loudnessRange = snapshot.loudnessRange;
    readouts.lfePeakDb = snapshot.lfePeakDb;
    readouts.clipShareFront = snapshot.clipShareFront;
    readouts.clipShareSurround = snapshot.clipShareSurround;
    readouts.clipShareHeight = snapshot.clipShareHeight;
    readouts.loudnessValid = snapshot.loudnessValid;

    readouts.inputShortTermLufs = processor.meteringEngine.getInputShortTermLufs();
    readouts.outputShortTermLufs = processor.meteringEngine.getOutputShortTermLufs();
    return readouts;
}
