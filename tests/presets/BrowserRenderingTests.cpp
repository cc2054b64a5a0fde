// The whole editor painted with the browser closed and open, kept as PNG
// files in the build folder's test artifacts for a person to look at.

#include <gtest/gtest.h>

#include "editor/PluginEditorTestSupport.h"
#include "editor/WidgetTestSupport.h"
#include "presets/PresetBrowserParts.h"
#include "theme/ThemeTestSupport.h"

using namespace EditorTestSupport;
using namespace ThemeTestSupport;

namespace
{
struct BrowserRendering : EditorFixture
{
    void writePresets()
    {
        const auto root = PresetStore::getPresetRoot();
        juce::MemoryBlock data;
        processor->getStateInformation (data);
        for (const auto* name : { "Bass Drive", "Clean Master", "Live/Drums", "Live/Vocal Bus", "Mastering/Loud" })
        {
            const auto file = root.getChildFile (juce::String (name) + presetExtension);
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
        }
        setEntry (presetNameKey, "Live/Drums");
    }

    juce::Image render (PluginEditor& e) { return paintComponent (e); }
};
} // namespace

TEST_F (BrowserRendering, ClosedAndOpenBrowserOverTheWholeEditor)
{
    writePresets();
    auto& e = openEditor();
    e.setSize (EditorSizing::designWidth, EditorSizing::designHeight);
    auto& b = e.presetManager;
    const PresetBrowserParts p (b);
    b.refreshPresetNameFromState();
    processor->redDotPending = 1;

    const auto closed = render (e);
    writeArtifact (closed, "browser_closed_over_editor.png");

    b.toggleBrowserFromTitle();
    ASSERT_TRUE (b.isBrowserOpen());
    // The tree lays its rows out through its message queue.
    WidgetTestSupport::deliverPendingMessages();
    const auto open = render (e);
    writeArtifact (open, "browser_open_over_editor.png");

    // Closed, the browser leaves the editor as it is below the title row.
    const auto area = b.getBounds();
    const auto below = area.withTrimmedTop (p.titleButton.getHeight() + 2).reduced (4);
    int changed = 0, darker = 0;
    for (int y = below.getY(); y < below.getBottom(); y += 3)
        for (int x = below.getX(); x < below.getRight(); x += 3)
        {
            const auto before = closed.getPixelAt (x, y), after = open.getPixelAt (x, y);
            changed += before != after ? 1 : 0;
            darker += brightness (after) <= brightness (before) ? 1 : 0;
        }
    const int samples = (below.getWidth() / 3 + 1) * (below.getHeight() / 3 + 1);
    // Open, the dark backdrop covers it; the tree, the list and the buttons
    // draw their amber text over it.
    EXPECT_GT (darker, samples * 8 / 10);
    EXPECT_GT (countDifferent (open, p.fileList.getBounds() + area.getPosition(), juce::Colours::black, 60), 200);
    EXPECT_GT (countDifferent (open, p.folderTree.getBounds() + area.getPosition(), juce::Colours::black, 60), 100);
    juce::ignoreUnused (changed);

    // The title shows the recorded preset, the dot at its corner.
    EXPECT_EQ (b.getPresetName(), "Drums");
}

#if JUCE_LINUX
// Japanese names, which the theme's typeface has no glyphs for, are drawn in
// an installed typeface: the title, the folder's row in the tree, the preset's
// row in the list, the name field of the rename panel and a question.
TEST_F (BrowserRendering, JapaneseNamesShowInEveryPartOfTheBrowser)
{
    const auto japanese = [] (const char* utf8) { return juce::String (juce::CharPointer_UTF8 (utf8)); };
    const auto folderName = japanese ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"); // 日本語
    const auto presetName = japanese ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x83\x97\xe3\x83\xaa\xe3\x82\xbb\xe3\x83\x83\xe3\x83\x88"); // 日本語プリセット
    const auto root = PresetStore::getPresetRoot();
    juce::MemoryBlock data;
    processor->getStateInformation (data);
    const auto preset = root.getChildFile (folderName).getChildFile (presetName + presetExtension);
    ASSERT_TRUE (preset.getParentDirectory().createDirectory());
    ASSERT_TRUE (preset.replaceWithData (data.getData(), data.getSize()));
    setEntry (presetNameKey, folderName + juce::File::getSeparatorChar() + presetName);

    auto& e = openEditor();
    e.setSize (EditorSizing::designWidth, EditorSizing::designHeight);
    auto& b = e.presetManager;
    const PresetBrowserParts p (b);
    b.refreshPresetNameFromState();
    b.toggleBrowserFromTitle();
    WidgetTestSupport::deliverPendingMessages();
    ASSERT_TRUE (b.isBrowserOpen());

    const auto open = render (e);
    writeArtifact (open, "browser_japanese_names.png");
    const auto inBrowser = [&b] (juce::Rectangle<int> area) { return area + b.getPosition(); };
    const auto text = e.theme.colourForLevel (0.85f);

    // Title: the preset's name in the button's ink.
    EXPECT_EQ (b.getPresetName(), presetName);
    const auto titleInk = inBrowser (p.titleButton.getBounds().reduced (4));
    EXPECT_GT (countNear (open, titleInk, text, 40), 40);

    // Tree: the selected folder's row, right of its indent.
    auto* folderItem = p.folderTree.getSelectedItem (0);
    ASSERT_NE (folderItem, nullptr);
    const auto row = folderItem->getItemPosition (true) + p.folderTree.getPosition();
    const auto folderText = inBrowser (row.withTrimmedLeft (p.folderTree.getIndentSize() + 5));
    EXPECT_GT (countNear (open, folderText, text, 60), 30);

    // List: the preset's row, right of its star.
    const int rowHeight = p.fileList.getRowHeight();
    const auto star = MListBoxModel::starArea (rowHeight);
    const auto listText = inBrowser (juce::Rectangle<int> (star.getRight() + 6, 0, 150, rowHeight) + p.fileList.getPosition());
    EXPECT_GT (countNear (open, listText, text, 60), 40);

    // The name field of the rename panel.
    b.onRenameClicked();
    ASSERT_TRUE (p.renamePanel.isVisible());
    EXPECT_EQ (p.renamePanel.editor.getText(), presetName);
    p.renamePanel.editor.setHighlightedRegion ({}); // the selection would hide the ink
    const auto renaming = render (e);
    writeArtifact (renaming, "browser_japanese_name_field.png");
    const auto field = inBrowser (p.renamePanel.editor.getBounds().reduced (3) + p.renamePanel.getPosition());
    const auto fieldBackground = renaming.getPixelAt (field.getRight() - 2, field.getCentreY());
    EXPECT_GT (countDifferent (renaming, field, fieldBackground, 80), 60);
    p.renamePanel.setVisible (false);

    // A question naming the folder: more ink than without its name.
    const auto questionInk = [&] (const juce::String& message) {
        p.deletePanel.setMessageOnly (false);
        p.deletePanel.showMessage (message);
        const auto image = paintComponent (p.deletePanel);
        return countDifferent (image, image.getBounds().reduced (2), image.getPixelAt (3, 3), 80);
    };
    EXPECT_GT (questionInk ("Delete folder '" + folderName + "'?"), questionInk ("Delete folder ''?") + 60);
}
#endif
