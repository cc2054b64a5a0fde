#include "FileChannelOrder.h"

#include <algorithm>

namespace FileChannelOrder
{
namespace
{
using Set = juce::AudioChannelSet;

// The speakers a WAVE channel mask can name, by bit. The framework's channel
// types follow the same order up to the top rear right (type = bit + 1).
constexpr int numWaveSpeakers = 18;
const char* const waveSpeakerNames[numWaveSpeakers] = { "FL", "FR", "FC", "LFE", "BL", "BR", "FLC", "FRC", "BC",
                                                        "SL", "SR", "TC", "TFL", "TFC", "TFR", "TBL", "TBC", "TBR" };

// A speaker's place in file order: ten times its mask bit, with the speakers
// the mask has no bit for placed between their neighbours.
int fileRank (Set::ChannelType type)
{
    switch (type)
    {
        case Set::LFE2: return 35;
        case Set::leftSurroundRear: return 40; // BL
        case Set::rightSurroundRear: return 50; // BR
        case Set::wideLeft: return 103; // after SL SR
        case Set::wideRight: return 106;
        case Set::topSideLeft: return 143; // between the top fronts and rears
        case Set::topSideRight: return 146;
        default: break;
    }
    const int bit = static_cast<int> (type) - 1;
    return bit >= 0 && bit < numWaveSpeakers ? bit * 10 : 1000 + static_cast<int> (type);
}

// The layout types a speaker named by a mask bit may be played as, in order
// of preference: the back pair is a 7.x layout's rear pair, and a layout with
// one surround pair or one top pair takes it under either name.
juce::Array<Set::ChannelType> layoutTypesFor (Set::ChannelType named)
{
    switch (named)
    {
        case Set::leftSurround: return { Set::leftSurround, Set::leftSurroundRear, Set::leftSurroundSide };
        case Set::rightSurround: return { Set::rightSurround, Set::rightSurroundRear, Set::rightSurroundSide };
        case Set::leftSurroundSide: return { Set::leftSurroundSide, Set::leftSurround };
        case Set::rightSurroundSide: return { Set::rightSurroundSide, Set::rightSurround };
        case Set::topFrontLeft: return { Set::topFrontLeft, Set::topSideLeft };
        case Set::topFrontRight: return { Set::topFrontRight, Set::topSideRight };
        default: return { named };
    }
}

juce::String describeMask (juce::uint32 mask)
{
    juce::StringArray names;
    for (int bit = 0; bit < 32; ++bit)
        if ((mask >> bit) & 1u)
            names.add (bit < numWaveSpeakers ? juce::String (waveSpeakerNames[bit]) : "bit " + juce::String (bit));
    return "0x" + juce::String::toHexString ((juce::int64) mask).paddedLeft ('0', 8).toUpperCase() + " ("
        + names.joinIntoString (" ") + ")";
}

juce::String describeTypes (const juce::Array<Set::ChannelType>& types)
{
    juce::StringArray names;
    for (const auto type : types)
        names.add (Set::getAbbreviatedChannelTypeName (type));
    return names.joinIntoString (" ");
}

MappedOrFailed failure (const juce::String& message)
{
    return { std::nullopt, message };
}
} // namespace

juce::uint32 readChannelMask (const juce::AudioFormatReader& reader)
{
    return (juce::uint32) reader.metadataValues.getValue ("ChannelMask", "0").getLargeIntValue();
}

juce::Array<Set::ChannelType> standardFileOrder (const Set& layout)
{
    auto types = layout.getChannelTypes();
    if (layout.isDiscreteLayout())
        return types;
    std::stable_sort (types.begin(), types.end(), [] (auto a, auto b) { return fileRank (a) < fileRank (b); });
    return types;
}

MappedOrFailed mapFileChannels (const Set& layout, int numChannels, juce::uint32 channelMask)
{
    Mapping mapping;
    if (layout.size() != numChannels)
        return failure ("the layout has " + juce::String (layout.size()) + " channels, the file "
                        + juce::String (numChannels));

    const auto maskSpeakers = juce::BigInteger ((juce::int64) channelMask).countNumberOfSetBits();
    if (channelMask != 0 && maskSpeakers != numChannels)
        return failure ("the file's channel mask " + describeMask (channelMask) + " names "
                        + juce::String (maskSpeakers) + " speakers, the file has " + juce::String (numChannels)
                        + " channels");
    if ((channelMask >> numWaveSpeakers) != 0)
        return failure ("the file's channel mask " + describeMask (channelMask)
                        + " uses bits that name no WAVE speaker");

    // The output keeps the input's mask: the same speakers written in the
    // same order (a framework set holds its types in mask-bit order).
    Set named;
    for (int bit = 0; bit < numWaveSpeakers; ++bit)
        if ((channelMask >> bit) & 1u)
            named.addChannel (static_cast<Set::ChannelType> (bit + 1));
    mapping.outputLayout = channelMask != 0 ? named : Set::discreteChannels (numChannels);

    if (layout.isDiscreteLayout())
    {
        for (int channel = 0; channel < numChannels; ++channel)
            mapping.layoutChannelOfFileChannel.push_back (channel);
        return { mapping, {} };
    }

    if (channelMask == 0)
    {
        for (const auto type : standardFileOrder (layout))
            mapping.layoutChannelOfFileChannel.push_back (layout.getChannelIndexForType (type));
        return { mapping, {} };
    }

    juce::Array<Set::ChannelType> taken;
    for (int fileChannel = 0; fileChannel < numChannels; ++fileChannel)
    {
        const auto speaker = named.getTypeOfChannel (fileChannel);
        int layoutChannel = -1;
        for (const auto type : layoutTypesFor (speaker))
        {
            if (! taken.contains (type) && layout.getChannelIndexForType (type) >= 0)
            {
                taken.add (type);
                layoutChannel = layout.getChannelIndexForType (type);
                break;
            }
        }
        if (layoutChannel < 0)
            return failure ("the file's channel mask " + describeMask (channelMask) + " does not fit the layout ("
                            + describeTypes (standardFileOrder (layout)) + " in file order)");
        mapping.layoutChannelOfFileChannel.push_back (layoutChannel);
    }
    return { mapping, {} };
}

juce::StringArray describeFileOrder (const Set& layout, const Mapping& mapping)
{
    juce::StringArray entries;
    for (size_t fileChannel = 0; fileChannel < mapping.layoutChannelOfFileChannel.size(); ++fileChannel)
        entries.add (juce::String ((int) fileChannel + 1) + " "
                     + Set::getAbbreviatedChannelTypeName (
                         layout.getTypeOfChannel (mapping.layoutChannelOfFileChannel[fileChannel])));
    return entries;
}
} // namespace FileChannelOrder
