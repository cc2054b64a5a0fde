/*
 * Pins down how typed text becomes a preset file name, how taken names are numbered and which
 * paths count as inside a folder. Text is cleaned first and then joined with a folder, and the
 * tests create many of the resulting files, so a name the file system refuses would fail too. The
 * numbering tests add taken names step by step, so their expectations depend on the entries made
 * before them. The last test only compares paths and creates nothing.
 */
#include <gtest/gtest.h>

#include "presets/PresetNames.h"
#include "presets/PresetTreeTestSupport.h"
#include "processor/Identifiers.h"

namespace
{
// A folder of its own below the test's temporary home.
class PresetNamesTest : public ::testing::Test
{
protected:
    const PresetTreeTestSupport::TemporaryPresetTree files;
    const juce::File& folder = files.root;

    // The assertion returns from this helper only: a failed create is recorded, but the calling
    // test goes on.
    void touch (const juce::String& name) { ASSERT_TRUE (folder.getChildFile (name).create()); }
};

juce::String repeated (const juce::String& text, int times)
{
    juce::String s;
    for (int i = 0; i < times; ++i)
        s << text;
    return s;
}

int utf8Bytes (const juce::String& s)
{
    // The count leaves out the terminating zero, so it compares directly with a file name limit in
    // bytes.
    return static_cast<int> (s.getNumBytesAsUTF8());
}
} // namespace

TEST_F (PresetNamesTest, TypedNamesBecomeSafeFileNamesInTheirFolder)
{
    const auto guitar = juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb8")); // 4 bytes
    const auto eAcute = juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")); // 2 bytes

    struct Case
    {
        juce::String typed;
        juce::String clean; // empty: refused
        juce::String presetFile; // the file a save would write
    };
    const Case cases[] = {
        { " Bass ", "Bass", "Bass.K48Preset" },
        { "a/b", "ab", "ab.K48Preset" },
        { "..", "", "" },
        { " . ", "", "" },
        { ".foo", "foo", "foo.K48Preset" },
        { "~x", "x", "x.K48Preset" },
        { "~/.config", "config", "config.K48Preset" },
        { "Lead~ . ", "Lead", "Lead.K48Preset" },
        { "Mix 1.5", "Mix 1.5", "Mix 1.5.K48Preset" },
        { "Mix .5", "Mix .5", "Mix .5.K48Preset" },
        { "Loud Master 3.7 dB", "Loud Master 3.7 dB", "Loud Master 3.7 dB.K48Preset" },
        { "Master -14 LUFS v1.2", "Master -14 LUFS v1.2", "Master -14 LUFS v1.2.K48Preset" },
        { "?:*", "", "" },
        { "Keys?: \"Live\"", "Keys Live", "Keys Live.K48Preset" },
        { "Tab\there\nnow", "Tabherenow", "Tabherenow.K48Preset" },
        { "   ", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        const auto clean = PresetNames::sanitise (c.typed);
        EXPECT_EQ (clean, c.clean);
        // A refused name comes back empty, and there is no file to build from it.
        if (clean.isEmpty())
            continue;

        const auto file = PresetNames::presetFileFor (folder, clean);
        EXPECT_EQ (file.getFileName(), c.presetFile);
        EXPECT_TRUE (PresetNames::isDirectlyInside (file, folder));
        EXPECT_TRUE (file.create());
    }

    // Long multibyte names are cut on whole characters so that the file name,
    // extension included, fits in 255 bytes; the file can then really be made.
    for (const auto& character : { eAcute, guitar })
    {
        const auto clean = PresetNames::sanitise (repeated (character, 200));
        SCOPED_TRACE (clean);
        const auto file = PresetNames::presetFileFor (folder, clean);
        EXPECT_LE (utf8Bytes (file.getFileName()), 255);
        // The upper bound alone would accept a name cut far too short; this one allows less than
        // one character of slack. With the two-byte letter, 122 letters and the ten-byte extension
        // make 254, which is above 253.
        EXPECT_GT (utf8Bytes (file.getFileName()), 255 - utf8Bytes (character));
        // A character cut in half would leave something other than the repeated one.
        EXPECT_TRUE (clean.containsOnly (character));
        EXPECT_TRUE (PresetNames::isDirectlyInside (file, folder));
        EXPECT_TRUE (file.create());
    }

    // 128 characters at most, as the framework's legal names have.
    EXPECT_EQ (PresetNames::sanitise (repeated ("a", 300)).length(), 128);

    // Equal counts with and without hidden files mean that no cleaned name, the one from ".foo"
    // included, made a hidden file.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles),
               folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories));
}

TEST_F (PresetNamesTest, TakenNamesAreNumberedInBrackets)
{
    auto next = [this] (const juce::String& base) { return PresetNames::nextFreePresetFile (folder, base).getFileName(); };

    EXPECT_EQ (next ("Bass"), "Bass.K48Preset");
    touch ("Bass.K48Preset");
    EXPECT_EQ (next ("Bass"), "Bass(2).K48Preset");
    touch ("Bass(2).K48Preset");
    EXPECT_EQ (next ("Bass"), "Bass(3).K48Preset");

    touch ("Bass(7).K48Preset");
    // A number at the end of the base is counted on from there, so 7 gives 8 although 3 is still
    // free.
    EXPECT_EQ (next ("Bass(7)"), "Bass(8).K48Preset");
    // Bass(3) was already offered above and is offered again: asking for a name creates no file
    // and reserves nothing.
    EXPECT_EQ (next ("Bass(2)"), "Bass(3).K48Preset");

    // Brackets that hold no number, or a number too long to count, get a bracket of their own.
    touch ("Pad(x).K48Preset");
    EXPECT_EQ (next ("Pad(x)"), "Pad(x)(2).K48Preset");
    touch ("Pad(12345678901).K48Preset");
    EXPECT_EQ (next ("Pad(12345678901)"), "Pad(12345678901)(2).K48Preset");

    // A folder of the name is taken too.
    ASSERT_TRUE (folder.getChildFile ("Lead.K48Preset").createDirectory());
    EXPECT_EQ (next ("Lead"), "Lead(2).K48Preset");

    // A name at the length limit gives way to the number.
    const auto longest = PresetNames::sanitise (repeated (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")), 122) + "x");
    ASSERT_EQ (utf8Bytes (longest + presetExtension), 255);
    touch (longest + presetExtension);
    const auto numbered = next (longest);
    EXPECT_LE (utf8Bytes (numbered), 255);
    EXPECT_TRUE (numbered.endsWith ("(2).K48Preset"));
    EXPECT_TRUE (folder.getChildFile (numbered).create());
}

TEST_F (PresetNamesTest, NewFoldersTakeTheFirstFreeNumber)
{
    EXPECT_EQ (PresetNames::nextNewFolder (folder).getFileName(), "New Folder");
    ASSERT_TRUE (folder.getChildFile ("New Folder").createDirectory());
    EXPECT_EQ (PresetNames::nextNewFolder (folder).getFileName(), "New Folder (2)");
    ASSERT_TRUE (folder.getChildFile ("New Folder (2)").createDirectory());
    // This one is a file, and it takes the number just as a folder would.
    touch ("New Folder (3)");
    EXPECT_EQ (PresetNames::nextNewFolder (folder).getFileName(), "New Folder (4)");
}

TEST_F (PresetNamesTest, TargetsMustStayInTheirFolder)
{
    const auto sub = folder.getChildFile ("Sub");
    EXPECT_TRUE (PresetNames::isDirectlyInside (sub.getChildFile ("A.K48Preset"), sub));
    EXPECT_FALSE (PresetNames::isDirectlyInside (sub.getChildFile ("Deeper/A.K48Preset"), sub));
    // JUCE resolves the dots, so this path lies beside sub, not in it.
    EXPECT_FALSE (PresetNames::isDirectlyInside (sub.getChildFile ("../A.K48Preset"), sub));
    // JUCE treats a path that starts with a tilde as absolute on Linux and macOS, so the result is
    // not a child of sub.
    EXPECT_FALSE (PresetNames::isDirectlyInside (sub.getChildFile ("~x"), sub));
    EXPECT_FALSE (PresetNames::isDirectlyInside (sub, sub));
    EXPECT_FALSE (PresetNames::isDirectlyInside (juce::File ("/A.K48Preset"), juce::File()));

    // Depth does not matter here, unlike for isDirectlyInside, but a folder is still not below
    // itself.
    EXPECT_TRUE (PresetNames::isBelow (sub.getChildFile ("Deeper/A.K48Preset"), folder));
    EXPECT_FALSE (PresetNames::isBelow (folder, folder));
    EXPECT_FALSE (PresetNames::isBelow (folder.getSiblingFile ("names2/A.K48Preset"), folder));
}
