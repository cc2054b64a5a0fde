#pragma once

#include <vector>

#include "processor/PluginProcessor.h"

// What tests read or set inside a processor where no public call shows it:
// the values the audio thread takes from the parameters, the work buffer's
// size, whether the last block counted as playing, and the clipper's
// channel states (to poison one).
struct ProcessorTestAccess
{
    struct EngineValues
    {
        float drive, flavor, trim, bypass, match;
    };

    static EngineValues engineValues (const PluginProcessor& processor)
    {
        return { processor.driveValue.load(), processor.flavorValue.load(), processor.trimValue.load(),
                 processor.bypassValue.load(), processor.matchValue.load() };
    }

    static int workBufferLength (const PluginProcessor& processor) { return processor.doubleBuffer.getNumSamples(); }

    static bool signalActive (const PluginProcessor& processor) { return processor.signalActive; }

    static std::vector<ClipperChannelState>& clipperStates (PluginProcessor& processor)
    {
        return processor.clipperEngine.getChannelStates();
    }
};
