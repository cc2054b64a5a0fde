/*
 * Pins down how the editor window gets its size and how its contents follow, first through the
 * free sizing functions and then through an open editor. A stored width, which may be text or out
 * of range, becomes a size in the ratio 780 to 577, and that size and the resize limits are then
 * cut to the display's work area. The editor tests cover the round trip through the processor's
 * state: opening reads the width entry, closing writes width and height.
 */
#include <gtest/gtest.h>

#include "editor/EditorSizing.h"
#include "editor/PluginEditorTestSupport.h"

using namespace EditorTestSupport;

TEST (EditorSizing, StoredWidthGivesTheOpeningSize)
{
    struct Case
    {
        juce::var stored;
        int width, height;
    };
    // The height is the width times 577 / 780, rounded: 1000 gives 739.74, so 740. Zero, negative
    // and unreadable widths fall back to 780, while a positive one that is too small is raised to
    // the minimum: 500 becomes 624, with height 461.6 rounded to 462.
    const Case cases[] = {
        { juce::String ("-1"), 780, 577 }, // missing entry
        { 0, 780, 577 },
        { -300, 780, 577 },
        { juce::String ("wide"), 780, 577 }, // not a number
        { 1000, 1000, 740 },
        { juce::String ("1000.0"), 1000, 740 }, // after a save and load every value is text
        { 1000.0, 1000, 740 },
        { 500, 624, 462 },
        { 624, 624, 462 },
    };

    for (const auto& c : cases)
    {
        const auto size = EditorSizing::sizeFromStoredWidth (c.stored);
        EXPECT_EQ (size.width, c.width) << c.stored.toString();
        EXPECT_EQ (size.height, c.height) << c.stored.toString();
    }
}

TEST (EditorSizing, FitToTheWorkAreaAndLimits)
{
    using EditorSizing::unlimited;

    struct Case
    {
        const char* name;
        juce::Rectangle<int> workArea;
        EditorSizing::Size stored, fitted;
        EditorSizing::Limits limits;
    };
    // The maximum is 90 percent of the work area: 1920 x 1040 allows 1728 x 936. Where the height
    // decides, the width follows from it: 936 * 780 / 577 = 1265.3 gives 1265. On 600 x 400 the
    // height 360 gives 486.7 and the expected width is 486, so the fraction is dropped, not
    // rounded.
    const Case cases[] = {
        // Width limited first (1728 x 1278), then height limited.
        { "1920 x 1040, too wide", { 0, 40, 1920, 1040 }, { 2000, 1479 }, { 1265, 936 }, { 624, 462, 1728, 936 } },
        { "1920 x 1040, fits", { 0, 40, 1920, 1040 }, { 1000, 740 }, { 1000, 740 }, { 624, 462, 1728, 936 } },
        // A small screen: the minimum never exceeds the maximum.
        { "600 x 400", { 0, 0, 600, 400 }, { 780, 577 }, { 486, 360 }, { 540, 360, 540, 360 } },
        // No display at all (headless host): the stored size stays, no maximum.
        { "no display", {}, { 780, 577 }, { 780, 577 }, { 624, 462, unlimited, unlimited } },
        { "no display, wide", {}, { 2000, 1479 }, { 2000, 1479 }, { 624, 462, unlimited, unlimited } },
    };

    for (const auto& c : cases)
    {
        const auto fitted = EditorSizing::fitToWorkArea (c.stored, c.workArea);
        EXPECT_EQ (fitted.width, c.fitted.width) << c.name;
        EXPECT_EQ (fitted.height, c.fitted.height) << c.name;

        const auto limits = EditorSizing::limitsForWorkArea (c.workArea);
        EXPECT_EQ (limits.minWidth, c.limits.minWidth) << c.name;
        EXPECT_EQ (limits.minHeight, c.limits.minHeight) << c.name;
        EXPECT_EQ (limits.maxWidth, c.limits.maxWidth) << c.name;
        EXPECT_EQ (limits.maxHeight, c.limits.maxHeight) << c.name;
    }
}

TEST (EditorSizing, WorkAreaIsTheUserAreaOfTheWindowsDisplayOrNothing)
{
    // The machine decides which branch below runs, so the test holds with and without a display.
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const juce::Rectangle<int> window (10, 10, 780, 577);
    const auto area = EditorSizing::workAreaFor (displays, window);

    if (displays.displays.isEmpty())
    {
        EXPECT_EQ (EditorSizing::findDisplay (displays, window), nullptr);
        EXPECT_TRUE (area.isEmpty());
    }
    else
    {
        // Ends the test before the next line could dereference a null pointer.
        ASSERT_NE (EditorSizing::findDisplay (displays, window), nullptr);
        EXPECT_EQ (area, EditorSizing::findDisplay (displays, window)->userArea);
    }
}

//==============================================================================
namespace
{
// Adds nothing to EditorFixture; the type gives these tests a suite name of their own.
struct EditorLayoutTest : EditorFixture
{
};
} // namespace

TEST_F (EditorLayoutTest, StripsScaleUniformlyWithTheWindow)
{
    auto& e = openEditor();

    struct Expected
    {
        juce::Component* child;
        juce::Rectangle<int> design;
    };
    const Expected strips[] = {
        { &e.topStrip, { 0, 0, 700, 80 } },
        { &e.driveDial, { 16, 80, 434, 300 } },
        { &e.flavorSelector, { 16, 380, 434, 55 } },
        { &e.readoutPanel, { 450, 80, 234, 370 } },
        { &e.utilityRow, { 16, 452, 668, 24 } },
        { &e.tooltipStrip, { 0, 476, 700, 42 } },
        { &e.aboutOverlay, { 105, 131, 490, 255 } },
    };

    for (const int width : { 700, 1400 })
    {
        e.setSize (width, EditorSizing::heightForWidth (width));
        const float scale = (float) width / 700.0f;

        for (const auto& strip : strips)
        {
            // getBounds leaves out the component's own transform, so it stays at the design
            // rectangle, 700 units wide in all, at both widths. getBoundsInParent includes the
            // transform and gives window pixels.
            EXPECT_EQ (strip.child->getBounds(), strip.design) << strip.child->getName() << " at " << width;
            EXPECT_EQ (strip.child->getBoundsInParent(),
                       strip.design.toFloat().transformedBy (juce::AffineTransform::scale (scale)).toNearestInt())
                << width;
        }

        // The preset browser is laid out in window pixels, without a transform.
        EXPECT_TRUE (e.presetManager.getTransform().isIdentity());
        // With no transform the rectangle itself has to grow: 60 percent of the width and centred,
        // so 420 at x 140 becomes 840 at x 280.
        const auto expected = width == 1400 ? juce::Rectangle<int> (280, 24, 840, 580)
                                            : juce::Rectangle<int> (140, 12, 420, 290);
        EXPECT_EQ (e.presetManager.getBounds(), expected) << width;
    }

    // The loop leaves the window at 1400, scale 2, so the dial's design rectangle is doubled.
    EXPECT_EQ (e.driveDial.getBoundsInParent(), juce::Rectangle<int> (32, 160, 868, 600));
}

TEST_F (EditorLayoutTest, OpeningSizeComesFromTheStoredWidthOnly)
{
    struct Case
    {
        juce::var width;
        juce::var height;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        { 1000, 100, 1000, 740 }, // the stored height is not read
        { 500, 500, 624, 462 },
        { juce::String ("junk"), 900, 780, 577 },
    };

    for (const auto& c : cases)
    {
        // Both entries are set before opening, because the editor takes its size while it is
        // built, and again in every round, because closing overwrites them.
        setEntry (windowWidthKey, c.width);
        setEntry (windowHeightKey, c.height);
        auto& e = openEditor();

        // Under a display the window may have been fitted to it; the screens
        // the tests run on are larger than every case here.
        EXPECT_EQ (e.getWidth(), c.expectedWidth) << c.width.toString();
        EXPECT_EQ (e.getHeight(), c.expectedHeight) << c.width.toString();
        closeEditor();
    }
}

TEST_F (EditorLayoutTest, FreshInstanceOpensAtTheDefaultSizeWithAFixedAspectRatio)
{
    auto& e = openEditor();
    EXPECT_EQ (e.getWidth(), 780);
    EXPECT_EQ (e.getHeight(), 577);
    EXPECT_TRUE (e.isResizable());

    auto* constrainer = e.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 780.0 / 577.0);
    // Loose bounds from here on, as the limits depend on the display: 624 is the usual minimum,
    // but a small screen pulls it down.
    EXPECT_GE (constrainer->getMinimumWidth(), 1);
    EXPECT_LE (constrainer->getMinimumWidth(), 624);
    EXPECT_LE (constrainer->getMinimumWidth(), constrainer->getMaximumWidth());
    EXPECT_LE (constrainer->getMinimumHeight(), constrainer->getMaximumHeight());
    EXPECT_GT (constrainer->getMaximumWidth(), 0);
}

TEST_F (EditorLayoutTest, ClosingStoresTheLastSizeEvenWhenUnchanged)
{
    // Nothing resizes the window between these two calls, yet both entries must be written.
    openEditor();
    closeEditor();
    EXPECT_EQ ((int) entry (windowWidthKey), 780);
    EXPECT_EQ ((int) entry (windowHeightKey), 577);

    // The first editor was destroyed on closing, so this is a new one; its reference dies in turn
    // with the next closeEditor.
    auto& e = openEditor();
    e.setSize (1000, 740);
    closeEditor();
    EXPECT_EQ ((int) entry (windowWidthKey), 1000);
    EXPECT_EQ ((int) entry (windowHeightKey), 740);

    // The next opening follows.
    auto& reopened = openEditor();
    EXPECT_EQ (reopened.getWidth(), 1000);
}
