#include "processor/BusLayouts.h"

namespace BusLayouts
{
bool isSupported (const juce::AudioProcessor::BusesLayout& layouts)
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();

    if (in.isDisabled() || out.isDisabled() || in != out)
        return false;

    const juce::AudioChannelSet accepted[] = {
        juce::AudioChannelSet::mono(),
        juce::AudioChannelSet::stereo(),
        juce::AudioChannelSet::createLCR(),
        juce::AudioChannelSet::quadraphonic(),
        juce::AudioChannelSet::create5point0(),
        juce::AudioChannelSet::create5point1(),
        juce::AudioChannelSet::create7point0(),
        juce::AudioChannelSet::create7point1(),
        juce::AudioChannelSet::create7point1point2(),
        juce::AudioChannelSet::create7point1point4(),
    };

    for (const auto& set : accepted)
        if (in == set)
            return true;

    // Large immersive formats (9.1.6 and the like) are taken whole as long as
    // one channel is a true LFE; LFE2 alone does not count.
    return in.size() == 16 && in.getChannelTypes().contains (juce::AudioChannelSet::LFE);
}
} // namespace BusLayouts
