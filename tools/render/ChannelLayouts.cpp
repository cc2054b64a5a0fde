/*
 * Builds one table of named speaker layouts from the plug-in's own list and answers each lookup
 * from it: by channel count, by name whatever its case, or as a whole. A lookup without a match
 * gives nullopt. Callers get copies, so nothing they do to a result changes the table.
 */
#include "ChannelLayouts.h"

#include "processor/BusLayouts.h"

namespace ChannelLayouts
{
namespace
{
// Exactly the layouts the plug-in accepts: its listed sets, then 9.1.6 for
// 16 channels; each is the default for its channel count.
const std::vector<NamedLayout>& layoutTable()
{
    static const auto table = [] {
        std::vector<NamedLayout> entries;
        for (const auto& listed : BusLayouts::listedLayouts())
            entries.push_back ({ listed.name, listed.channels });

        const auto sixteen = juce::AudioChannelSet::create9point1point6();
        jassert (BusLayouts::isAcceptedSixteenChannelSet (sixteen));
        entries.push_back ({ "9.1.6", sixteen });
        return entries;
    }();
    return table;
}
} // namespace

std::optional<NamedLayout> forChannelCount (int numChannels)
{
    // The first match wins, so a second entry with the same channel count would be reachable by
    // name only.
    for (const auto& entry : layoutTable())
        if (entry.channels.size() == numChannels)
            return entry;
    return std::nullopt;
}

std::optional<NamedLayout> forName (const juce::String& name)
{
    for (const auto& entry : layoutTable())
        if (name.equalsIgnoreCase (entry.name))
            return entry;
    return std::nullopt;
}

std::vector<NamedLayout> defaultLayouts()
{
    return layoutTable();
}

juce::StringArray knownNames()
{
    juce::StringArray names;
    for (const auto& entry : layoutTable())
        names.add (entry.name);
    return names;
}
} // namespace ChannelLayouts
