/*
 * Turns a channel set into a channel map, layout flags, loudness groups with weights, and a
 * display name. analyseChannelLayout settles the map first, because the LFE fields and the number
 * of loudness entries are read from it. Naming runs apart from the analysis: both ways of asking
 * for a name end in formatName and differ in where the LFE count comes from, the caller's map or a
 * count over the set.
 */
#include "processor/ChannelLayout.h"

#include <cstdio>

namespace ChannelLayout
{
using Set = juce::AudioChannelSet;

bool isLfeType (Set::ChannelType type) noexcept
{
    return type == Set::LFE || type == Set::LFE2;
}

bool isHeightType (Set::ChannelType type) noexcept
{
    switch (type)
    {
        case Set::topMiddle:
        case Set::topFrontLeft:
        case Set::topFrontCentre:
        case Set::topFrontRight:
        case Set::topRearLeft:
        case Set::topRearCentre:
        case Set::topRearRight:
        case Set::topSideLeft:
        case Set::topSideRight:
            return true;
        default:
            return false;
    }
}

namespace
{
int groupOf (Set::ChannelType type) noexcept
{
    switch (type)
    {
        case Set::left:
        case Set::right:
        case Set::centre:
        case Set::leftCentre:
        case Set::rightCentre:
            return front;

        case Set::leftSurround:
        case Set::rightSurround:
        case Set::centreSurround:
        case Set::leftSurroundSide:
        case Set::rightSurroundSide:
        case Set::leftSurroundRear:
        case Set::rightSurroundRear:
        case Set::wideLeft:
        case Set::wideRight:
            return surround;

        // Whatever neither list names ends as other (-1), discrete channels included.
        default:
            return isHeightType (type) ? height : other;
    }
}

// BS.1770 channel weight: surround channels count +1.5 dB.
double weightOf (int group) noexcept
{
    // The factor is a power ratio: 10^(1.5 / 10) is about 1.41. Height and other channels keep
    // 1.0, as the front does.
    return group == surround ? 1.41 : 1.0;
}
} // namespace

ChannelLayoutInfo analyseChannelLayout (const Set& set, int numInputChannels)
{
    ChannelLayoutInfo info;
    // A set without channels has no speaker types to map, so the plain input count stands in for
    // it.
    info.channelMap = set.size() == 0 ? ChannelMap::fromChannelCount (numInputChannels)
                                      : ChannelMap::fromChannelSet (set);

    // A layout of LFE channels only is clipped like any other channels.
    if (info.channelMap.mainChannelCount < 1)
        info.channelMap = ChannelMap::fromChannelCount (info.channelMap.totalChannels);

    // Read only after the map is final, so that the LFE fields describe the map that is returned.
    info.hasLfe = ! info.channelMap.lfeChannels.empty();
    // LFE channels count too: quad (4) is not surround, 5.0 (5) and 5.1 (6) are. A set without
    // channels gives false, however many inputs there are.
    info.isSurroundLayout = set.size() >= 5;

    for (int channel = 0; channel < set.size(); ++channel)
        if (isHeightType (set.getTypeOfChannel (channel)))
            info.hasHeightChannels = true;

    // front() needs a non-empty list, hence the test. With several LFE channels only the first one
    // is reported here.
    info.lfeChannelIndex = info.hasLfe ? info.channelMap.lfeChannels.front() : -1;
    buildLoudnessGroups (set, info.channelMap.mainChannelCount, info.loudnessGroups, info.loudnessWeights);
    return info;
}

// The two vectors run in parallel and skip LFE channels, so an entry's index is a position among
// the main channels, not a channel index of the set. 5.1 in the order L R C LFE Ls Rs gives groups
// 0 0 0 1 1 and weights 1.0 1.0 1.0 1.41 1.41.
void buildLoudnessGroups (const Set& set, int mainChannelCount, std::vector<int>& groups, std::vector<double>& weights)
{
    groups.clear();
    weights.clear();

    for (int channel = 0; channel < set.size(); ++channel)
    {
        const auto type = set.getTypeOfChannel (channel);
        if (isLfeType (type))
            continue;
        const int group = groupOf (type);
        groups.push_back (group);
        weights.push_back (weightOf (group));
    }

    // Needed when the set yields too few entries: an empty set with two main channels gets two
    // front entries. The loop only adds and never shortens a longer list.
    while (static_cast<int> (groups.size()) < mainChannelCount)
    {
        groups.push_back (front);
        weights.push_back (1.0);
    }
}

namespace
{
// Formats a display name with lfeCount of the set's channels counted as LFE.
ChannelFormatName formatName (const Set& set, int lfeCount) noexcept
{
    ChannelFormatName name;
    // snprintf cuts text that is too long for the array and still ends it with NUL.
    const auto write = [&name] (const char* text) { std::snprintf (name.text.data(), name.text.size(), "%s", text); };

    if (set.size() == 0)
    {
        write ("-");
        return name;
    }

    struct Named
    {
        Set layout;
        const char* name;
    };
    const Named named[] = {
        { Set::mono(), "MONO" },
        { Set::stereo(), "STEREO" },
        { Set::createLCR(), "LCR" },
        { Set::quadraphonic(), "QUAD" },
        { Set::create5point0(), "5.0" },
        { Set::create5point1(), "5.1" },
        { Set::create7point0(), "7.0" },
        { Set::create7point1(), "7.1" },
        { Set::create7point1point2(), "7.1.2" },
        { Set::create7point1point4(), "7.1.4" },
    };
    // Equality is on the exact speakers, so a six-channel set that differs from 5.1 goes on to the
    // numeric form.
    for (const auto& entry : named)
    {
        if (set == entry.layout)
        {
            write (entry.name);
            return name;
        }
    }

    // The same condition as BusLayouts::isAcceptedSixteenChannelSet; the other speakers are not
    // looked at.
    if (set.size() == 16 && set.getChannelIndexForType (Set::LFE) >= 0)
    {
        write ("9.1.6");
        return name;
    }

    // Eight channels with two LFE give "6.2 (8ch)".
    std::snprintf (name.text.data(), name.text.size(), "%d.%d (%dch)", set.size() - lfeCount, lfeCount, set.size());
    return name;
}
} // namespace

juce::String getChannelFormatName (const Set& set, const ChannelMap& channelMap)
{
    // The map should belong to this set, since its LFE count is subtracted from the set's size.
    return juce::String (formatName (set, static_cast<int> (channelMap.lfeChannels.size())).text.data());
}

juce::String getChannelFormatName (const Set& set)
{
    return juce::String (describeChannelFormat (set).text.data());
}

ChannelFormatName describeChannelFormat (const Set& set) noexcept
{
    // Counted as the analysis counts them: LFE-type channels go aside unless
    // every channel is one, and then all are main channels.
    int lfeCount = 0;
    for (int channel = 0; channel < set.size(); ++channel)
        if (isLfeType (set.getTypeOfChannel (channel)))
            ++lfeCount;
    // Two LFE-type channels alone therefore read "2.0 (2ch)", not "0.2 (2ch)".
    if (lfeCount == set.size())
        lfeCount = 0;

    return formatName (set, lfeCount);
}
} // namespace ChannelLayout
