#include "presets/PresetBrowserFixture.h"
#include "presets/PresetNames.h"

namespace
{
using PresetNameLimitTest = PresetBrowserWithBrowserFixture;

int fileNameBytes (const juce::File& file)
{
    return static_cast<int> (file.getFileName().getNumBytesAsUTF8());
}

juce::StringArray hiddenFilesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, ".*"))
        names.add (file.getFileName());
    return names;
}
} // namespace

// A name the cleaning accepts is one the browser can save, and save again:
// the hidden file each write goes through is never longer than its target.
TEST_F (PresetNameLimitTest, NamesAtTheByteLimitCanBeSavedAndSavedAgain)
{
    struct Case
    {
        const char* script;
        juce::String character;
    };
    const Case cases[] = {
        { "two-byte accented Latin", juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")) },
        { "three-byte Japanese", juce::String (juce::CharPointer_UTF8 ("\xe8\xaa\x9e")) },
        { "four-byte musical symbol", juce::String (juce::CharPointer_UTF8 ("\xf0\x9d\x84\x9e")) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.script);
        ASSERT_TRUE (root.getChildFile ("Long").deleteRecursively());
        const auto pad = writePreset ("Long/Pad.K48Preset", 3.0f);
        const auto typed = juce::String::repeatedString (c.character, 200);
        const auto clean = PresetNames::sanitise (typed);
        ASSERT_GT (static_cast<int> (clean.getNumBytesAsUTF8()), PresetNames::maxFileNameBytes - 15);

        // Save as: the file carries the whole cleaned name, up to the limit.
        showFolder ("Long");
        setParameter (*processor, driveParamId, 4.0f);
        browser->saveCurrentAs (typed);
        EXPECT_EQ (warningsSoFar(), "");
        const auto saved = root.getChildFile ("Long").getChildFile (clean + presetExtension);
        ASSERT_TRUE (saved.existsAsFile());
        EXPECT_GT (fileNameBytes (saved), PresetNames::maxFileNameBytes - 5);
        EXPECT_LE (fileNameBytes (saved), PresetNames::maxFileNameBytes);
        EXPECT_EQ (title(), clean);

        // Saved again over itself.
        browser->toggleBrowserFromTitle();
        showFolder ("Long");
        selectRow (saved);
        setParameter (*processor, driveParamId, 5.0f);
        browser->overwriteSelectedPreset();
        EXPECT_EQ (warningsSoFar(), "");
        EXPECT_NEAR (driveIn (saved), 5.0f, 0.01f);

        // Saved as the same name again: numbered, still within the limit.
        showFolder ("Long");
        browser->saveCurrentAs (typed);
        EXPECT_EQ (warningsSoFar(), "");
        EXPECT_EQ (root.getChildFile ("Long").getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles), 3);

        // Rename to a name at the limit, then Save.
        ASSERT_TRUE (saved.deleteFile());
        showFolder ("Long");
        selectRow (pad);
        browser->renameSelected (typed);
        EXPECT_EQ (warningsSoFar(), "");
        ASSERT_TRUE (saved.existsAsFile());
        EXPECT_FALSE (pad.exists());
        selectRow (saved);
        setParameter (*processor, driveParamId, 7.0f);
        browser->overwriteSelectedPreset();
        EXPECT_EQ (warningsSoFar(), "");
        EXPECT_NEAR (driveIn (saved), 7.0f, 0.01f);

        EXPECT_EQ (hiddenFilesIn (root.getChildFile ("Long")).joinIntoString ("|"), "");
    }
}
