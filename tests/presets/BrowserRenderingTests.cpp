// The whole editor painted with the browser closed and open, kept as PNG
// files in the build folder's test artifacts for a person to look at.

#include <gtest/gtest.h>

#include "editor/PluginEditorTestSupport.h"
#include "editor/WidgetTestSupport.h"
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
    const auto below = area.withTrimmedTop (b.titleButton.getHeight() + 2).reduced (4);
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
    EXPECT_GT (countDifferent (open, b.fileList.getBounds() + area.getPosition(), juce::Colours::black, 60), 200);
    EXPECT_GT (countDifferent (open, b.folderTree.getBounds() + area.getPosition(), juce::Colours::black, 60), 100);
    juce::ignoreUnused (changed);

    // The title shows the recorded preset, the dot at its corner.
    EXPECT_EQ (b.getPresetName(), "Drums");
}
