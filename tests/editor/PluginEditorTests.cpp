/*
 * Tests the assembled editor against a live processor: its children and timers, the callbacks that
 * connect the strips, the restoring of stored settings and the painting of its own background.
 * Where a stored value matters, it is set before the editor opens, because that is when it is
 * read. Callbacks and paint are then called directly, without mouse input or a window, and the
 * results are read from the editor's members, the state entries, the recorded host events or
 * pixels. Two tests reopen the editor in a loop on one processor, so the state carries over from
 * round to round.
 */
#include <gtest/gtest.h>

#include "editor/PluginEditorTestSupport.h"
#include "theme/ThemeTestSupport.h"

using namespace EditorTestSupport;

namespace
{
struct PluginEditorTest : EditorFixture
{
    // A state with the parameters only, as a fresh AAX instance has it.
    void dropExtraEntries()
    {
        // The loop runs backwards because removing a child moves the later ones down, and a
        // forward loop would skip the next. The nullptr stands for no undo manager.
        auto& state = processor->valueTreeState.state;
        for (int i = state.getNumChildren(); --i >= 0;)
            if (state.getChild (i).hasType (extraTypeName))
                state.removeChild (i, nullptr);
        // A failed ASSERT returns from this helper but not from the test that called it.
        ASSERT_FALSE (PluginProcessor::hasExtraEntries (processor->valueTreeState));
    }
};
} // namespace

TEST_F (PluginEditorTest, BuildsItsChildrenInZOrderWithThePresetPanelOnTop)
{
    auto& e = openEditor();

    const juce::Component* expected[] = { &e.topStrip, &e.driveDial, &e.flavorSelector, &e.readoutPanel,
                                          &e.utilityRow, &e.tooltipStrip, &e.aboutOverlay, &e.presetManager };
    // JUCE adds children of its own, such as the corner resizer of a resizable editor, so the list
    // is reduced to the expected ones before the order is compared. Later children lie in front.
    std::vector<const juce::Component*> own;
    for (auto* child : e.getChildren())
        if (std::find (std::begin (expected), std::end (expected), child) != std::end (expected))
            own.push_back (child);
    // Given both end iterators, std::equal also fails when a child is missing.
    EXPECT_TRUE (std::equal (own.begin(), own.end(), std::begin (expected), std::end (expected)));

    EXPECT_FALSE (e.aboutOverlay.isVisible());
    EXPECT_EQ (e.aboutOverlay.showing, 0);
    EXPECT_TRUE (e.presetManager.isVisible());
    EXPECT_TRUE (e.getWantsKeyboardFocus());
    EXPECT_EQ (&e.getLookAndFeel(), &e.phosphorLookAndFeel);
    EXPECT_TRUE (e.isTimerRunning (PluginEditor::meterTimerId));
    EXPECT_TRUE (e.isTimerRunning (PluginEditor::viewTimerId));
    EXPECT_EQ (e.getTimerInterval (PluginEditor::meterTimerId), 16);
    EXPECT_EQ (e.getTimerInterval (PluginEditor::viewTimerId), 500);

    // Both start out true, so the check passes just when the strip has turned both off and clicks
    // reach what lies beneath it.
    bool self = true, children = true;
    e.tooltipStrip.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);

    // The process-wide default look-and-feel draws with the theme's typeface.
    const auto typeface = juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (juce::Font (12.0f));
    EXPECT_EQ (typeface.get(), e.theme.getTypeface().get());

    EXPECT_EQ (e.topStrip.getChannelFormat(), processor->getChannelFormatName());
}

TEST_F (PluginEditorTest, HoverTextsOfEveryStripReachTheTooltipStrip)
{
    auto& e = openEditor();
    for (auto* source : { &e.topStrip.onHoverText, &e.driveDial.onHoverText, &e.flavorSelector.onHoverText,
                          &e.readoutPanel.onHoverText, &e.utilityRow.onHoverText })
    {
        // Calling an empty std::function throws, so a missing connection has to end the test here.
        ASSERT_TRUE (*source);
        (*source) ("some zone");
        EXPECT_EQ (e.tooltipStrip.hoverText, "some zone");
        (*source) ({});
        EXPECT_TRUE (e.tooltipStrip.hoverText.isEmpty());
    }
}

TEST_F (PluginEditorTest, IntensityIsRestoredFromTheState)
{
    struct Case
    {
        juce::var stored;
        float slider;
        float themeIntensity;
        bool entryRewritten;
    };
    // The theme intensity is slider / 100 * 0.2475, so 80 gives 0.198. A stored value from 0 to
    // 100 moves the slider, and that change sets the theme and rewrites the entry. 55 is where the
    // slider already stands, so no change follows and neither is touched.
    const Case cases[] = {
        { 80.0, 80.0f, 0.198f, true },
        { juce::String ("80"), 80.0f, 0.198f, true }, // text after a save and load
        { 55.0, 55.0f, 0.0f, false }, // no change: the theme keeps 0 until the slider moves
        { 150.0, 55.0f, 0.0f, false }, // out of range
        { -3.0, 55.0f, 0.0f, false },
        { juce::String ("bright"), 0.0f, 0.0f, true }, // not a number reads as 0
        { 0.0, 0.0f, 0.0f, true },
    };

    for (const auto& c : cases)
    {
        setEntry (intensityKey, c.stored);
        // Read before opening, to show that rejected values such as 150 stay in the state and are
        // not replaced by the slider's 55.
        const auto before = entry (intensityKey);
        auto& e = openEditor();

        EXPECT_FLOAT_EQ ((float) e.topStrip.intensitySlider.getValue(), c.slider) << c.stored.toString();
        EXPECT_NEAR (e.theme.getIntensity(), c.themeIntensity, 1.0e-6f) << c.stored.toString();
        if (c.entryRewritten)
            EXPECT_DOUBLE_EQ ((double) entry (intensityKey), (double) c.slider) << c.stored.toString();
        else
            EXPECT_EQ (entry (intensityKey).toString(), before.toString()) << c.stored.toString();
        closeEditor();
    }
}

TEST_F (PluginEditorTest, NoStoredIntensityLeavesTheThemeAtZero)
{
    auto& state = processor->valueTreeState.state;
    for (int i = state.getNumChildren(); --i >= 0;)
        if (state.getChild (i).getProperty ("id").toString() == intensityKey)
            state.removeChild (i, nullptr);

    auto& e = openEditor();
    EXPECT_EQ (e.topStrip.intensitySlider.getValue(), 55.0);
    EXPECT_EQ (e.theme.getIntensity(), 0.0f);
    // A missing entry reads as -1, which is out of range, so the slider kept its 55. Reading -1
    // still shows that opening adds no entry.
    EXPECT_EQ (entry (intensityKey).toString(), "-1");
}

TEST_F (PluginEditorTest, MovingIntensityRecoloursEverythingAndStoresTheValue)
{
    auto& e = openEditor();
    const auto textBefore = e.phosphorLookAndFeel.findColour (juce::Label::textColourId);

    // The synchronous notification runs the slider's listeners inside this call, so the checks
    // below need no message loop.
    e.topStrip.intensitySlider.setValue (100.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (e.theme.getIntensity(), 0.2475f);
    EXPECT_DOUBLE_EQ ((double) entry (intensityKey), 100.0);
    EXPECT_NE (e.phosphorLookAndFeel.findColour (juce::Label::textColourId), textBefore);
    EXPECT_EQ (e.phosphorLookAndFeel.findColour (juce::Label::textColourId), e.theme.colourForLevel (0.7f));

    // Written on every call, also when the intensity did not change.
    setEntry (intensityKey, juce::String ("x"));
    // The slider already stands at 100. If an unchanged value were skipped, the x would stay in
    // the entry.
    e.topStrip.onIntensityChanged (100.0f);
    EXPECT_DOUBLE_EQ ((double) entry (intensityKey), 100.0);
}

TEST_F (PluginEditorTest, AaxFirstOpeningLoadsTheDefaultPreset)
{
    // The lower-case name counts as AAX too. Together with the missing entries it makes the editor
    // load the preset, and drive is moved to 9 so that the load shows as a return to 0.
    processor->wrapperTypeName = "aax";
    dropExtraEntries();
    setParameter (*processor, driveParamId, 9.0f);

    // The Default preset was written by the processor's own load at drive 0.
    auto& e = openEditor();
    EXPECT_TRUE (PluginProcessor::hasExtraEntries (processor->valueTreeState));
    EXPECT_FLOAT_EQ (plainValue (*processor, driveParamId), 0.0f);
    EXPECT_EQ (e.presetManager.getPresetName(), "Default");
}

TEST_F (PluginEditorTest, DefaultPresetIsNotLoadedOutsideAaxOrOnAStateWithEntries)
{
    struct Case
    {
        const char* wrapper;
        bool dropEntries;
    };
    // Each row fails one of the two conditions: the first is AAX but keeps its entries, the others
    // have none but are not AAX. Drive staying at 9 shows that no preset was loaded.
    for (const auto& c : { Case { "AAX", false }, Case { "VST3", true }, Case { "Standalone", true } })
    {
        processor->wrapperTypeName = c.wrapper;
        if (c.dropEntries)
            dropExtraEntries();
        setParameter (*processor, driveParamId, 9.0f);

        openEditor();
        EXPECT_FLOAT_EQ (plainValue (*processor, driveParamId), 9.0f) << c.wrapper;
        closeEditor();
    }
}

TEST_F (PluginEditorTest, PaintsTheDashedRuleAndTheVeilBehindAnOpenOverlay)
{
    auto& e = openEditor();
    e.setSize (1400, 1036);

    juce::Image plain (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
    {
        juce::Graphics g (plain);
        // paint draws the editor without its children, so no strip can cover the rule.
        e.paint (g);
    }
    const auto background = e.theme.getBackgroundColour();
    EXPECT_EQ (plain.getPixelAt (5, 5), background);
    // The rule lies at design y 80 (window y 160 at scale 2), dashed.
    int ruleInk = 0;
    for (int x = 32; x < 1368; ++x)
        if (! ThemeTestSupport::near (plain.getPixelAt (x, 160), background, 2))
            ++ruleInk;
    // Of the 1336 pixels in the row, more than 200 must be inked and more than 200 bare, which
    // neither an empty row nor a solid line passes.
    EXPECT_GT (ruleInk, 200);
    EXPECT_LT (ruleInk, 1336 - 200);

    // An open overlay without a snapshot: the background only.
    e.aboutOverlay.showing = 1;
    juce::Image empty (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
    {
        juce::Graphics g (empty);
        e.paint (g);
    }
    // With tolerance 0 over the whole window, the dashed rule has to be gone as well.
    EXPECT_EQ (ThemeTestSupport::countDifferent (empty, empty.getBounds(), background, 0), 0);

    // With a snapshot: the picture under a dark veil.
    e.blurredSnapshot = juce::Image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
    e.blurredSnapshot.clear (e.blurredSnapshot.getBounds(), juce::Colours::white);
    juce::Image veiled (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
    {
        juce::Graphics g (veiled);
        e.paint (g);
    }
    // Each channel goes a fifth of the way from 255 to 35 (0x23): 255 - 44 = 211.
    const auto veil = juce::Colours::white.interpolatedWith (juce::Colour (0xff232323), 0.2f);
    EXPECT_TRUE (ThemeTestSupport::near (veiled.getPixelAt (700, 500), veil, 2))
        << veiled.getPixelAt (700, 500).toDisplayString (true);
    e.aboutOverlay.showing = 0;
}

TEST_F (PluginEditorTest, MainStripsAndThePresetPanelHideAndShowTogether)
{
    auto& e = openEditor();
    juce::Component* strips[] = { &e.topStrip, &e.driveDial, &e.flavorSelector, &e.readoutPanel,
                                  &e.utilityRow, &e.tooltipStrip, &e.presetManager };

    e.setMainStripsVisible (false);
    for (auto* strip : strips)
        EXPECT_FALSE (strip->isVisible());
    // Hiding the strips does not bring up the overlay by itself.
    EXPECT_FALSE (e.aboutOverlay.isVisible());

    e.setMainStripsVisible (true);
    for (auto* strip : strips)
        EXPECT_TRUE (strip->isVisible());
}

TEST_F (PluginEditorTest, FirstPaintAfterAPresetLoadStoresTheOpenWindowsSize)
{
    auto& e = openEditor();
    // 900 differs from the default 780 and from the preset's 1200, so the entry shows which size
    // was stored.
    e.setSize (900, EditorSizing::heightForWidth (900));

    // The preset brought its own size along.
    setEntry (windowWidthKey, 1200);
    setEntry (windowHeightKey, 888);
    processor->redDotPending = 1;
    e.presetManager.sizeSaveRequested = true;

    juce::Image image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
    {
        juce::Graphics g (image);
        e.paint (g);
    }
    // One paint uses up the request: the flag falls, the window's 900 x 666 replaces the preset's
    // 1200 x 888, and the pending red dot is cleared in the processor and in the state.
    EXPECT_FALSE (e.presetManager.sizeSaveRequested);
    EXPECT_EQ ((int) entry (windowWidthKey), 900);
    EXPECT_EQ ((int) entry (windowHeightKey), EditorSizing::heightForWidth (900));
    EXPECT_EQ (processor->redDotPending, 0);
    EXPECT_EQ ((int) entry (redDotStateKey), 0);

    // Without a request, paint leaves the entries alone.
    setEntry (windowWidthKey, 1200);
    {
        juce::Graphics g (image);
        e.paint (g);
    }
    EXPECT_EQ ((int) entry (windowWidthKey), 1200);
}

TEST_F (PluginEditorTest, ResetPillRaisesTheMeterResetRequest)
{
    auto& e = openEditor();
    // Cleared first so that a true can come from the click; no audio block runs in this test that
    // could use up the request.
    processor->meterResetRequested = false;
    ASSERT_TRUE (e.readoutPanel.onResetRequested);
    e.readoutPanel.getResetButton().triggerClick();
    // triggerClick posts a message instead of clicking at once, so the queue has to run before the
    // flag is checked.
    pumpMessages (50);
    EXPECT_TRUE (processor->meterResetRequested.load());
}

TEST_F (PluginEditorTest, ShiftDragOnDriveMovesTrimByTheSameAmountInOneGesture)
{
    auto& e = openEditor();
    setParameter (*processor, trimParamId, 4.0f);
    // Drops whatever the setup recorded, so that the final comparison sees the drag alone.
    host.events.clear();

    e.driveDial.onShiftDragStart();
    // Deltas count from the value at the start of the drag, not from the last step: 4 + 2.5 = 6.5,
    // then 4 + 40 = 44 is held at 30, and 4 - 10 = -6 at 0. Counted from the last step, the third
    // call would end at 20.
    e.driveDial.onShiftDragDelta (2.5f);
    EXPECT_FLOAT_EQ (plainValue (*processor, trimParamId), 6.5f);
    e.driveDial.onShiftDragDelta (40.0f);
    EXPECT_FLOAT_EQ (plainValue (*processor, trimParamId), 30.0f);
    e.driveDial.onShiftDragDelta (-10.0f);
    EXPECT_FLOAT_EQ (plainValue (*processor, trimParamId), 0.0f);
    e.driveDial.onShiftDragEnd();

    const auto trimIndex = parameterOf (*processor, trimParamId).getParameterIndex();
    // Three moves share one begin and one end. Comparing the whole list also rules out a gesture
    // on another parameter.
    EXPECT_EQ (host.events, (std::vector<juce::String> { "begin " + juce::String (trimIndex), "end " + juce::String (trimIndex) }));
}
