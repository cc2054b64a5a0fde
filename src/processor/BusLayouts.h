#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// The channel layouts the plug-in runs on: input equal to output, one of the
// listed speaker sets, or any 16-channel set that carries an LFE channel.
namespace BusLayouts
{
struct ListedLayout
{
    const char* name; // as the render tool names it
    juce::AudioChannelSet channels;
};

// The listed speaker sets, mono to 7.1.4, by channel count.
const std::vector<ListedLayout>& listedLayouts();

// Any 16-channel set that holds a true LFE (LFE2 alone does not count).
bool isAcceptedSixteenChannelSet (const juce::AudioChannelSet& channels);

bool isSupported (const juce::AudioProcessor::BusesLayout& layouts);
} // namespace BusLayouts
