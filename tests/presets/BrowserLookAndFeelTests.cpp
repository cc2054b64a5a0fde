// The browser's three look-and-feels: the button box, its looks and its
// click flash; the tree's chevrons; the name editors' background.

#include <gtest/gtest.h>

#include "presets/ButtonLAF.h"
#include "presets/LookAndFeel_MTree.h"
#include "presets/TreeEditorLAF.h"
#include "theme/PhosphorTheme.h"
#include "theme/ThemeTestSupport.h"

using namespace ThemeTestSupport;

namespace
{
// A toggle button as the browser makes it: clicking toggles its state.
struct ButtonUnderTest
{
    explicit ButtonUnderTest (int style, const juce::String& text = "Save") : laf (style)
    {
        button.setButtonText (text);
        button.setClickingTogglesState (true);
        button.setLookAndFeel (&laf);
        button.setSize (70, 22);
        laf.setGeometry (70.0f, 22.0f, 70.0f, 22.0f, 35.0f, 11.0f);
    }
    ~ButtonUnderTest() { button.setLookAndFeel (nullptr); }

    juce::Image paint() { return paintComponent (button, juce::Colours::black); }

    LAFs::ButtonLAF laf;
    juce::ToggleButton button;
};
} // namespace

TEST (ButtonLookAndFeel, GeometryGivesCornerAndTextHeights)
{
    LAFs::ButtonLAF laf (LAFs::ButtonLAF::textStyle);
    // Before the first layout the reference is 90 high.
    EXPECT_FLOAT_EQ (laf.getCornerSize(), 10.8f);
    EXPECT_FLOAT_EQ (laf.getTextHeight(), 49.5f);

    struct Case
    {
        float height, corner, text;
    };
    for (const auto c : { Case { 24.0f, 2.88f, 13.2f }, Case { 10.0f, 1.2f, 10.0f }, Case { 4.0f, 0.48f, 10.0f } })
    {
        laf.setGeometry (70.0f, c.height);
        EXPECT_NEAR (laf.getCornerSize(), c.corner, 1.0e-5f) << c.height;
        EXPECT_NEAR (laf.getTextHeight(), c.text, 1.0e-5f) << c.height;
    }

    // Box and centre default to the reference size and its middle.
    laf.setGeometry (40.0f, 20.0f);
    EXPECT_FLOAT_EQ (laf.boxWidth, 40.0f);
    EXPECT_FLOAT_EQ (laf.boxHeight, 20.0f);
    EXPECT_FLOAT_EQ (laf.centreX, 20.0f);
    EXPECT_FLOAT_EQ (laf.centreY, 10.0f);
}

TEST (ButtonLookAndFeel, AClickFlashesForOneShotAndOnlyAfterTheFirstPaint)
{
    ButtonUnderTest b (LAFs::ButtonLAF::textStyle);

    // Not yet painted: not linked, so a click starts no flash.
    b.button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (b.laf.isTimerRunning (LAFs::ButtonLAF::flashTimerId));
    b.button.setToggleState (false, juce::dontSendNotification);

    b.paint();
    EXPECT_EQ (b.laf.button, &b.button);

    // A click that turns the state on starts the 100 ms one-shot.
    b.button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (b.laf.isTimerRunning (LAFs::ButtonLAF::flashTimerId));
    EXPECT_EQ (b.laf.getTimerInterval (LAFs::ButtonLAF::flashTimerId), 100);

    // Lit meanwhile: the active look fills the box.
    const auto lit = b.paint();
    EXPECT_GT (countDifferent (lit, { 4, 4, 62, 14 }, juce::Colours::black, 30), 500);

    b.laf.timerCallback (LAFs::ButtonLAF::flashTimerId);
    EXPECT_FALSE (b.button.getToggleState());
    EXPECT_FALSE (b.laf.isTimerRunning (LAFs::ButtonLAF::flashTimerId));
    const auto idle = b.paint();
    EXPECT_LT (countDifferent (idle, { 4, 4, 62, 14 }, juce::Colours::black, 30), 200);

    // A click that turns the state off starts nothing; other timers do nothing.
    b.laf.buttonClicked (&b.button);
    EXPECT_FALSE (b.laf.isTimerRunning (LAFs::ButtonLAF::flashTimerId));
    b.button.setToggleState (true, juce::dontSendNotification);
    b.laf.timerCallback (0);
    EXPECT_TRUE (b.button.getToggleState());
}

TEST (ButtonLookAndFeel, LooksWithoutThemeAndDisabledAlpha)
{
    ButtonUnderTest b (LAFs::ButtonLAF::textStyle, "");
    b.paint();

    // The 1-pixel outline straddles the pixel rows 0 and 1: their sum is the
    // line's colour.
    const auto outlineRed = [] (const juce::Image& image) {
        return (int) image.getPixelAt (35, 0).getRed() + (int) image.getPixelAt (35, 1).getRed();
    };

    // Idle without a theme: a white outline, nothing inside.
    auto idle = b.paint();
    EXPECT_NEAR (outlineRed (idle), 255, 4);
    EXPECT_TRUE (near (idle.getPixelAt (35, 11), juce::Colours::black, 8));

    // Active without a theme: white fill at alpha 0.85.
    b.button.setToggleState (true, juce::dontSendNotification);
    auto active = b.paint();
    EXPECT_TRUE (near (active.getPixelAt (35, 11), juce::Colour::greyLevel (0.85f), 3));

    // Disabled: outline at alpha 0.4.
    b.button.setToggleState (false, juce::dontSendNotification);
    b.button.setEnabled (false);
    auto disabled = b.paint();
    EXPECT_NEAR (outlineRed (disabled), 102, 4);
}

TEST (ButtonLookAndFeel, ArrowsPointTheirWayAndLightOnlyWhilePressed)
{
    PhosphorTheme theme;
    for (const int style : { LAFs::ButtonLAF::previousArrowStyle, LAFs::ButtonLAF::nextArrowStyle })
    {
        ButtonUnderTest b (style, "");
        b.laf.theme = &theme;
        b.laf.highlightWhilePressed = true;
        b.button.setSize (40, 40);
        b.laf.setGeometry (40.0f, 40.0f);

        // The toggle state is ignored: still the idle look.
        b.button.setToggleState (true, juce::dontSendNotification);
        const auto image = b.paint();
        EXPECT_TRUE (near (image.getPixelAt (5, 20), juce::Colours::black, 10));

        // The chevron's tip lies on the side it points to.
        int leftInk = 0, rightInk = 0;
        for (int y = 8; y < 32; ++y)
            for (int x = 8; x < 32; ++x)
                if (brightness (image.getPixelAt (x, y)) > 150)
                    (x < 20 ? leftInk : rightInk) += 1;
        if (style == LAFs::ButtonLAF::previousArrowStyle)
            EXPECT_GT (rightInk, leftInk);
        else
            EXPECT_GT (leftInk, rightInk);
        writeArtifact (image, "browser_arrow_" + juce::String (style) + ".png");
    }
}

TEST (TreeLookAndFeel, ChevronsPointDownWhenOpenAndBrightenUnderTheMouse)
{
    LookAndFeel_MTree laf;
    const auto draw = [&laf] (bool open, bool over) {
        auto image = blankImage (20, 20, juce::Colours::black);
        juce::Graphics g (image);
        laf.drawTreeviewPlusMinusBox (g, { 0.0f, 0.0f, 20.0f, 20.0f }, juce::Colours::red, open, over);
        return image;
    };

    // Without a theme the chevron is white: at 230 alpha, 255 under the mouse.
    const auto closed = draw (false, false), closedOver = draw (false, true);
    int brightest = 0, brightestOver = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
        {
            brightest = juce::jmax (brightest, (int) closed.getPixelAt (x, y).getRed());
            brightestOver = juce::jmax (brightestOver, (int) closedOver.getPixelAt (x, y).getRed());
        }
    EXPECT_NEAR (brightest, 230, 2);
    EXPECT_EQ (brightestOver, 255);

    // Open: ink below the middle row; closed: ink right of the middle column.
    const auto open = draw (true, false);
    EXPECT_GT (brightness (open.getPixelAt (10, 12)), 300);
    EXPECT_GT (brightness (closed.getPixelAt (12, 10)), 300);
    EXPECT_LT (brightness (open.getPixelAt (10, 4)), 50);
    // The background argument plays no part.
    EXPECT_EQ (countNear (closed, closed.getBounds(), juce::Colours::red, 30), 0);

    juce::TreeView tree;
    EXPECT_FALSE (laf.areLinesDrawnForTreeView (tree));
    EXPECT_EQ (laf.getTreeViewIndentSize (tree), 18);
}

TEST (TreeEditorLookAndFeel, FillsTheEditorBlackAtThirtyPercent)
{
    TreeEditorLAF laf;
    juce::TextEditor editor;
    auto image = blankImage (10, 10, juce::Colours::white);
    juce::Graphics g (image);
    laf.fillTextEditorBackground (g, 10, 10, editor);
    EXPECT_TRUE (near (image.getPixelAt (5, 5), juce::Colour::greyLevel (0.7f), 2));
}

TEST (ButtonLookAndFeel, CheckMarkAndCrossDrawWithTheThemesTypefaceToo)
{
    // The editor makes the theme's typeface everyone's default, and that
    // typeface has no check mark or cross.
    PhosphorTheme theme;
    auto& defaults = juce::LookAndFeel::getDefaultLookAndFeel();
    defaults.setDefaultSansSerifTypeface (theme.getTypeface());

    for (const auto* symbol : { "\xe2\x9c\x94", "\xe2\x9c\x98" })
    {
        ButtonUnderTest b (LAFs::ButtonLAF::textStyle, juce::String (juce::CharPointer_UTF8 (symbol)));
        b.laf.theme = &theme;
        b.laf.setDefaultSansSerifTypeface (theme.getTypeface());
        b.button.setSize (67, 29);
        b.laf.setGeometry (67.0f, 29.0f, 67.0f, 29.0f, 33.5f, 14.5f);
        const auto image = b.paint();
        writeArtifact (image, "browser_symbol_button_" + juce::String (symbol[2] == '\x94' ? "check" : "cross") + ".png");

        // Ink in the middle of the button, none near its ends.
        EXPECT_GT (countDifferent (image, { 24, 6, 19, 17 }, juce::Colours::black, 60), 15);
        EXPECT_EQ (countDifferent (image, { 4, 6, 12, 17 }, juce::Colours::black, 60), 0);
    }
}
