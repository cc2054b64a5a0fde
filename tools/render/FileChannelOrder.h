#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>
#include <vector>

// Which speaker each channel of a file is. A WAVE file's channel mask names
// its speakers, one mask bit per channel in ascending bit order; a file
// without one is taken in the standard file order for its layout: the mask's
// bit order (front L R C, LFE, the back pair, the side pair, the tops front to
// rear), with the speakers WAVE has no bit for placed beside their
// neighbours (wides after the sides, top middles between the top fronts and
// rears). The framework numbers a layout's channels in its own order, so the
// file's channels are mapped onto it.
namespace FileChannelOrder
{
struct Mapping
{
    // For each file channel, the layout channel it is played as.
    std::vector<int> layoutChannelOfFileChannel;
    // What the output carries to keep the input's order and mask: the mask's
    // speakers, or discrete channels for a file without a mask.
    juce::AudioChannelSet outputLayout;
};

struct MappedOrFailed
{
    std::optional<Mapping> mapping;
    juce::String error; // when the mask does not fit the layout
};

// channelMask: the file's WAVE channel mask, 0 when it has none.
MappedOrFailed mapFileChannels (const juce::AudioChannelSet& layout, int numChannels, juce::uint32 channelMask);

// The WAVE channel mask a reader found in its file, 0 when none.
juce::uint32 readChannelMask (const juce::AudioFormatReader& reader);

// The layout's channel types in standard file order.
juce::Array<juce::AudioChannelSet::ChannelType> standardFileOrder (const juce::AudioChannelSet& layout);

// "1 L, 2 R, 3 C, 4 Lfe, ..." : which file channel is which speaker.
juce::StringArray describeFileOrder (const juce::AudioChannelSet& layout, const Mapping& mapping);
} // namespace FileChannelOrder
