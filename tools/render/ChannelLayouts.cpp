#include "ChannelLayouts.h"

#include "processor/BusLayouts.h"

namespace ChannelLayouts
{
namespace
{
struct LayoutEntry
{
    juce::String name;
    juce::AudioChannelSet channels;
    bool defaultForItsCount;
};

// The plug-in's own layouts first (the defaults by count: its listed sets,
// then 9.1.6 for 16 channels), then common sets that can be named but that
// the plug-in may refuse.
const std::vector<LayoutEntry>& layoutTable()
{
    static const auto table = [] {
        std::vector<LayoutEntry> entries;
        for (const auto& listed : BusLayouts::listedLayouts())
            entries.push_back ({ listed.name, listed.channels, true });

        const auto sixteen = juce::AudioChannelSet::create9point1point6();
        jassert (BusLayouts::isAcceptedSixteenChannelSet (sixteen));
        entries.push_back ({ "9.1.6", sixteen, true });

        entries.push_back ({ "lrs", juce::AudioChannelSet::createLRS(), false });
        entries.push_back ({ "lcrs", juce::AudioChannelSet::createLCRS(), false });
        entries.push_back ({ "6.0", juce::AudioChannelSet::create6point0(), false });
        entries.push_back ({ "6.1", juce::AudioChannelSet::create6point1(), false });
        entries.push_back ({ "5.1.2", juce::AudioChannelSet::create5point1point2(), false });
        entries.push_back ({ "5.1.4", juce::AudioChannelSet::create5point1point4(), false });
        entries.push_back ({ "7.0.2", juce::AudioChannelSet::create7point0point2(), false });
        entries.push_back ({ "7.0.4", juce::AudioChannelSet::create7point0point4(), false });
        entries.push_back ({ "7.1.6", juce::AudioChannelSet::create7point1point6(), false });
        return entries;
    }();
    return table;
}

const char* const discreteName = "discrete";
} // namespace

std::optional<NamedLayout> forChannelCount (int numChannels)
{
    for (const auto& entry : layoutTable())
    {
        if (entry.defaultForItsCount && entry.channels.size() == numChannels)
            return NamedLayout { entry.name, entry.channels };
    }
    return std::nullopt;
}

std::optional<NamedLayout> forName (const juce::String& name, int numChannels)
{
    if (name.equalsIgnoreCase (discreteName))
        return NamedLayout { discreteName, juce::AudioChannelSet::discreteChannels (numChannels) };

    for (const auto& entry : layoutTable())
        if (name.equalsIgnoreCase (entry.name))
            return NamedLayout { entry.name, entry.channels };

    return std::nullopt;
}

std::vector<NamedLayout> defaultLayouts()
{
    std::vector<NamedLayout> layouts;
    for (const auto& entry : layoutTable())
        if (entry.defaultForItsCount)
            layouts.push_back ({ entry.name, entry.channels });
    return layouts;
}

juce::StringArray knownNames()
{
    juce::StringArray names;
    for (const auto& entry : layoutTable())
        names.add (entry.name);
    names.add (discreteName);
    return names;
}
} // namespace ChannelLayouts
