/*
 * Gathers the engine's meter values into one record and converts that into what the readout panel
 * shows. The conversion uses only its arguments, so it needs no processor, and each tick is
 * expected to read first and convert afterwards.
 */
#include "editor/MeterRefresh.h"

#include "processor/PluginProcessor.h"

#include <cmath>
#include <limits>

namespace MeterRefresh
{
MeterReadings read (PluginProcessor& processor)
{
    const auto& metering = processor.meteringEngine;

    MeterReadings readings;
    readings.snapshot = processor.getMeterSnapshot();
    readings.trimValue = processor.trimValue.load();
    readings.inputShortTermLufs = metering.getInputShortTermLufs();
    readings.outputShortTermLufs = metering.getOutputShortTermLufs();
    readings.capturedDifferenceDb = metering.getCapturedDifferenceDb();
    return readings;
}

bool takeMatchCancelled (PluginProcessor& processor)
{
    // Reading consumes the flag: a caller that gets true must act on it, since the next call does
    // not repeat it.
    return processor.meteringEngine.takeMatchCancelled();
}

juce::String channelFormatName (PluginProcessor& processor)
{
    return processor.getChannelFormatName();
}

ReadoutSnapshot makeReadoutSnapshot (const MeterReadings& readings, bool matchEngaged)
{
    const auto& s = readings.snapshot;

    ReadoutSnapshot r;
    r.inputPeakDb = s.inputPeakDb;
    r.clipDepthDb = s.clipDepthDb;
    r.clipPercent = s.clipPercent;
    r.trimDb = 0.0f - readings.trimValue; // never -0, which would show as "-0.0"
    r.truePeakDb = s.truePeakDb;
    r.truePeakMaxDb = s.truePeakMaxDb;
    r.integratedLufs = s.integratedLufs;
    r.loudnessRange = s.loudnessRange;
    r.lfePeakDb = s.lfePeakDb;
    r.clipShareFront = s.clipShareFront;
    r.clipShareSurround = s.clipShareSurround;
    r.clipShareHeight = s.clipShareHeight;
    r.loudnessValid = s.loudnessValid;
    r.matchEngaged = matchEngaged;

    // With the input at -20 and the output at -14 the difference is -6. Disengaged, -6 is shown;
    // engaged with -6.5 captured, the drift is 0.5. While engaged, a difference that is not finite
    // is passed on as NaN.
    const float difference = readings.loudnessDifference();
    if (! matchEngaged)
        r.setMatchValue (difference);
    else
        r.setMatchValue (std::isfinite (difference) ? difference - readings.capturedDifferenceDb
                                                    : std::numeric_limits<float>::quiet_NaN());
    return r;
}
} // namespace MeterRefresh
