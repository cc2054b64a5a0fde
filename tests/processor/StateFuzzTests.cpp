/*
 * Takes one saved state, derives a long list of damaged copies from it and replays the whole list
 * through three entry points. mutationsOf damages either the raw block or the text alone; changed
 * text is wrapped again, so the damage lies behind a header that fits. The fixture builds the list
 * and empties the preset root before and after each test. After every case
 * StateChecks::allProblems inspects the processor, and an empty string from it means that nothing
 * was found. The tests use ASSERT and stop at the first bad case, whose name tells how it was
 * made.
 */
#include <gtest/gtest.h>

#include "presets/PresetReader.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetFiles.h"
#include "processor/PresetStore.h"
#include "support/ProcessorParameters.h"
#include "support/StateChecks.h"

#include <random>
#include <string>
#include <vector>

// A deterministic table of damaged states, built from a real saved state,
// through the three ways such bytes reach the engine: the host's
// setStateInformation, the preset reader and the Default preset on disk.
// Whatever a case does, the processor returns, every parameter is finite and
// in range, a processed block is finite and the state saves again.
namespace
{
struct Mutation
{
    std::string name;
    juce::MemoryBlock bytes;
};

// Saves a state with parameters set and with text, whole-number and fractional entries, so that
// the mutations have different kinds of values to damage.
juce::MemoryBlock savedState()
{
    PluginProcessor processor;
    setParameter (processor, driveParamId, 9.5f);
    setParameter (processor, flavorParamId, 2.0f);
    setParameter (processor, trimParamId, 4.2f);
    setParameter (processor, bypassParamId, 0.0f);
    processor.setStateEntry ("Live/Bass", presetNameKey, extraTypeName);
    processor.setStateEntry (812, windowWidthKey, extraTypeName);
    processor.setStateEntry (63.5, intensityKey, extraTypeName);
    processor.setStateEntry (1, redDotStateKey, extraTypeName);
    juce::MemoryBlock bytes;
    processor.getStateInformation (bytes);
    return bytes;
}

// Drops the 8 header bytes and the closing zero: a block of 309 bytes gives 300 bytes of text. The
// block must have at least 9 bytes, because the subtraction is unsigned.
std::string textOf (const juce::MemoryBlock& state)
{
    return std::string (static_cast<const char*> (state.getData()) + 8, state.getSize() - 9);
}

// Where each attribute value lies in the text: [first, last).
std::vector<std::pair<size_t, size_t>> attributeValues (const std::string& text)
{
    std::vector<std::pair<size_t, size_t>> values;
    // In id="a" the match is at 2, so the value starts at 4 and its closing quote is at 5, giving
    // [4, 5). An empty value gives two equal positions. The quoted values of the XML declaration
    // match as well.
    for (size_t at = text.find ("=\""); at != std::string::npos; at = text.find ("=\"", at + 1))
    {
        // Starts behind the opening quote, which would otherwise be found as the end.
        const auto end = text.find ('"', at + 2);
        if (end == std::string::npos)
            break;
        values.emplace_back (at + 2, end);
    }
    return values;
}

// Collects every '<', including those of end tags and of the declaration: "<a></a>" gives 0 and 3.
std::vector<size_t> tagStarts (const std::string& text)
{
    std::vector<size_t> starts;
    for (size_t at = text.find ('<'); at != std::string::npos; at = text.find ('<', at + 1))
        starts.push_back (at);
    return starts;
}

std::vector<Mutation> mutationsOf (const juce::MemoryBlock& state)
{
    std::vector<Mutation> cases;
    const auto text = textOf (state);
    const auto* raw = static_cast<const unsigned char*> (state.getData());
    // The fixed seed and the raw generator output, whose sequence the C++ standard defines, repeat
    // the same noise on every run. The standard distributions may differ between libraries.
    std::mt19937 random (2024);

    auto add = [&] (std::string name, juce::MemoryBlock bytes) { cases.push_back ({ std::move (name), std::move (bytes) }); };
    auto addText = [&] (std::string name, const std::string& changed) { add (std::move (name), StateChecks::wrapText (changed)); };

    // The undamaged state runs through the same checks first, so a failure here points at the test
    // or the processor and not at a mutation.
    add ("unchanged", state);

    // Bit flips: two bits of every byte, and every bit of the header.
    for (size_t i = 0; i < state.getSize(); ++i)
    {
        for (int bit = 0; bit < 8; ++bit)
        {
            // From byte 8 on, only two bits are flipped, and the pair moves with the position:
            // byte 13 gets bits 5 and 0. A block of 309 bytes gives 64 + 2 * 301 = 666 cases
            // instead of 2472.
            if (i >= 8 && bit != static_cast<int> (i % 8) && bit != static_cast<int> ((i + 3) % 8))
                continue;
            auto bytes = state;
            static_cast<unsigned char*> (bytes.getData())[i] = static_cast<unsigned char> (raw[i] ^ (1u << bit));
            add ("flip byte " + std::to_string (i) + " bit " + std::to_string (bit), bytes);
        }
    }

    // Cuts: the buffer cut short, and the text cut short with a header that fits.
    for (size_t length = 0; length < state.getSize(); length += 5)
        add ("cut at " + std::to_string (length), juce::MemoryBlock (state.getData(), length));
    for (size_t length = 1; length < text.size(); length += 5)
        addText ("text cut at " + std::to_string (length), text.substr (0, length));

    // Growth: bytes appended, a byte count larger than the buffer, the
    // entries repeated, long runs inside the text.
    for (const size_t extra : { size_t { 1 }, size_t { 9 }, size_t { 100 }, size_t { 70000 } })
    {
        for (const char fill : { '\0', 'a', '<' })
        {
            // The header stays as it was, so its count still describes the original text and the
            // tail lies behind the closing zero.
            auto bytes = state;
            const std::string tail (extra, fill);
            bytes.append (tail.data(), tail.size());
            add ("grown by " + std::to_string (extra) + " of " + std::to_string (fill), bytes);
        }
    }
    for (const juce::uint32 count : { 1u, 100u, 1000u, 65536u, 0x7fffffffu, 0xffffffffu })
    {
        auto bytes = state;
        auto* header = static_cast<unsigned char*> (bytes.getData());
        // The sum is taken modulo 2^32. With 300 bytes of text, adding 1 stores 301, while adding
        // 0xffffffff stores 299.
        const auto newCount = static_cast<juce::uint32> (text.size()) + count;
        for (int i = 0; i < 4; ++i)
            header[4 + i] = static_cast<unsigned char> (newCount >> (8 * i));
        add ("count larger by " + std::to_string (count), bytes);
    }
    {
        // The search for '>' starts at the root tag, because the declaration in front of it has a
        // '>' of its own. The + 1 steps past the root's start tag to where the entries begin.
        const auto rootEnd = text.find ('>', text.find ("<K48Vorl")) + 1;
        const auto closing = text.rfind ("</K48Vorl>");
        const auto entries = text.substr (rootEnd, closing - rootEnd);
        // Only the part between the root's tags is repeated, so the text keeps a single root while
        // each entry occurs 2, 50 or 200 times.
        for (const int copies : { 2, 50, 200 })
        {
            std::string repeated;
            for (int i = 0; i < copies; ++i)
                repeated += entries;
            addText ("entries " + std::to_string (copies) + " times", text.substr (0, rootEnd) + repeated + text.substr (closing));
        }
        for (const size_t run : { size_t { 1000 }, size_t { 60000 } })
            addText ("run of " + std::to_string (run) + " spaces", text.substr (0, rootEnd) + std::string (run, ' ') + text.substr (rootEnd));
    }

    // Noise: random bytes written over random places, in the raw buffer and
    // in the text behind a header that fits.
    for (const int count : { 1, 2, 4, 16 })
    {
        for (int round = 0; round < 60; ++round)
        {
            auto bytes = state;
            auto changed = text;
            for (int k = 0; k < count; ++k)
            {
                // Each of these two lines draws the new byte first and then its place, the order
                // C++17 fixes for an assignment. Extra draws would change all later noise cases. A
                // place can come up twice, so count is the most bytes that change.
                static_cast<unsigned char*> (bytes.getData())[random() % bytes.getSize()] = static_cast<unsigned char> (random());
                changed[random() % changed.size()] = static_cast<char> (random());
            }
            add ("noise " + std::to_string (count) + " round " + std::to_string (round), bytes);
            addText ("text noise " + std::to_string (count) + " round " + std::to_string (round), changed);
        }
    }

    // Every attribute value replaced.
    const std::vector<std::pair<const char*, std::string>> replacements {
        { "nan", "nan" },
        { "-nan", "-nan" },
        { "inf", "inf" },
        { "-inf", "-inf" },
        { "1e39", "1e39" },
        { "-1e300", "-1e300" },
        { "NaN", "NaN" },
        { "denormal", "1e-320" },
        { "huge integer", "99999999999999999999999" },
        { "empty", "" },
        { "1 MB string", std::string (1 << 20, '7') },
        { "60 kB string", std::string (60000, '7') },
        { "invalid UTF-8 0xff", "\xff" },
        { "cut-off UTF-8", "1\xe2\x82" },
        { "overlong UTF-8", "\xc0\xaf" },
        { "surrogate", "\xed\xa0\x80" },
        { "entity", "&e;" },
        { "character reference", "&#0;&#x110000;&#99999999999;" },
        { "cut-off character reference", "&#x" },
        { "cut-off entity", "&am" },
        { "a second value attribute", "1\" value=\"21" },
    };
    const auto values = attributeValues (text);
    for (size_t index = 0; index < values.size(); ++index)
    {
        // Replaces what lies between the quotes and leaves the quotes themselves. The new value
        // goes in unescaped, which is how the last replacement closes the attribute and opens a
        // second one.
        const auto [first, last] = values[index];
        for (const auto& [name, value] : replacements)
            addText ("attribute " + std::to_string (index) + " = " + name, text.substr (0, first) + value + text.substr (last));
    }

    // Markup the flat format never has, before every tag.
    std::string deep9, deep100, deep30000;
    // Each level adds its tag to just one string, giving 9, 91 and 29900 tags. The two lines after
    // the loop put the shorter strings in front, for 100 and 30000; deep100 must be complete
    // before deep30000 takes it in.
    for (int level = 0; level < 30000; ++level)
        (level < 9 ? deep9 : level < 100 ? deep100
                                         : deep30000) += "<a>";
    deep100 = deep9 + deep100;
    deep30000 = deep100 + deep30000;
    const std::vector<std::pair<const char*, std::string>> insertions {
        { "processing instruction", "<?x?>" },
        { "second declaration", "<?xml version=\"1.0\"?>" },
        { "unterminated instruction", "<?x" },
        { "DOCTYPE", "<!DOCTYPE K48Vorl [<!ENTITY e \"<a/>\">]>" },
        { "comment", "<!-- <a><a> -->" },
        { "CDATA", "<![CDATA[<?x?>]]>" },
        { "nesting 9", deep9 },
        { "nesting 100", deep100 },
        { "nesting 30000", deep30000 },
    };
    // The first position is the start of the declaration, so the insertions are also tried in
    // front of it, and the end tags get them too.
    for (const auto at : tagStarts (text))
        for (const auto& [name, value] : insertions)
            addText (std::string (name) + " at " + std::to_string (at), text.substr (0, at) + value + text.substr (at));

    return cases;
}

// Written in place: a case is a few microseconds, not a replace through a
// temporary file.
bool writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // JUCE opens an existing file for appending, and truncate cuts at the current position, so the
    // move to 0 has to come first. The stream closes on return, before the caller lets anything
    // read the file.
    juce::FileOutputStream out (file);
    return out.openedOk() && out.setPosition (0) && out.truncate().wasOk()
        && (bytes.isEmpty() || out.write (bytes.getData(), bytes.getSize()));
}

class StateFuzzTest : public ::testing::Test
{
protected:
    const juce::File root { PresetStore::getPresetRoot() };
    // Must stay declared above cases, since members are initialised in this order. savedState
    // creates a processor, and SetUp runs only after that, so whatever the processor left in the
    // root is cleared before the test body.
    const juce::MemoryBlock state = savedState();
    const std::vector<Mutation> cases = mutationsOf (state);

    void SetUp() override { emptyRoot(); }
    void TearDown() override { emptyRoot(); }

    void emptyRoot()
    {
        // Guards the recursive delete: unless the path carries the test marker, nothing is
        // removed, so a run without the redirected home cannot wipe a user's own presets. When
        // this fails within SetUp, GoogleTest does not run the test body.
        ASSERT_TRUE (root.getFullPathName().contains ("k48vorl-test-home")) << root.getFullPathName();
        ASSERT_TRUE (root.deleteRecursively());
        ASSERT_TRUE (root.createDirectory());
    }
};
} // namespace

TEST_F (StateFuzzTest, HostStates)
{
    // One processor takes all cases in turn, so damage that one state leaves behind can also show
    // up in a later case.
    PluginProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    // Goes up by one per case, so a case gets the same seed in all three tests: the first case
    // gets 1.
    unsigned int seed = 0;
    for (const auto& c : cases)
    {
        processor.setStateInformation (c.bytes.getData(), static_cast<int> (c.bytes.getSize()));
        ASSERT_EQ (StateChecks::allProblems (processor, ++seed), "") << c.name;
    }
}

TEST_F (StateFuzzTest, PresetFiles)
{
    PluginProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    const auto file = root.getChildFile ("Fuzz.K48Preset");
    unsigned int seed = 0;
    for (const auto& c : cases)
    {
        ASSERT_TRUE (writeBytes (file, c.bytes));
        const auto preset = PresetReader::read (file);
        // Two outcomes are allowed: the reader hands out data that the validator accepts too, or
        // it reports notPresetState. The processor is checked either way, so a refused file must
        // leave it in working order.
        if (preset.problem == PresetReader::Problem::none)
        {
            ASSERT_TRUE (StateBytesValidator::isAcceptable (preset.data.getData(), preset.data.getSize())) << c.name;
            processor.setStateInformation (preset.data.getData(), static_cast<int> (preset.data.getSize()));
        }
        else
        {
            ASSERT_EQ (preset.problem, PresetReader::Problem::notPresetState) << c.name;
        }
        ASSERT_EQ (StateChecks::allProblems (processor, ++seed), "") << c.name;
    }
}

TEST_F (StateFuzzTest, DefaultPresetsOnDisk)
{
    const auto defaultPreset = root.getChildFile (PresetFiles::defaultPresetFileName());
    unsigned int seed = 0;
    for (const auto& c : cases)
    {
        // The file is written before the processor is created, so each case is a start with the
        // damaged preset already in place. It is written anew every time, whatever the processor
        // before did to it.
        ASSERT_TRUE (writeBytes (defaultPreset, c.bytes));
        PluginProcessor processor;
        processor.prepareToPlay (48000.0, 64);
        ASSERT_EQ (StateChecks::allProblems (processor, ++seed), "") << c.name;
    }
}
