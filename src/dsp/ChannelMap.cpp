/*
 * Builds the lists of channel indices, in ascending order, from a bare count or a channel set.
 */
#include "dsp/ChannelMap.h"

#include <algorithm>

ChannelMap ChannelMap::fromChannelCount (int numChannels)
{
    ChannelMap map;
    // A negative count gives an empty map.
    map.totalChannels = std::max (numChannels, 0);
    for (int channel = 0; channel < map.totalChannels; ++channel)
        map.mainChannels.push_back (channel);
    map.mainChannelCount = static_cast<int> (map.mainChannels.size());
    return map;
}

ChannelMap ChannelMap::fromChannelSet (const juce::AudioChannelSet& set)
{
    ChannelMap map;
    map.totalChannels = set.size();
    for (int channel = 0; channel < map.totalChannels; ++channel)
    {
        const auto type = set.getTypeOfChannel (channel);
        // For 5.1 ordered L R C LFE Ls Rs, the main list is 0 1 2 4 5 and the LFE list is 3.
        if (type == juce::AudioChannelSet::LFE || type == juce::AudioChannelSet::LFE2)
            map.lfeChannels.push_back (channel);
        else
            map.mainChannels.push_back (channel);
    }
    map.mainChannelCount = static_cast<int> (map.mainChannels.size());
    return map;
}
