/*
 * Pins down what a channel set turns into: the split of input channels into mains and LFEs, the
 * loudness group and weight of each main, and the name shown. The table test sends each layout
 * through analyseChannelLayout and hands the resulting map on to getChannelFormatName; the other
 * tests take single steps with sets the table lacks. Group 0 is the front, 1 the sides, rears and
 * wides, 2 the heights and -1 a type that fits none; group 1 alone weighs 1.41, the others 1.0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "processor/ChannelLayout.h"

namespace
{
using Set = juce::AudioChannelSet;

// A 16-channel set of 9.1.6 shape with the LFE swapped for `lfeType`.
Set sixteenWith (Set::ChannelType lfeType)
{
    auto set = Set::create9point1point6();
    // The set orders its channels by type, so the replacement may sit at another index than the
    // LFE did.
    Set changed;
    for (int i = 0; i < set.size(); ++i)
    {
        const auto type = set.getTypeOfChannel (i);
        changed.addChannel (type == Set::LFE ? lfeType : type);
    }
    return changed;
}
} // namespace

TEST (ChannelLayout, AnalysesTheLayoutTable)
{
    struct Case
    {
        const char* label;
        Set set;
        int inputChannels;
        // Both lists hold input channel indices, while groups runs parallel to main. In 7.1.4 the
        // LFE at 3 has no group, so groups[3] belongs to channel 4.
        std::vector<int> main, lfe;
        int lfeIndex;
        // The surround flag does not follow from the groups: quad has two channels in group 1 and
        // expects false, 16 discrete has none and expects true.
        bool hasLfe, surround, height;
        std::vector<int> groups;
        const char* name;
    };

    const std::vector<int> sixteen { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
    const auto with916 = Set::create9point1point6();
    // Worked out from the set's own order, so the 9.1.6 row holds whatever index the framework
    // gives the LFE. Sixteen channels less one LFE leave 15 entries in each list.
    std::vector<int> main916, groups916;
    int lfe916 = -1;
    for (int i = 0; i < 16; ++i)
    {
        const auto type = with916.getTypeOfChannel (i);
        if (type == Set::LFE)
        {
            lfe916 = i;
            continue;
        }
        main916.push_back (i);
        // Heights are told apart by the tested code's own isHeightType; the 7.1.4 row spells them
        // out instead. The wides fall through to 1.
        groups916.push_back (ChannelLayout::isHeightType (type) ? 2
                                 : (type == Set::left || type == Set::right || type == Set::centre
                                    || type == Set::leftCentre || type == Set::rightCentre)
                                 ? 0
                                 : 1);
    }

    // The last three rows are edge cases: discrete channels have no position and get -1, a lone
    // LFE is kept as a main channel with hasLfe false, and an empty set takes its channels from
    // the input count and puts them in group 0.
    const std::vector<Case> cases {
        { "mono", Set::mono(), 1, { 0 }, {}, -1, false, false, false, { 0 }, "MONO" },
        { "stereo", Set::stereo(), 2, { 0, 1 }, {}, -1, false, false, false, { 0, 0 }, "STEREO" },
        { "LCR", Set::createLCR(), 3, { 0, 1, 2 }, {}, -1, false, false, false, { 0, 0, 0 }, "LCR" },
        { "quad", Set::quadraphonic(), 4, { 0, 1, 2, 3 }, {}, -1, false, false, false, { 0, 0, 1, 1 }, "QUAD" },
        { "5.0", Set::create5point0(), 5, { 0, 1, 2, 3, 4 }, {}, -1, false, true, false, { 0, 0, 0, 1, 1 }, "5.0" },
        { "5.1", Set::create5point1(), 6, { 0, 1, 2, 4, 5 }, { 3 }, 3, true, true, false, { 0, 0, 0, 1, 1 }, "5.1" },
        { "7.0", Set::create7point0(), 7, { 0, 1, 2, 3, 4, 5, 6 }, {}, -1, false, true, false, { 0, 0, 0, 1, 1, 1, 1 }, "7.0" },
        { "7.1", Set::create7point1(), 8, { 0, 1, 2, 4, 5, 6, 7 }, { 3 }, 3, true, true, false, { 0, 0, 0, 1, 1, 1, 1 }, "7.1" },
        { "7.1.2", Set::create7point1point2(), 10, { 0, 1, 2, 4, 5, 6, 7, 8, 9 }, { 3 }, 3, true, true, true, { 0, 0, 0, 1, 1, 1, 1, 2, 2 }, "7.1.2" },
        // The framework orders 7.1.4 as L R C LFE Lss Rss Ltf Rtf Ltr Rtr Lrs Rrs.
        { "7.1.4", Set::create7point1point4(), 12, { 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11 }, { 3 }, 3, true, true, true, { 0, 0, 0, 1, 1, 2, 2, 2, 2, 1, 1 }, "7.1.4" },
        { "9.1.6", with916, 16, main916, { lfe916 }, lfe916, true, true, true, groups916, "9.1.6" },
        { "16 discrete", Set::discreteChannels (16), 16, sixteen, {}, -1, false, true, false, std::vector<int> (16, -1), "16.0 (16ch)" },
        { "LFE only", Set::channelSetWithChannels ({ Set::LFE }), 1, { 0 }, {}, -1, false, false, false, { 0 }, "1.0 (1ch)" },
        { "no layout", Set(), 2, { 0, 1 }, {}, -1, false, false, false, { 0, 0 }, "-" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto info = ChannelLayout::analyseChannelLayout (c.set, c.inputChannels);

        EXPECT_EQ (info.channelMap.totalChannels, c.inputChannels);
        EXPECT_EQ (info.channelMap.mainChannels, c.main);
        EXPECT_EQ (info.channelMap.mainChannelCount, static_cast<int> (c.main.size()));
        EXPECT_EQ (info.channelMap.lfeChannels, c.lfe);
        EXPECT_EQ (info.lfeChannelIndex, c.lfeIndex);
        EXPECT_EQ (info.hasLfe, c.hasLfe);
        EXPECT_EQ (info.isSurroundLayout, c.surround);
        EXPECT_EQ (info.hasHeightChannels, c.height);
        EXPECT_EQ (info.loudnessGroups, c.groups);

        // Must stop here on a mismatch, since the loop would read past the end of a shorter weight
        // list.
        ASSERT_EQ (info.loudnessWeights.size(), c.groups.size());
        for (size_t k = 0; k < c.groups.size(); ++k)
            EXPECT_EQ (info.loudnessWeights[k], c.groups[k] == 1 ? 1.41 : 1.0) << k;

        EXPECT_EQ (ChannelLayout::getChannelFormatName (c.set, info.channelMap), juce::String (c.name));
    }
}

TEST (ChannelLayout, FormatNamesOfSixteenChannelSets)
{
    // Any 16-channel set with an LFE is shown as 9.1.6; LFE2 alone is not an LFE for that.
    EXPECT_EQ (ChannelLayout::getChannelFormatName (sixteenWith (Set::LFE)), "9.1.6");
    // The map does count LFE2 as an LFE, which leaves 15 mains and 1 LFE for the fallback name.
    EXPECT_EQ (ChannelLayout::getChannelFormatName (sixteenWith (Set::LFE2)), "15.1 (16ch)");

    auto lfeAmongDiscrete = Set::discreteChannels (15);
    lfeAmongDiscrete.addChannel (Set::LFE);
    EXPECT_EQ (ChannelLayout::getChannelFormatName (lfeAmongDiscrete), "9.1.6");

    // An unnamed layout: mains and LFEs counted from the map.
    auto twoLfe = Set::create5point1();
    // Six channels become seven: 5 mains and 2 LFEs.
    twoLfe.addChannel (Set::LFE2);
    EXPECT_EQ (ChannelLayout::getChannelFormatName (twoLfe), "5.2 (7ch)");
    EXPECT_EQ (ChannelLayout::getChannelFormatName (Set()), "-");
}

TEST (ChannelLayout, TwoLfeChannelsBothGoAsideButOnlyTheFirstIsNamed)
{
    auto set = Set::create5point1();
    // LFE2 sorts behind the surrounds and lands at index 6, so the five mains keep their indices.
    set.addChannel (Set::LFE2);
    const auto info = ChannelLayout::analyseChannelLayout (set, set.size());

    EXPECT_EQ (info.channelMap.lfeChannels, (std::vector<int> { 3, 6 }));
    EXPECT_EQ (info.lfeChannelIndex, 3);
    EXPECT_EQ (info.loudnessGroups, (std::vector<int> { 0, 0, 0, 1, 1 }));
}

TEST (ChannelLayout, BuildLoudnessGroupsFillsToTheMainChannelCount)
{
    // Stale entries that must be gone after the call: appending instead of replacing would leave
    // the 9 in front.
    std::vector<int> groups { 9 };
    std::vector<double> weights { 9.0 };

    ChannelLayout::buildLoudnessGroups (Set(), 3, groups, weights);
    EXPECT_EQ (groups, (std::vector<int> { 0, 0, 0 }));
    EXPECT_EQ (weights, (std::vector<double> { 1.0, 1.0, 1.0 }));

    // A set lists its channels in the order of their types: Tm, Wl, Wr, Bfc.
    auto set = Set::channelSetWithChannels ({ Set::wideLeft, Set::wideRight, Set::bottomFrontCentre, Set::topMiddle });
    // The same vectors again, now growing from 3 to 4 entries. The bottom channel is neither
    // front, surround nor height, hence -1 with the neutral weight.
    ChannelLayout::buildLoudnessGroups (set, 4, groups, weights);
    EXPECT_EQ (groups, (std::vector<int> { 2, 1, 1, -1 }));
    EXPECT_EQ (weights, (std::vector<double> { 1.0, 1.41, 1.41, 1.0 }));
}

TEST (ChannelMap, FromChannelCountAndFromChannelSet)
{
    // A negative count is treated as zero channels.
    EXPECT_EQ (ChannelMap::fromChannelCount (-2).totalChannels, 0);
    EXPECT_TRUE (ChannelMap::fromChannelCount (0).mainChannels.empty());

    // A bare count says nothing about types, so no channel can be set aside as an LFE.
    const auto counted = ChannelMap::fromChannelCount (3);
    EXPECT_EQ (counted.mainChannels, (std::vector<int> { 0, 1, 2 }));
    EXPECT_TRUE (counted.lfeChannels.empty());

    const auto mapped = ChannelMap::fromChannelSet (Set::create7point1());
    EXPECT_EQ (mapped.totalChannels, 8);
    EXPECT_EQ (mapped.mainChannelCount, 7);
    EXPECT_EQ (mapped.lfeChannels, (std::vector<int> { 3 }));
}
