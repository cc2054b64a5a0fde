/*
 * Checks that moving a preset entry never replaces one that already holds the target name, be it a
 * file, a filled folder or an empty one. Small text files are written into a temporary tree, and
 * their contents show afterwards which file survived. The refused moves come first and must leave
 * the entries as they were, because the successful moves at the end use up the same files.
 */
#include <gtest/gtest.h>

#include "presets/PresetMoves.h"
#include "presets/PresetTreeTestSupport.h"

namespace
{
class PresetMovesTest : public ::testing::Test
{
protected:
    const PresetTreeTestSupport::TemporaryPresetTree files;
    // Refers into files, so files has to be declared first and outlive it.
    const juce::File& folder = files.root;

    juce::File write (const juce::String& name, const juce::String& text) const { return files.file (name, text); }
};
} // namespace

TEST_F (PresetMovesTest, RenamesNeverReplaceAnotherEntry)
{
    const auto lower = write ("bass.K48Preset", "lower");
    const auto upper = write ("Bass.K48Preset", "upper");
    const auto lead = write ("Lead.K48Preset", "lead");
    const auto sub = folder.getChildFile ("Sub");
    ASSERT_TRUE (sub.createDirectory());

    // Two files whose names differ only in case are two files here.
    EXPECT_FALSE (PresetMoves::isSameEntry (lower, upper));
    EXPECT_FALSE (PresetMoves::isFreeFor (lower, upper));
    EXPECT_FALSE (PresetMoves::moveWithoutReplacing (lower, upper));
    EXPECT_FALSE (PresetMoves::moveWithoutReplacing (lead, upper));
    EXPECT_FALSE (PresetMoves::moveWithoutReplacing (lead, sub));
    // A folder onto a file: the target is the same path as lead.
    EXPECT_FALSE (PresetMoves::moveWithoutReplacing (sub, lead.getParentDirectory().getChildFile ("Lead.K48Preset")));
    EXPECT_EQ (lower.loadFileAsString(), "lower");
    EXPECT_EQ (upper.loadFileAsString(), "upper");
    EXPECT_EQ (lead.loadFileAsString(), "lead");
    EXPECT_TRUE (sub.isDirectory());

    // An empty folder is no free name either (a plain rename would replace it).
    const auto empty = folder.getChildFile ("Empty");
    ASSERT_TRUE (empty.createDirectory());
    EXPECT_FALSE (PresetMoves::moveWithoutReplacing (sub, empty));
    EXPECT_TRUE (sub.isDirectory());

    // A free name: the entry moves, content and all.
    EXPECT_TRUE (PresetMoves::isSameEntry (lead, lead));
    const auto keys = folder.getChildFile ("Keys.K48Preset");
    EXPECT_TRUE (PresetMoves::moveWithoutReplacing (lead, keys));
    EXPECT_FALSE (lead.exists());
    EXPECT_EQ (keys.loadFileAsString(), "lead");

    // With upper gone its spelling is free, so the case-only move refused above now succeeds.
    ASSERT_TRUE (upper.deleteFile());
    EXPECT_TRUE (PresetMoves::moveWithoutReplacing (lower, upper));
    EXPECT_EQ (upper.loadFileAsString(), "lower");
    EXPECT_FALSE (lower.exists());

    // A missing source is a failure even when the target name is free.
    EXPECT_FALSE (PresetMoves::moveWithoutReplacing (folder.getChildFile ("missing"), folder.getChildFile ("x")));
}
