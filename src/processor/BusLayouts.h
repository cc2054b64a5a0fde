#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The channel layouts the plug-in runs on: input equal to output, one of the
// listed speaker sets, or any 16-channel set that carries an LFE channel.
namespace BusLayouts
{
bool isSupported (const juce::AudioProcessor::BusesLayout& layouts);
} // namespace BusLayouts
