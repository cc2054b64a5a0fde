#include <gtest/gtest.h>

#include "presets/PresetTreeTestSupport.h"
#include "presets/VerifiedCopy.h"
#include "support/FileFaults.h"

#if JUCE_LINUX
 #include <sys/stat.h>

using PresetTreeTestSupport::TemporaryPresetTree;

TEST (VerifiedCopy, NeverReplacesAndCopiesNothingItCannotCopyWhole)
{
    const TemporaryPresetTree files;
    const auto source = files.preset ("Lead", "lead");
    const auto taken = files.preset ("Taken", "taken");
    const auto folder = files.folder ("Folder");

    // What holds the name stays as it was, whatever it is.
    EXPECT_FALSE (VerifiedCopy::copyFile (source, taken));
    EXPECT_FALSE (VerifiedCopy::moveFile (source, taken));
    EXPECT_FALSE (VerifiedCopy::copyFolder (folder, taken));
    EXPECT_FALSE (VerifiedCopy::moveFolder (folder, taken));
    EXPECT_EQ (taken.loadFileAsString(), "taken");
    EXPECT_EQ (source.loadFileAsString(), "lead");

    // A FIFO named like a preset is refused at once rather than waited on,
    // alone or inside a folder; the folder's copy is taken back whole.
    const auto fifo = files.root.getChildFile ("Folder/Pipe.K48Preset");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
    files.preset ("Folder/Keys", "keys");
    files.preset ("Folder/Sub/Pad", "pad");
    EXPECT_FALSE (VerifiedCopy::copyFile (fifo, files.root.getChildFile ("Copied.K48Preset")));
    EXPECT_FALSE (files.root.getChildFile ("Copied.K48Preset").exists());
    const auto folderCopy = files.root.getChildFile ("Copy");
    EXPECT_FALSE (VerifiedCopy::copyFolder (folder, folderCopy));
    EXPECT_FALSE (folderCopy.exists());
    EXPECT_EQ (TemporaryPresetTree::namesIn (folder), juce::StringArray ({ "Keys.K48Preset", "Pipe.K48Preset", "Sub" }));

    // A file it cannot read leaves no empty copy behind.
    {
        const FileFaults::ScopedUnreadableFile unreadable (source);
        if (! unreadable.isUnreadable())
            GTEST_SKIP() << "this process reads files without read permission";
        EXPECT_FALSE (VerifiedCopy::copyFile (source, files.root.getChildFile ("Copied.K48Preset")));
        EXPECT_FALSE (VerifiedCopy::moveFile (source, files.root.getChildFile ("Sub/Copied.K48Preset")));
    }
    EXPECT_FALSE (files.root.getChildFile ("Copied.K48Preset").exists());
    EXPECT_EQ (source.loadFileAsString(), "lead");
}
#endif
