/*
 * Paints a 700 by 42 TooltipStrip into an image and probes its pixels for the two rules and the
 * hover text; other tests cover its listener registration and its click handling. The fixture
 * builds a fresh theme and strip for each test, and the strip registers with that theme. Reference
 * colours come from the same theme object, so a change to its palette moves the image and the
 * expectation together.
 */
#include <gtest/gtest.h>

#include "editor/TooltipStrip.h"
#include "theme/ThemeTestSupport.h"

using namespace ThemeTestSupport;

namespace
{
struct TooltipStripTest : ::testing::Test
{
    PhosphorTheme theme;
    // Declared after the theme, so it is destroyed first and deregisters from a theme that still
    // exists.
    TooltipStrip strip { &theme };

    TooltipStripTest() { strip.setBounds (0, 0, 700, 42); }
};
} // namespace

TEST_F (TooltipStripTest, RegistersWithTheThemeForItsLifetime)
{
    EXPECT_EQ (theme.listeners.size(), 1);
    {
        TooltipStrip second (&theme);
        EXPECT_EQ (theme.listeners.size(), 2);
    }
    EXPECT_EQ (theme.listeners.size(), 1);
    theme.setIntensity (0.1f); // notifies the remaining strip only
    EXPECT_TRUE (strip.hoverText.isEmpty());
}

TEST_F (TooltipStripTest, ClicksPassThroughToTheEditor)
{
    bool self = true, children = true;
    strip.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    juce::Component editor;
    editor.setBounds (0, 0, 700, 518);
    editor.setVisible (true);
    // 476 + 42 = 518 puts the strip on the editor's bottom edge, so y 500 falls on it and y 400
    // above it.
    strip.setTopLeftPosition (0, 476);
    editor.addAndMakeVisible (strip);
    EXPECT_EQ (editor.getComponentAt (100, 500), &editor);
    EXPECT_EQ (editor.getComponentAt (100, 400), &editor);
    editor.removeChildComponent (&strip);
}

TEST_F (TooltipStripTest, EmptyTextDrawsOnlyTheRules)
{
    const auto background = theme.getBackgroundColour();
    const auto image = paintComponent (strip, background);
    writeArtifact (image, "tooltip-strip-empty.png");

    EXPECT_EQ (countDifferent (image, { 0, 12, 700, 30 }, background, 0), 0);
    EXPECT_EQ (countDifferent (image, { 0, 0, 15, 42 }, background, 0), 0);
    EXPECT_EQ (countDifferent (image, { 685, 0, 15, 42 }, background, 0), 0);

    // The solid rule lights its whole length, the dashed one a third of it.
    const int solid = countDifferent (image, { 16, 7, 668, 2 }, background, 0);
    const int dashed = countDifferent (image, { 16, 3, 668, 2 }, background, 0);
    // The band holds 2 x 668 = 1336 pixels. One full row is 668 of them, and 668 / 3 is 222 in
    // integers.
    EXPECT_GE (solid, 668);
    EXPECT_GT (dashed, 668 / 3);
    EXPECT_LT (dashed, 668);
    EXPECT_FALSE (near (image.getPixelAt (17, 4), background, 0)); // first dash at x 16..18
    EXPECT_TRUE (near (image.getPixelAt (20, 4), background, 0)); // then a gap
}

TEST_F (TooltipStripTest, HoverTextIsDrawnTrackedInLevel03)
{
    strip.hoverText = "DRIVE -- push the peaks into the clipper";
    const auto background = theme.getBackgroundColour();
    const auto image = paintComponent (strip, background);
    writeArtifact (image, "tooltip-strip-text.png");

    const auto text = theme.colourForLevel (0.3f);
    EXPECT_GT (countNear (image, { 40, 14, 300, 24 }, text, 8), 100);
    EXPECT_EQ (countDifferent (image, { 0, 12, 39, 30 }, background, 0), 0); // starts at x 40
    EXPECT_EQ (countDifferent (image, { 0, 37, 700, 5 }, background, 0), 0); // nothing far below the baseline 32

    // Nothing is drawn in any brighter level.
    EXPECT_EQ (countNear (image, image.getBounds(), theme.colourForLevel (0.7f), 20), 0);
}
