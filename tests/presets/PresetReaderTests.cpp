/*
 * Checks that reading a preset file tells usable state, readable bytes that are no preset, and a
 * file that cannot be read apart. The good bytes come from a real processor, so the expectation
 * follows the plug-in's own state format, and the damaged ones are written through the same
 * helper.
 */
#include <gtest/gtest.h>

#include "presets/PresetReader.h"
#include "presets/PresetTreeTestSupport.h"
#include "processor/PluginProcessor.h"
#include "support/FileFaults.h"

namespace
{
class PresetReaderTest : public ::testing::Test
{
protected:
    const PresetTreeTestSupport::TemporaryPresetTree files;
    const juce::File& folder = files.root;

    juce::File write (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        // replaceWithData deletes the file for zero bytes; an empty file is wanted.
        const auto file = folder.getChildFile (name);
        // deleteFile also succeeds when there is nothing to delete, so this works for a first
        // write and over the previous damaged case alike.
        EXPECT_TRUE (file.deleteFile() && file.create());
        EXPECT_TRUE (bytes.isEmpty() || file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    static juce::MemoryBlock binaryOf (const juce::XmlElement& xml)
    {
        juce::MemoryBlock bytes;
        juce::AudioProcessor::copyXmlToBinary (xml, bytes);
        return bytes;
    }
};
} // namespace

TEST_F (PresetReaderTest, OnlyThisPluginsStateIsTakenForAPreset)
{
    PluginProcessor processor;
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    const auto good = PresetReader::read (write ("Good.K48Preset", state));
    EXPECT_EQ (good.problem, PresetReader::Problem::none);
    EXPECT_TRUE (good.data == state);

    // The first half still begins like a valid state, so recognising the start alone is not
    // enough.
    juce::MemoryBlock truncated (state.getData(), state.getSize() / 2);
    // Wrapped by JUCE like any plug-in state, so only the XML tag tells it from a preset.
    const juce::XmlElement otherPlugin ("SomeOtherPlugin");
    const juce::MemoryBlock text ("not a preset at all", 19);

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
    };
    const Case damaged[] = {
        { "empty", {} },
        { "truncated", truncated },
        { "another plug-in's state", binaryOf (otherPlugin) },
        { "text", text },
    };
    for (const auto& c : damaged)
    {
        SCOPED_TRACE (c.name);
        const auto result = PresetReader::read (write ("Damaged.K48Preset", c.bytes));
        EXPECT_EQ (result.problem, PresetReader::Problem::notPresetState);
        EXPECT_TRUE (result.data.isEmpty());
    }

    EXPECT_EQ (PresetReader::read (folder.getChildFile ("Missing.K48Preset")).problem, PresetReader::Problem::unreadable);
    // A folder exists but has no bytes to read, so it counts as unreadable and not as damaged.
    EXPECT_EQ (PresetReader::read (folder).problem, PresetReader::Problem::unreadable);
}

#if JUCE_LINUX
TEST_F (PresetReaderTest, UnreadablePresetIsReportedAsSuch)
{
    PluginProcessor processor;
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto file = write ("Locked.K48Preset", state);

    const FileFaults::ScopedUnreadableFile locked (file);
    // Permission bits do not stop a privileged user such as root; the lock then has no effect and
    // there is nothing to test.
    if (! locked.isUnreadable())
        GTEST_SKIP() << "this process reads files without read permission";

    const auto result = PresetReader::read (file);
    EXPECT_EQ (result.problem, PresetReader::Problem::unreadable);
    EXPECT_TRUE (result.data.isEmpty());
}
#endif
