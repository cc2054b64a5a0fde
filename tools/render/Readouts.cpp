/*
 * Takes the readouts through a const reference, in three separate reads; the render command does
 * so before it releases the host.
 */
#include "Readouts.h"

#include "processor/PluginProcessor.h"

RenderReadouts gatherReadouts (const PluginProcessor& processor)
{
    RenderReadouts readouts;
    readouts.snapshot = processor.getMeterSnapshot();
    readouts.inputShortTermLufs = processor.meteringEngine.getInputShortTermLufs();
    readouts.outputShortTermLufs = processor.meteringEngine.getOutputShortTermLufs();
    return readouts;
}
