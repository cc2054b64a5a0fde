#include <gtest/gtest.h>

#include "editor/PluginEditorTestSupport.h"
#include "editor/WidgetTestSupport.h"

using namespace EditorTestSupport;

// What a validating host does to an editor: open and close it many times in
// a row, resize it, drive its timers, and destroy the processor right after
// closing. JUCE's leak detector (debug builds) reports anything left behind
// when the test process ends.
namespace
{
struct EditorLifecycleTest : ::testing::Test
{
    void SetUp() override { clearPresetRoot(); }
};

void exercise (PluginEditor& editor)
{
    for (const int width : { 624, 1000, 780 })
        editor.setSize (width, EditorSizing::heightForWidth (width));
    editor.refreshMeters();
    editor.refreshMeters();
    editor.refreshViewAndHost();

    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g (image);
    editor.paintEntireComponent (g, true);
}
} // namespace

TEST_F (EditorLifecycleTest, OpenCloseManyTimesThroughTheHostPath)
{
    auto processor = std::make_unique<PluginProcessor>();
    processor->prepareToPlay (48000.0, 512);

    for (int round = 0; round < 25; ++round)
    {
        auto* created = processor->createEditorIfNeeded();
        ASSERT_NE (dynamic_cast<PluginEditor*> (created), nullptr);
        EXPECT_EQ (processor->getActiveEditor(), created);
        exercise (*static_cast<PluginEditor*> (created));
        processor->editorBeingDeleted (created); // as every host wrapper does
        delete created;
        EXPECT_EQ (processor->getActiveEditor(), nullptr);
    }

    processor->releaseResources();
    processor.reset(); // right after the last close
}

// Every other round closes in the middle of a Shift-drag on DRIVE, which
// holds TRIM's gesture open too: by the time the processor goes, the host has
// seen every gesture end, once.
TEST_F (EditorLifecycleTest, ProcessorDestroyedRightAfterEachClose)
{
    const juce::ModifierKeys shiftLeft { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier };

    for (int round = 0; round < 10; ++round)
    {
        HostRecorder host;
        auto processor = std::make_unique<PluginProcessor>();
        processor->addListener (&host);
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        auto* pluginEditor = dynamic_cast<PluginEditor*> (editor.get());
        ASSERT_NE (pluginEditor, nullptr);
        exercise (*pluginEditor);

        if (round % 2 == 1)
        {
            auto& dial = pluginEditor->driveDial;
            dial.mouseDown (WidgetTestSupport::mouseAt (dial, { 200, 150 }, shiftLeft));
            dial.mouseDrag (WidgetTestSupport::mouseAt (dial, { 200, 120 }, shiftLeft));
            ASSERT_FALSE (host.allClosed()) << "round " << round;
        }

        processor->editorBeingDeleted (editor.get());
        editor.reset();
        EXPECT_EQ (processor->getActiveEditor(), nullptr) << "round " << round;
        EXPECT_TRUE (host.allClosed()) << "round " << round;
        EXPECT_FALSE (host.nested) << "round " << round;
        EXPECT_FALSE (host.unmatchedEnd) << "round " << round;
        processor.reset();
    }
}

TEST_F (EditorLifecycleTest, RealWindowOpensResizesAndCloses)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    auto processor = std::make_unique<PluginProcessor>();
    for (int round = 0; round < 8; ++round)
    {
        // The window a host puts the editor in.
        juce::DocumentWindow window ("K48 Vorl", juce::Colours::black, juce::DocumentWindow::closeButton);
        window.setUsingNativeTitleBar (true);
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (40, 40);
        window.setVisible (true);
        pumpMessages (60);

        // As a host resizes: through the constrainer, which keeps the ratio.
        editor->setBoundsConstrained ({ 0, 0, 1000, 500 });
        pumpMessages (40);
        EXPECT_EQ (editor->getWidth(), juce::roundToInt (editor->getHeight() * 780.0 / 577.0))
            << editor->getWidth() << " x " << editor->getHeight();

        window.clearContentComponent();
        processor->editorBeingDeleted (editor.get());
        editor.reset();
        pumpMessages (20);
    }
    processor.reset();
}
