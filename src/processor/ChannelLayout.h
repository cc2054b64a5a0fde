#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

#include "dsp/ChannelMap.h"

// What the engine needs to know about the main input layout: which channels
// are clipped and which are LFE, the layout flags the readouts show, and a
// readout group and loudness weight for every main channel.
struct ChannelLayoutInfo
{
    ChannelMap channelMap;
    int lfeChannelIndex = -1;
    bool hasLfe = false;
    bool isSurroundLayout = false;
    bool hasHeightChannels = false;
    std::vector<int> loudnessGroups; // 0 front, 1 surround, 2 height, -1 other
    std::vector<double> loudnessWeights; // per main channel, in channel order
};

// The format's display name as a fixed-size record: written without
// allocating on whatever thread changes the layout, and copied whole by the
// readers on other threads.
struct ChannelFormatName
{
    std::array<char, 24> text {}; // NUL-terminated
};

namespace ChannelLayout
{
enum Group
{
    other = -1,
    front = 0,
    surround = 1,
    height = 2
};

// numInputChannels is used when the set carries no channels (no layout).
ChannelLayoutInfo analyseChannelLayout (const juce::AudioChannelSet& set, int numInputChannels);

// Groups and weights of the non-LFE channels of set, then group 0 with
// weight 1.0 until there is one entry per main channel.
void buildLoudnessGroups (const juce::AudioChannelSet& set, int mainChannelCount,
                          std::vector<int>& groups, std::vector<double>& weights);

// The format's display name ("-", "STEREO", "5.1", "9.1.6", "16.0 (16ch)" ...).
// The LFE count of unnamed layouts comes from the map the engine runs on.
juce::String getChannelFormatName (const juce::AudioChannelSet& set, const ChannelMap& channelMap);

// The same, with the LFE count that analysing set itself would give.
juce::String getChannelFormatName (const juce::AudioChannelSet& set);

// The display name of set as a record; allocates nothing.
ChannelFormatName describeChannelFormat (const juce::AudioChannelSet& set) noexcept;

bool isLfeType (juce::AudioChannelSet::ChannelType type) noexcept;
bool isHeightType (juce::AudioChannelSet::ChannelType type) noexcept;
} // namespace ChannelLayout
