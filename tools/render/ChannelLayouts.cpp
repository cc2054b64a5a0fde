#include "ChannelLayouts.h"

namespace ChannelLayouts
{
namespace
{
struct LayoutEntry
{
    const char* name;
    juce::AudioChannelSet (*create)();
    bool defaultForItsCount;
};

// The plug-in's own layouts first (the defaults by count), then common sets
// that can be named but that the plug-in may refuse.
const LayoutEntry layoutTable[] = {
    { "mono", juce::AudioChannelSet::mono, true },
    { "stereo", juce::AudioChannelSet::stereo, true },
    { "lcr", juce::AudioChannelSet::createLCR, true },
    { "quad", juce::AudioChannelSet::quadraphonic, true },
    { "5.0", juce::AudioChannelSet::create5point0, true },
    { "5.1", juce::AudioChannelSet::create5point1, true },
    { "7.0", juce::AudioChannelSet::create7point0, true },
    { "7.1", juce::AudioChannelSet::create7point1, true },
    { "7.1.2", juce::AudioChannelSet::create7point1point2, true },
    { "7.1.4", juce::AudioChannelSet::create7point1point4, true },
    { "9.1.6", juce::AudioChannelSet::create9point1point6, true },
    { "lrs", juce::AudioChannelSet::createLRS, false },
    { "lcrs", juce::AudioChannelSet::createLCRS, false },
    { "6.0", juce::AudioChannelSet::create6point0, false },
    { "6.1", juce::AudioChannelSet::create6point1, false },
    { "5.1.2", juce::AudioChannelSet::create5point1point2, false },
    { "5.1.4", juce::AudioChannelSet::create5point1point4, false },
    { "7.0.2", juce::AudioChannelSet::create7point0point2, false },
    { "7.0.4", juce::AudioChannelSet::create7point0point4, false },
    { "7.1.6", juce::AudioChannelSet::create7point1point6, false },
};

const char* const discreteName = "discrete";
} // namespace

std::optional<NamedLayout> forChannelCount (int numChannels)
{
    for (const auto& entry : layoutTable)
    {
        auto channels = entry.create();
        if (entry.defaultForItsCount && channels.size() == numChannels)
            return NamedLayout { entry.name, std::move (channels) };
    }
    return std::nullopt;
}

std::optional<NamedLayout> forName (const juce::String& name, int numChannels)
{
    if (name.equalsIgnoreCase (discreteName))
        return NamedLayout { discreteName, juce::AudioChannelSet::discreteChannels (numChannels) };

    for (const auto& entry : layoutTable)
        if (name.equalsIgnoreCase (entry.name))
            return NamedLayout { entry.name, entry.create() };

    return std::nullopt;
}

std::vector<NamedLayout> defaultLayouts()
{
    std::vector<NamedLayout> layouts;
    for (const auto& entry : layoutTable)
        if (entry.defaultForItsCount)
            layouts.push_back ({ entry.name, entry.create() });
    return layouts;
}

juce::StringArray knownNames()
{
    juce::StringArray names;
    for (const auto& entry : layoutTable)
        names.add (entry.name);
    names.add (discreteName);
    return names;
}
} // namespace ChannelLayouts
