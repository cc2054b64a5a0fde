#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

// The speaker layouts the plug-in accepts, by name and by channel count. Which file channel is which of
// the layout's speakers is FileChannelOrder's business.
namespace ChannelLayouts
{
struct NamedLayout
{
    juce::String name;
    juce::AudioChannelSet channels;
};

// The layout a file of this many channels is rendered as, when one is not
// named: 1 mono, 2 stereo, 3 LCR, 4 quad, 5 5.0, 6 5.1, 7 7.0, 8 7.1,
// 10 7.1.2, 12 7.1.4, 16 9.1.6; nothing for any other count.
std::optional<NamedLayout> forChannelCount (int numChannels);

// A layout named on the command line ("5.1", "stereo" ...); nothing for a
// name the plug-in has no layout for.
std::optional<NamedLayout> forName (const juce::String& name);

// Every name forName knows (the layouts the plug-in accepts), for the help
// text and error messages.
juce::StringArray knownNames();

// The layouts chosen by channel count, in the order forChannelCount lists them.
std::vector<NamedLayout> defaultLayouts();
} // namespace ChannelLayouts
