/*
 * Decides whether a proposed bus arrangement can run. isSupported first demands enabled, matching
 * main input and output, then searches the table of listed sets, and tries the 16-channel rule
 * last. The table is a function-local static, built on first use and handed out by reference, so
 * its entries stay valid for later callers.
 */
#include "processor/BusLayouts.h"

namespace BusLayouts
{
const std::vector<ListedLayout>& listedLayouts()
{
    static const std::vector<ListedLayout> layouts {
        { "mono", juce::AudioChannelSet::mono() },
        { "stereo", juce::AudioChannelSet::stereo() },
        { "lcr", juce::AudioChannelSet::createLCR() },
        { "quad", juce::AudioChannelSet::quadraphonic() },
        { "5.0", juce::AudioChannelSet::create5point0() },
        { "5.1", juce::AudioChannelSet::create5point1() },
        { "7.0", juce::AudioChannelSet::create7point0() },
        { "7.1", juce::AudioChannelSet::create7point1() },
        { "7.1.2", juce::AudioChannelSet::create7point1point2() },
        { "7.1.4", juce::AudioChannelSet::create7point1point4() },
    };
    return layouts;
}

bool isAcceptedSixteenChannelSet (const juce::AudioChannelSet& channels)
{
    // Large immersive formats (9.1.6 and the like) are taken whole as long as
    // one channel is a true LFE.
    return channels.size() == 16 && channels.getChannelTypes().contains (juce::AudioChannelSet::LFE);
}

bool isSupported (const juce::AudioProcessor::BusesLayout& layouts)
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();

    // From here on the output equals the input, so the checks below look at the input alone. Mono
    // in with stereo out is refused here, although both sets are listed.
    if (in.isDisabled() || out.isDisabled() || in != out)
        return false;

    for (const auto& listed : listedLayouts())
        if (in == listed.channels)
            return true;

    return isAcceptedSixteenChannelSet (in);
}
} // namespace BusLayouts
