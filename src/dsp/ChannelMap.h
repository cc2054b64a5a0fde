#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Which channels of a layout the clipper and the meters treat as main
// channels and which are LFE channels that bypass the clipper.
struct ChannelMap
{
    int totalChannels = 0;
    int mainChannelCount = 0;
    std::vector<int> mainChannels;
    std::vector<int> lfeChannels;

    // Every channel is a main channel; used where no layout is known.
    static ChannelMap fromChannelCount (int numChannels);

    // LFE and LFE2 channels go aside, every other type is a main channel.
    static ChannelMap fromChannelSet (const juce::AudioChannelSet& set);
};
