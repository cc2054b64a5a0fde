// The browser panel without a window: its layout in window pixels, the red
// dot's timers (driven directly), the title's text from the recorded name,
// opening and closing, the arrows, Ctrl+S, and what an open inline panel
// blocks.

#include <gtest/gtest.h>

#include "presets/PresetBrowserFixture.h"
#include "presets/RecordedPresetName.h"
#include "theme/ThemeTestSupport.h"

namespace
{
using Box = juce::Rectangle<int>;

// One expected layout: the panel's size, then where its parts must lie in the panel's own
// coordinates. The second case is not the first times 1.5 with one rounding rule: 129 x 1.5 =
// 193.5 is expected as 193, but 161 x 1.5 = 241.5 as 242. Change the numbers only from the real
// layout arithmetic, not by scaling by hand.
struct LayoutCase
{
    int width, height;
    Box title, previous, next, inlinePanel, tree, list;
    int indent, rowHeight;
    // Left edges of the bottom buttons in the order New Folder, Save, Save as, Rename, Delete,
    // Close. They are sixths of the width: 420 / 6 = 70 gives 0, 70, 140 and so on.
    int buttonX[6];
    // No height is stored, because the bottom row shares the title row's. The buttons therefore
    // end flush with the panel: 268 + 22 = 290 and 402 + 33 = 435.
    int buttonY, buttonWidth;
};

// 420 x 290 is the editor's unscaled size of the panel; 630 x 435 the panel
// in a window one and a half times as large.
const LayoutCase layoutCases[] = {
    { 420, 290, { 129, 0, 161, 22 }, { 112, 0, 16, 22 }, { 292, 0, 16, 22 }, { 42, 87, 336, 116 }, { 0, 26, 168, 235 }, { 168, 26, 252, 235 }, 12, 17, { 0, 70, 140, 210, 280, 350 }, 268, 70 },
    { 630, 435, { 193, 0, 242, 33 }, { 168, 0, 24, 33 }, { 438, 0, 24, 33 }, { 63, 130, 504, 174 }, { 0, 39, 252, 352 }, { 252, 39, 378, 352 }, 18, 26, { 0, 105, 210, 315, 420, 525 }, 402, 105 },
};

using PresetBrowserPanel = PresetBrowserFixture;
} // namespace

// Both cases run on one browser, so the second also proves that a resize lays out again what the
// first size had set, row heights and tree items included. The first size equals makeBrowser's
// default, where setSize changes nothing, so that pass checks the layout as it was built and
// opened.
TEST_F (PresetBrowserPanel, LayoutInWindowPixelsAtTwoSizes)
{
    writePresetTree();
    auto& b = makeBrowser();
    b.setBrowserOpen (true);

    for (const auto& c : layoutCases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        b.setSize (c.width, c.height);

        EXPECT_EQ (parts().titleButton.getBounds(), c.title);
        EXPECT_EQ (parts().prevButton.getBounds(), c.previous);
        EXPECT_EQ (parts().nextButton.getBounds(), c.next);
        for (auto* panel : std::initializer_list<juce::Component*> { &parts().overwritePanel, &parts().deletePanel,
                                                                     &parts().renameWarningPanel, &parts().saveAsPanel,
                                                                     &parts().renamePanel })
            EXPECT_EQ (panel->getBounds(), c.inlinePanel);
        EXPECT_EQ (parts().folderTree.getBounds(), c.tree);
        EXPECT_EQ (parts().fileList.getBounds(), c.list);
        EXPECT_EQ (parts().folderTree.getIndentSize(), c.indent);
        EXPECT_EQ (parts().fileList.getRowHeight(), c.rowHeight);

        // Every tree item is one row high and as wide as the tree less its
        // indent.
        b.forEachTreeItem (*parts().superRootItem, [&] (MTreeViewItem& item) {
            // Depth counts the parents up to the root item, which itself has depth 0. At 420
            // pixels wide an item directly below it must be 168 - 12 = 156 wide, and one level
            // further down 168 - 24 = 144.
            int depth = 0;
            for (auto* parent = item.getParentItem(); parent != nullptr; parent = parent->getParentItem())
                ++depth;
            EXPECT_EQ (item.itemHeight, c.rowHeight);
            EXPECT_EQ (item.itemWidth, c.tree.getWidth() - c.indent * depth);
        });

        // Rows fit the tree, so it never shows a horizontal scroll bar.
        WidgetTestSupport::deliverPendingMessages();
        // The pending messages go first because a JUCE tree view can refresh its content
        // asynchronously; asked earlier, the scroll bar might still reflect the layout before the
        // resize.
        EXPECT_FALSE (parts().folderTree.getViewport()->getHorizontalScrollBar().isVisible());

        const juce::ToggleButton* bottom[] = { &parts().newFolderButton, &parts().saveButton, &parts().saveAsButton,
                                               &parts().renameButton, &parts().deleteButton, &parts().closeButton };
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ (bottom[i]->getBounds(), Box (c.buttonX[i], c.buttonY, c.buttonWidth, c.title.getHeight())) << i;

        // The look-and-feels draw at the buttons' new sizes.
        EXPECT_FLOAT_EQ (PresetBrowserParts::lookOf (parts().titleButton).getReferenceHeight(), (float) c.title.getHeight());
        // Compared as floats because half a button need not be a whole pixel: 105 x 0.5 = 52.5 at
        // the larger size.
        EXPECT_FLOAT_EQ (PresetBrowserParts::lookOf (parts().closeButton).referenceWidth, (float) c.buttonWidth);
        EXPECT_FLOAT_EQ (PresetBrowserParts::lookOf (parts().closeButton).centreX, (float) c.buttonWidth * 0.5f);
    }
}

TEST_F (PresetBrowserPanel, ButtonTextsStylesAndStacking)
{
    auto& b = makeBrowser();

    EXPECT_EQ (parts().newFolderButton.getButtonText(), "New Folder");
    EXPECT_EQ (parts().saveButton.getButtonText(), "Save");
    EXPECT_EQ (parts().saveAsButton.getButtonText(), "Save as");
    EXPECT_EQ (parts().renameButton.getButtonText(), "Rename");
    EXPECT_EQ (parts().deleteButton.getButtonText(), "Delete");
    EXPECT_EQ (parts().closeButton.getButtonText(), "Close");
    EXPECT_EQ (PresetBrowserParts::lookOf (parts().prevButton).style, LAFs::ButtonLAF::previousArrowStyle);
    EXPECT_EQ (PresetBrowserParts::lookOf (parts().nextButton).style, LAFs::ButtonLAF::nextArrowStyle);
    EXPECT_TRUE (PresetBrowserParts::lookOf (parts().prevButton).highlightWhilePressed && PresetBrowserParts::lookOf (parts().nextButton).highlightWhilePressed);
    EXPECT_FALSE (PresetBrowserParts::lookOf (parts().titleButton).highlightWhilePressed);
    for (auto* button : { &parts().titleButton, &parts().saveButton, &parts().prevButton })
        EXPECT_TRUE (button->getClickingTogglesState());

    // Later children lie on top: the title row last, the save-as panel over
    // the other panels.
    const juce::Component* order[] = { &parts().folderTree, &parts().fileList, &parts().saveButton, &parts().overwritePanel,
                                       &parts().newFolderButton, &parts().deleteButton, &parts().deletePanel,
                                       &parts().renameWarningPanel, &parts().renameButton, &parts().closeButton, &parts().renamePanel,
                                       &parts().saveAsButton, &parts().saveAsPanel, &parts().titleButton, &parts().prevButton,
                                       &parts().nextButton };
    // This must stop the test when it fails: the loop below indexes the array by the browser's
    // child count, and more children than entries would read past its end. A new child component
    // therefore needs its place in this list.
    ASSERT_EQ (b.getNumChildComponents(), (int) std::size (order));
    for (int i = 0; i < b.getNumChildComponents(); ++i)
        EXPECT_EQ (b.getChildComponent (i), order[i]) << i;

    // Clicks on empty areas fall through to the editor below.
    bool self = true, children = false;
    // Both flags start as the opposite of what is expected, so neither expectation can pass merely
    // on its initial value.
    b.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
    EXPECT_FALSE (b.isOpaque());
    EXPECT_TRUE (b.getWantsKeyboardFocus());

    // The theme reaches every look-and-feel, with its typeface.
    for (auto* laf : { &PresetBrowserParts::lookOf (parts().titleButton), &PresetBrowserParts::lookOf (parts().closeButton), &parts().renamePanel.cancelLookAndFeel,
                       &parts().deletePanel.confirmLookAndFeel })
    {
        EXPECT_EQ (laf->theme, &theme);
        // Compares the typeface objects by address, so an equal-looking font from elsewhere would
        // not do; the look-and-feel has to hand out the theme's own instance.
        EXPECT_EQ (laf->getTypefaceForFont (juce::Font (12.0f)).get(), theme.getTypeface().get());
    }
    // The cast is to a reference, so a tree with some other look-and-feel throws std::bad_cast and
    // fails the test here instead of giving a null pointer.
    EXPECT_EQ (dynamic_cast<LookAndFeel_MTree&> (parts().folderTree.getLookAndFeel()).theme, &theme);
    EXPECT_EQ (parts().listModel.theme, &theme);
}

// The delay has two stages of 1000 ms, first a timer of the browser, then one of the processor.
// The test calls the timer callbacks itself, so it needs no waiting and checks the hand-over
// between the two separately from the real clock.
TEST_F (PresetBrowserPanel, RedDotReturnsAboutTwoSecondsAfterEachClear)
{
    // A state holding 0: no dot at first.
    processor->setStateEntry (0, redDotStateKey, extraTypeName);
    auto& b = makeBrowser();
    EXPECT_EQ (processor->redDotPending, 0);
    EXPECT_TRUE (b.isTimerRunning (MPresetManager::dotRepaintTimerId));
    EXPECT_EQ (b.getTimerInterval (MPresetManager::dotRepaintTimerId), 500);
    // A stopped JUCE timer reports an interval of 0, so this also shows that the return timer is
    // already running once the browser is built.
    EXPECT_EQ (b.getTimerInterval (MPresetManager::dotReturnTimerId), 1000);

    // After one second the browser hands over to the processor's timer ...
    b.timerCallback (MPresetManager::dotReturnTimerId);
    EXPECT_FALSE (b.isTimerRunning (MPresetManager::dotReturnTimerId));
    EXPECT_TRUE (processor->isTimerRunning (MPresetManager::processorDotTimerId));
    EXPECT_EQ (processor->getTimerInterval (MPresetManager::processorDotTimerId), 1000);

    // ... which after another second brings the dot back, in the state too.
    processor->timerCallback (MPresetManager::processorDotTimerId);
    EXPECT_EQ (processor->redDotPending, 1);
    // The pending flag lives twice, as the processor's member and as a state entry. Both have to
    // change together, because a newly built browser takes the member's value from the entry.
    EXPECT_EQ (processor->getStateEntry (redDotStateKey, extraTypeName).toString(), "1");

    // A load or save clears it and starts the cycle again.
    b.clearRedDot();
    EXPECT_EQ (processor->redDotPending, 0);
    EXPECT_EQ (processor->getStateEntry (redDotStateKey, extraTypeName).toString(), "0");
    EXPECT_TRUE (b.isTimerRunning (MPresetManager::dotReturnTimerId));
    // Puts the cycle into its second stage by hand, as if a load came between the two timers.
    // Clearing has to stop the processor's timer as well; left running, it would bring the dot
    // back up to a second too early.
    processor->startTimer (MPresetManager::processorDotTimerId, 1000);
    b.clearRedDot();
    EXPECT_FALSE (processor->isTimerRunning (MPresetManager::processorDotTimerId));

    // Other timer ids do nothing.
    b.timerCallback (7);
    EXPECT_EQ (processor->redDotPending, 0);
}

TEST_F (PresetBrowserPanel, RedDotPaintsAtTheTitleCornerFromTheStoredState)
{
    struct Case
    {
        // A null pointer means that no entry is written at all, which differs from an entry
        // holding text without a number.
        const char* stored;
        // The number read from the start of the text: blanks before it are skipped and reading
        // stops at the first other character, so "  7x" gives 7, while "x" has no digits and gives
        // 0.
        int pending;
    };
    // A missing entry reads "-1": the dot shows at once.
    for (const auto c : { Case { nullptr, -1 }, Case { "0", 0 }, Case { "1", 1 }, Case { "  7x", 7 }, Case { "x", 0 } })
    {
        // Drops whatever the previous case stored. Without this the entry of one case would still
        // be there for the next, and the missing entry could not be tested at all.
        processor->valueTreeState.state.removeAllChildren (nullptr);
        if (c.stored != nullptr)
            processor->setStateEntry (juce::String (c.stored), redDotStateKey, extraTypeName);
        // The stored entry is read while a browser is being built, so each case needs a new one.
        makeBrowser();
        EXPECT_EQ (processor->redDotPending, c.pending) << (c.stored != nullptr ? c.stored : "missing");
    }

    // From here on the member is set directly, since painting follows the processor's flag and
    // needs no new browser.
    processor->redDotPending = 1;
    auto image = ThemeTestSupport::paintComponent (*browser, juce::Colours::black);
    const auto dotColour = theme.colourForLevel (0.7f);
    // A circle 8.8 pixels across from the title's top-left corner (129, 0).
    EXPECT_TRUE (ThemeTestSupport::near (image.getPixelAt (133, 4), dotColour, 6));
    // The circle has a radius of 4.4 around (133.4, 4.4) and ends at x = 137.8, so 133 is near its
    // centre and 140 just outside. The checks for absence use the wide tolerance of 40, so the
    // pixel has to differ clearly from the dot's colour and not just by a shade.
    EXPECT_FALSE (ThemeTestSupport::near (image.getPixelAt (140, 4), dotColour, 40));

    processor->redDotPending = 0;
    image = ThemeTestSupport::paintComponent (*browser, juce::Colours::black);
    EXPECT_FALSE (ThemeTestSupport::near (image.getPixelAt (133, 4), dotColour, 40));
}

TEST_F (PresetBrowserPanel, TitleShowsTheBaseNameOfTheRecordedNameWithEitherSeparator)
{
    writePresetTree();
    auto& b = makeBrowser();

    struct Case
    {
        const char* recorded;
        const char* title;
        // Path below the root without the extension, written with forward slashes whichever
        // separator the recorded name uses. The preset need not exist: "Mix 1.5" and "-1" are not
        // in the written tree and still become the current preset.
        const char* presetBelowRoot; // nullptr: no current preset
    };
    const Case cases[] = {
        { "Default", "Default", "Default" },
        { "Live/Bass", "Bass", "Live/Bass" },
        { "Live\\Bass", "Bass", "Live/Bass" },
        { "Live\\Deep/Pad", "Pad", "Live/Deep/Pad" },
        { "Mix 1.5", "Mix 1.5", "Mix 1.5" },
        { "-1", "-1", "-1" },
        // Names leading outside the root: shown, but no current preset.
        { "../../../etc/passwd", "passwd", nullptr },
        { "Live/../../Outside", "Outside", nullptr },
        { "..\\..\\Outside", "Outside", nullptr },
        { "/tmp/Bass", "Bass", nullptr },
        { "C:\\Users\\Public\\Bass", "Bass", nullptr },
        { "~/Bass", "Bass", nullptr },
    };

    for (const auto& c : cases)
    {
        record (c.recorded);
        b.refreshPresetNameFromState();
        EXPECT_EQ (b.getPresetName(), c.title) << c.recorded;
        // The extension is appended as text. Replacing an extension instead would take ".5" for
        // one and turn "Mix 1.5" into "Mix.K48Preset".
        const auto expected = c.presetBelowRoot != nullptr ? root.getChildFile (juce::String (c.presetBelowRoot) + presetExtension)
                                                           : juce::File();
        EXPECT_EQ (parts().currentPresetPath, expected) << c.recorded;
    }

    // An empty base name changes nothing.
    record ("Live/");
    // "Live/" ends in a separator and so has no base name. The title "Bass" expected below is left
    // over from the last entry of the table; a case added after it with another title would change
    // this expectation.
    b.refreshPresetNameFromState();
    EXPECT_EQ (b.getPresetName(), "Bass");
}

TEST_F (PresetBrowserPanel, RecordedNameRoundTripsThroughThePresetFile)
{
    const auto preset = root.getChildFile ("Live").getChildFile ("Mix 1.5" + presetExtension);
    const auto name = RecordedPresetName::forPresetFile (preset, root);
    // The recorded name uses the platform's own separator and drops just the preset extension, so
    // the dot in "1.5" survives. Neither direction needs the file on disk, as it is never written
    // here.
    EXPECT_EQ (name, juce::String ("Live") + juce::File::getSeparatorChar() + "Mix 1.5");
    EXPECT_EQ (RecordedPresetName::presetFileFor (name, root), preset);
    EXPECT_EQ (RecordedPresetName::presetFileFor ("", root), juce::File());
    EXPECT_EQ (RecordedPresetName::presetFileFor (".", root), juce::File());
}

TEST_F (PresetBrowserPanel, TitleClickOpensOnTheCurrentPresetAndASecondClickCloses)
{
    writePresetTree();
    // Recorded before the browser is built, because the browser takes its current preset from the
    // state at that moment; a later change needs refreshPresetNameFromState.
    record ("Live/Keys");
    auto& b = makeBrowser();

    EXPECT_FALSE (b.isBrowserOpen());
    EXPECT_FALSE (parts().folderTree.isVisible());
    EXPECT_FLOAT_EQ (parts().backdropAlpha, 0.0f);
    EXPECT_TRUE (parts().titleButton.isVisible() && parts().prevButton.isVisible() && parts().nextButton.isVisible());

    parts().titleButton.triggerClick();
    // triggerClick only posts a message, so nothing has happened until the queue is delivered. The
    // expectations after a click depend on this step.
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_TRUE (b.isBrowserOpen());
    EXPECT_FLOAT_EQ (parts().backdropAlpha, 0.7f);
    // The element type is spelled out because the tree, the list and the buttons are of different
    // classes, from which a braced list could not deduce one.
    for (auto* part : std::initializer_list<juce::Component*> { &parts().folderTree, &parts().fileList, &parts().newFolderButton,
                                                                &parts().saveButton, &parts().saveAsButton, &parts().renameButton,
                                                                &parts().deleteButton, &parts().closeButton })
        EXPECT_TRUE (part->isVisible());
    EXPECT_FALSE (b.isInlinePanelShowing());
    EXPECT_EQ (selectedTreeFolder(), root.getChildFile ("Live"));
    EXPECT_EQ (selectedListFile(), root.getChildFile ("Live/Keys" + presetExtension));

    // Nothing was loaded by opening.
    EXPECT_FLOAT_EQ (drive(), 0.0f);

    // Leaves an inline panel open on purpose: closing through the title has to hide it too, or it
    // would stay behind over the editor.
    parts().saveAsPanel.showWithText ("x");
    parts().titleButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_FALSE (b.isBrowserOpen());
    EXPECT_FALSE (parts().fileList.isVisible());
    EXPECT_FALSE (b.isInlinePanelShowing());
    EXPECT_FLOAT_EQ (parts().backdropAlpha, 0.0f);
}

TEST_F (PresetBrowserPanel, BackdropAndFrameShowOnlyWhileOpen)
{
    auto& b = makeBrowser();
    const auto editorColour = juce::Colour (0xff808080);

    auto closed = ThemeTestSupport::paintComponent (b, editorColour);
    // This pixel lies inside the tree's area, which is dark when the browser is open, so an
    // unchanged editor colour shows that neither backdrop nor tree was painted.
    EXPECT_TRUE (ThemeTestSupport::near (closed.getPixelAt (10, 150), editorColour, 1));

    b.setBrowserOpen (true);
    auto open = ThemeTestSupport::paintComponent (b, editorColour);
    // Black at 0.7 over the editor, then the tree's black at 0.9 in its area.
    const auto backdrop = editorColour.overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 179));
    // Row 264 falls in the gap between the tree's bottom edge at 261 and the buttons' top at 268,
    // so the backdrop alone covers it. Grey 128 under black at alpha 179 becomes about 38.
    EXPECT_TRUE (ThemeTestSupport::near (open.getPixelAt (200, 264), backdrop, 2));
    // The frame's upper edge under the title row, over the undimmed editor.
    const auto frame = editorColour.overlaidWith (theme.colourForLevel (0.7f).withAlpha ((juce::uint8) 178));
    // The edge lies on row 22, directly below the 22-pixel title row and above the backdrop, which
    // starts at 10 % of 290 = 29. More than 60 of the 100 pixels must match, not the whole strip.
    EXPECT_GT (ThemeTestSupport::countNear (open, { 0, 22, 100, 1 }, frame, 3), 60);
    // Above 10 % of the height nothing is dimmed.
    EXPECT_TRUE (ThemeTestSupport::near (open.getPixelAt (10, 10), editorColour, 1));
}

TEST_F (PresetBrowserPanel, ArrowsStepThroughTheCurrentPresetsFolderWithoutWrapping)
{
    writePresetTree();
    record ("Live/Bass");
    auto& b = makeBrowser();

    parts().nextButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_EQ (b.getPresetName(), "Keys");
    // The title alone could change without a load; the Drive value, 5 for Keys and 4 for Bass,
    // proves that the file's state reached the processor.
    EXPECT_FLOAT_EQ (drive(), 5.0f);

    // Keys is the last row of Live: the next arrow leaves it.
    parts().nextButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_EQ (b.getPresetName(), "Keys");

    parts().prevButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_EQ (b.getPresetName(), "Bass");
    EXPECT_FLOAT_EQ (drive(), 4.0f);
    parts().prevButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_EQ (b.getPresetName(), "Bass");
    EXPECT_EQ (selectedTreeFolder(), root.getChildFile ("Live"));

    // A recorded name outside the root is no current preset: the next arrow
    // loads the root's first row, the previous arrow then does nothing.
    const auto outside = root.getParentDirectory().getChildFile ("Outside" + presetExtension);
    // The file really exists, so the previous arrow's refusal below cannot be explained by a
    // missing file.
    outside.replaceWithText ("not a preset");
    record ("../Outside");
    b.refreshPresetNameFromState();
    parts().prevButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_EQ (b.getPresetName(), "Outside");
    parts().nextButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    // Default comes first in the root's list although A precedes it alphabetically, so the next
    // arrow with no current preset lands there.
    EXPECT_EQ (b.getPresetName(), "Default");
    EXPECT_EQ (parts().listModel.folder, root);
    EXPECT_EQ (selectedTreeFolder(), root);
}

TEST_F (PresetBrowserPanel, CtrlSOverwritesTheSelectedPresetAtOnce)
{
    writePresetTree();
    record ("A");
    auto& b = makeBrowser();
    b.selectPresetFile (root.getChildFile ("A" + presetExtension));
    ASSERT_EQ (selectedListFile().getFileName(), "A" + presetExtension);

    // Changed after the selection, so that the live value differs from the 1 stored in A and a
    // load during selecting could not undo it.
    setParameter (*processor, driveParamId, 9.0f);
    EXPECT_FALSE (b.keyPressed (juce::KeyPress ('s')));
    EXPECT_TRUE (b.keyPressed (juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 0)));

    // A second processor reads the file back, so the check is on what was written to disk and not
    // on the first processor's live value.
    PluginProcessor other;
    juce::MemoryBlock data;
    ASSERT_TRUE (root.getChildFile ("A" + presetExtension).loadFileAsData (data));
    other.setStateInformation (data.getData(), (int) data.getSize());
    EXPECT_FLOAT_EQ (parameterValue (other, driveParamId), 9.0f);

    // Ctrl+Shift+S too; the panel's key listener consumes nothing.
    EXPECT_TRUE (b.keyPressed (juce::KeyPress ('S', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (b.keyPressed (juce::KeyPress ('s', juce::ModifierKeys::ctrlModifier, 0), &b));
}

TEST_F (PresetBrowserPanel, WhileAnInlinePanelShowsTheTreeAndListTakeNoClicksOrKeys)
{
    writePresetTree();
    record ("B");
    auto& b = makeBrowser();
    // JUCE finds no component at a point below an invisible one, and the browser is never put on
    // screen here, so the getComponentAt checks need this.
    b.setVisible (true);
    b.toggleBrowserFromTitle();
    const auto before = selectedListFile();
    ASSERT_EQ (before.getFileName(), "B" + presetExtension);

    // Either flag counts: a component that ignores clicks itself can still pass them to its
    // children, and the list and tree must do neither while blocked.
    const auto intercepts = [] (juce::Component& c) {
        bool self = false, children = false;
        c.getInterceptsMouseClicks (self, children);
        return self || children;
    };
    EXPECT_TRUE (intercepts (parts().fileList));

    for (auto* panel : std::initializer_list<juce::Component*> { &parts().overwritePanel, &parts().deletePanel,
                                                                 &parts().renameWarningPanel, &parts().saveAsPanel,
                                                                 &parts().renamePanel })
    {
        panel->setVisible (true);
        EXPECT_TRUE (b.isInlinePanelShowing());
        EXPECT_FALSE (intercepts (parts().fileList));
        EXPECT_FALSE (intercepts (parts().folderTree));
        // The panel catches the clicks over them itself, so none falls
        // through to the editor.
        EXPECT_EQ (b.getComponentAt (300, 60), &b);
        EXPECT_EQ (b.getComponentAt (50, 240), &b);

        // The keys go straight to the components, past the keyboard focus, so the block has to
        // hold there too. B is selected and C follows it, so an unblocked down key would visibly
        // move the selection.
        parts().fileList.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        parts().folderTree.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        parts().fileList.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_EQ (selectedListFile(), before);
        EXPECT_EQ (selectedTreeFolder(), root);
        EXPECT_TRUE (b.isBrowserOpen());
        EXPECT_EQ (recordedName(), "B");

        panel->setVisible (false);
        EXPECT_TRUE (intercepts (parts().fileList));
        EXPECT_TRUE (parts().fileList.isParentOf (b.getComponentAt (300, 60)));
    }

    // Closed, the empty areas let clicks through again.
    b.setBrowserOpen (false);
    EXPECT_EQ (b.getComponentAt (300, 150), nullptr);
}

TEST_F (PresetBrowserPanel, PanelCancelsHideTheirPanelAndTheRenameNoticeClosesBoth)
{
    auto& b = makeBrowser();
    b.setBrowserOpen (true);
    b.toggleBrowserFromTitle();
    b.toggleBrowserFromTitle();
    ASSERT_TRUE (b.isBrowserOpen());

    parts().deletePanel.showMessage ("Delete preset 'A'?");
    parts().deletePanel.cancelButton.triggerClick();
    parts().overwritePanel.showMessage ("Overwrite the preset 'A'?");
    parts().overwritePanel.cancelButton.triggerClick();
    parts().saveAsPanel.showWithText ("New Preset");
    parts().saveAsPanel.cancelButton.triggerClick();
    // The three cancel clicks are still queued up to here, so all three panels are showing at
    // once. Each button therefore has to hide its own panel whatever else is open.
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_FALSE (b.isInlinePanelShowing());

    parts().renamePanel.showWithText ("Default");
    // With the message-only setting the confirm button merely dismisses the notice, and it has to
    // take the rename panel underneath with it.
    parts().renameWarningPanel.setMessageOnly (true);
    parts().renameWarningPanel.showMessage ("Cannot rename the Default Preset!");
    parts().renameWarningPanel.confirmButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_FALSE (parts().renamePanel.isVisible());
    EXPECT_FALSE (parts().renameWarningPanel.isVisible());

    // The Save as button is a toggle of its panel.
    parts().saveAsButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_TRUE (parts().saveAsPanel.isVisible());
    EXPECT_EQ (parts().saveAsPanel.editor.getText(), "New Preset");
    parts().saveAsButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_FALSE (parts().saveAsPanel.isVisible());

    // Close closes.
    parts().closeButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_FALSE (b.isBrowserOpen());
}

// A JUCE tree view does not own its root item, so the browser has to take the items and the view
// apart in a valid order. Selecting deep and then rebuilding replaces items while one is selected;
// the rounds repeat this on new browsers, and a mistake would show as a crash.
TEST_F (PresetBrowserPanel, DestructionAfterATreeWasOpenedDeepAndRebuilt)
{
    writePresetTree();
    for (int round = 0; round < 3; ++round)
    {
        auto& b = makeBrowser();
        b.selectPresetFile (root.getChildFile ("Live/Deep/Pad" + presetExtension));
        b.rebuildTree (root.getChildFile ("Live/Deep"));
        EXPECT_EQ (selectedTreeFolder(), root.getChildFile ("Live/Deep"));
        ASSERT_NE (parts().superRootItem, nullptr);
        EXPECT_EQ (parts().folderTree.getRootItem(), parts().superRootItem);
        // Destroys the browser inside the round, after which the reference b is dangling and must
        // not be used.
        browser.reset();
    }
}

namespace
{
// The selected folder's row lies wholly inside the tree's visible area.
::testing::AssertionResult selectedRowIsInView (MTreeView& tree)
{
    auto* item = tree.getSelectedItem (0);
    if (item == nullptr)
        return ::testing::AssertionFailure() << "no folder is selected";
    // Asking relative to the tree view takes the scroll position into account, so a row is in view
    // when it lies between 0 and the view's height.
    const auto row = item->getItemPosition (true);
    const int viewHeight = tree.getViewport()->getViewHeight();
    // A row of no height would meet the bounds while showing nothing, so it is refused first. With
    // a view 235 high, a 17-pixel row at 218 ends at 235 and passes; at 219 it does not.
    if (row.getHeight() > 0 && row.getY() >= 0 && row.getBottom() <= viewHeight)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "row " << row.toString() << " outside 0.." << viewHeight
                                         << " (scrolled to " << tree.getViewport()->getViewPositionY() << ")";
}

juce::String folderName (int i)
{
    // Padding to three digits, as in F007, makes the names sort by number under any text order, so
    // the highest number is the lowest row. The literal paths in the tests below rely on this
    // form.
    return "F" + juce::String (i).paddedLeft ('0', 3);
}
} // namespace

TEST_F (PresetBrowserPanel, TheSelectedFolderIsScrolledIntoViewWheneverTheBrowserSelectsIt)
{
    // Thirty rows of 17 pixels take 510, more than twice the 235 the tree shows, so F029 can be
    // seen only after scrolling.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE (root.getChildFile (folderName (i)).createDirectory());
    writePreset ("F029/Sub/P1.K48Preset", 1.0f);
    writePreset ("F029/Sub/P2.K48Preset", 2.0f);
    writePreset ("F029/Sub/P3.K48Preset", 3.0f);
    record ("F029/Sub/P1");
    auto& b = makeBrowser();
    const auto sub = root.getChildFile ("F029/Sub");

    // The first title click after start-up.
    parts().titleButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    ASSERT_TRUE (b.isBrowserOpen());
    EXPECT_EQ (selectedTreeFolder(), sub);
    EXPECT_TRUE (selectedRowIsInView (parts().folderTree));

    // The arrows with the browser open rebuild the tree on the folder.
    for (auto* arrow : { &parts().nextButton, &parts().nextButton, &parts().prevButton })
    {
        arrow->triggerClick();
        WidgetTestSupport::deliverPendingMessages();
        EXPECT_EQ (selectedTreeFolder(), sub);
        EXPECT_TRUE (selectedRowIsInView (parts().folderTree)) << b.getPresetName();
    }
    // The clicks lead from P1 to P2, P3 and back to P2, so each one loads a preset and exercises
    // the rebuild.
    EXPECT_EQ (b.getPresetName(), "P2");

    // Back at the top: the next title click (closed, then open) finds it again.
    parts().folderTree.getViewport()->setViewPosition (0, 0);
    parts().titleButton.triggerClick();
    // Both clicks wait in the queue and run in order, the first closing and the second opening
    // again.
    parts().titleButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_TRUE (selectedRowIsInView (parts().folderTree));
}

TEST_F (PresetBrowserPanel, InALargeTreeOnlyTheWayToTheCurrentFolderOpensAndItShows)
{
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE (root.getChildFile (folderName (i)).getChildFile ("Sub").createDirectory());
    writePreset ("F299/Sub/P.K48Preset", 1.0f);
    record ("F299/Sub/P");
    makeBrowser();

    parts().titleButton.triggerClick();
    WidgetTestSupport::deliverPendingMessages();
    EXPECT_EQ (selectedTreeFolder(), root.getChildFile ("F299/Sub"));
    // At 17 pixels a row the target lies about 5100 pixels down, so this also covers a scroll far
    // beyond the first view.
    EXPECT_TRUE (selectedRowIsInView (parts().folderTree));
    // Favorites, Presets, 300 folders and the one Sub that is on the way.
    EXPECT_EQ (parts().folderTree.getNumRowsInTree(), 303);
}
