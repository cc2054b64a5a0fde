/*
 * Checks three kinds of JUCE button that draw in the brightness levels of a theme. The hover tests
 * call mouseEnter and mouseExit directly and look at the state and the texts sent. The drawing
 * tests force a state through the fixture's paintInState and compare single pixels or pixel counts
 * with the expected colours. The sample points fit the exact sizes set in each test, so a changed
 * size needs new coordinates.
 */
#include <gtest/gtest.h>

#include "editor/PhosphorButtons.h"
#include "theme/ThemeTestSupport.h"

using namespace ThemeTestSupport;

namespace
{
// The component is both receiver and originator, and position, modifiers and pressure stay zero:
// for enter and exit the arrival matters, not the spot.
juce::MouseEvent mouseEventFor (juce::Component& component)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, {}, now, 1, false };
}

struct PhosphorButtonsTest : ::testing::Test
{
    // A fixture member, so it outlives the buttons, which are locals of the tests and are given
    // its address.
    PhosphorTheme theme;

    juce::Colour level (float l) const { return theme.colourForLevel (l); }

    // The button drawn in one state, also kept as a PNG.
    juce::Image paintInState (juce::Button& button, juce::Button::ButtonState state, const juce::String& name)
    {
        // Forcing the state also reaches combinations a pointer cannot produce, such as hover on a
        // disabled button. Enable the button before this call, since a change of enablement makes
        // JUCE work the state out again.
        button.setState (state);
        const auto image = paintComponent (button, theme.getBackgroundColour());
        writeArtifact (image, "buttons/" + name + ".png");
        return image;
    }
};
} // namespace

TEST_F (PhosphorButtonsTest, HoverSendsTheTextAndLeavingSendsAnEmptyOne)
{
    PhosphorTextButton text (&theme, "MATCH");
    PhosphorMenuButton menu (&theme, "Menu");
    PhosphorPillButton pill (&theme, "reset");

    std::vector<juce::String> received;
    // The auto parameter lets one body serve all three types. A failed ASSERT returns from this
    // lambda alone, so the remaining buttons are still tried.
    const auto run = [&received] (auto& button, const juce::String& hover) {
        received.clear();
        // A component starts out invisible, and JUCE moves a button to buttonOver just while it is
        // visible and enabled.
        button.setVisible (true);
        button.setSize (60, 20);
        button.hoverText = hover;
        button.onHoverText = [&received] (const juce::String& s) { received.push_back (s); };
        button.mouseEnter (mouseEventFor (button));
        EXPECT_EQ (button.getState(), juce::Button::buttonOver);
        button.mouseExit (mouseEventFor (button));
        EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
        // Guards the indexing below, and an exact count of two also rules out a text sent twice.
        ASSERT_EQ (received.size(), 2u);
        EXPECT_EQ (received[0], hover);
        EXPECT_EQ (received[1], juce::String());
    };
    run (text, "MATCH -- compare at equal loudness");
    run (menu, "Menu -- about, guides, presets");
    run (pill, "reset -- clear held values");
}

TEST_F (PhosphorButtonsTest, WithoutACallbackHoverOnlyChangesTheState)
{
    PhosphorTextButton button (&theme, "Copy");
    button.setVisible (true);
    button.hoverText = "Copy";
    EXPECT_FALSE (button.onHoverText);
    button.mouseEnter (mouseEventFor (button));
    EXPECT_EQ (button.getState(), juce::Button::buttonOver);
    button.mouseExit (mouseEventFor (button));
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
}

TEST_F (PhosphorButtonsTest, ConstructionNamesTheButtons)
{
    PhosphorTextButton text (&theme, "BYPASS");
    EXPECT_EQ (text.getName(), "BYPASS");
    EXPECT_EQ (text.getButtonText(), "BYPASS");
    EXPECT_EQ (text.theme, &theme);
    EXPECT_TRUE (text.hoverText.isEmpty());

    PhosphorMenuButton menu (&theme, "Menu");
    EXPECT_EQ (menu.getName(), "Menu");
    PhosphorPillButton pill (&theme, "reset");
    EXPECT_EQ (pill.getName(), "reset");
}

// The result is the exclusive or of the two flags: pressing a button shows the look of the
// opposite toggle state until it is released.
TEST_F (PhosphorButtonsTest, TextButtonIsLitWhenToggleAndDownDiffer)
{
    EXPECT_FALSE (PhosphorTextButton::isLit (false, false));
    EXPECT_TRUE (PhosphorTextButton::isLit (false, true));
    EXPECT_TRUE (PhosphorTextButton::isLit (true, false));
    EXPECT_FALSE (PhosphorTextButton::isLit (true, true));
}

TEST_F (PhosphorButtonsTest, TextButtonStatesAreDrawnInTheirLevels)
{
    PhosphorTextButton button (&theme, "BYPASS");
    button.setSize (90, 26);
    button.setVisible (true);
    const juce::Rectangle<int> textArea (10, 4, 70, 18);
    const auto background = theme.getBackgroundColour();

    struct Case
    {
        const char* name;
        bool toggled;
        bool enabled;
        juce::Button::ButtonState state;
        bool lit;
        float outline;
        float text;
    };
    // Example: text-on-down is toggled and pressed, so it is not lit and expects no fill, with
    // outline and text at 0.7. In the lit rows the text level 0 is unused, as the text is then
    // looked for in the background colour. Disabling dims the text to 0.18, while the outline
    // still follows the hover.
    const Case cases[] = {
        { "text-off", false, true, juce::Button::buttonNormal, false, 0.18f, 0.3f },
        { "text-off-hover", false, true, juce::Button::buttonOver, false, 0.7f, 0.7f },
        { "text-off-down", false, true, juce::Button::buttonDown, true, 0.85f, 0.0f },
        { "text-on", true, true, juce::Button::buttonNormal, true, 0.85f, 0.0f },
        { "text-on-hover", true, true, juce::Button::buttonOver, true, 0.85f, 0.0f },
        { "text-on-down", true, true, juce::Button::buttonDown, false, 0.7f, 0.7f },
        { "text-disabled", false, false, juce::Button::buttonNormal, false, 0.18f, 0.18f },
        { "text-disabled-hover", false, false, juce::Button::buttonOver, false, 0.7f, 0.18f },
    };

    for (const auto& c : cases)
    {
        // One button serves all rows, so both flags are set every time or the previous row's would
        // carry over.
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        const auto image = paintInState (button, c.state, c.name);

        EXPECT_TRUE (near (image.getPixelAt (1, 13), level (c.outline), 6)) << c.name; // left edge
        EXPECT_TRUE (near (image.getPixelAt (45, 1), level (c.outline), 6)) << c.name; // top edge
        EXPECT_TRUE (near (image.getPixelAt (0, 13), background, 0)) << c.name; // outside the rectangle

        if (c.lit)
        {
            EXPECT_TRUE (near (image.getPixelAt (4, 4), level (0.85f), 6)) << c.name;
            EXPECT_GT (countNear (image, textArea, background, 8), 8) << c.name; // the text in background
        }
        else
        {
            EXPECT_TRUE (near (image.getPixelAt (4, 4), background, 0)) << c.name;
            EXPECT_GT (countNear (image, textArea, level (c.text), 8), 8) << c.name;
        }
    }
}

TEST_F (PhosphorButtonsTest, MenuButtonDrawsFrameAndThreeLines)
{
    PhosphorMenuButton button (&theme, "Menu");
    button.setSize (32, 24);
    button.setVisible (true);

    const auto normal = paintInState (button, juce::Button::buttonNormal, "menu-normal");
    const auto over = paintInState (button, juce::Button::buttonOver, "menu-hover");
    const auto down = paintInState (button, juce::Button::buttonDown, "menu-down");

    // Lines 1.5 thick at y = 12 - 4.32, 12 and 12 + 4.32, from x 8 to 24: the
    // outer two fill the pixel rows 7 and 16, the middle one rows 11 and 12.
    for (const int y : { 7, 16 })
    {
        EXPECT_GE (countNear (normal, { 9, y, 14, 1 }, level (0.3f), 6), 14) << y;
        EXPECT_GE (countNear (over, { 9, y, 14, 1 }, level (0.7f), 6), 14) << y;
        EXPECT_GE (countNear (down, { 9, y, 14, 1 }, level (0.7f), 6), 14) << y;
    }
    // The middle line runs from y 11.25 to 12.75 and covers three quarters of each row, so its
    // pixels are blends and not the pure level. All 14 x 2 = 28 of them must differ from the
    // background instead.
    EXPECT_GE (countDifferent (normal, { 9, 11, 14, 2 }, theme.getBackgroundColour(), 20), 28);
    // Row 9 lies in the gap: the upper line ends at 8.43 and the middle one begins at 11.25.
    EXPECT_TRUE (near (normal.getPixelAt (16, 9), theme.getBackgroundColour(), 0));
    EXPECT_TRUE (near (normal.getPixelAt (0, 12), level (0.18f), 6));
    EXPECT_TRUE (near (over.getPixelAt (0, 12), level (0.7f), 6));
    EXPECT_TRUE (near (normal.getPixelAt (4, 12), theme.getBackgroundColour(), 0));
}

TEST_F (PhosphorButtonsTest, PillButtonDrawsItsNameInItsLevel)
{
    PhosphorPillButton button (&theme, "reset");
    button.setSize (56, 18);
    button.setVisible (true);

    struct Case
    {
        const char* name;
        juce::Button::ButtonState state;
        float level;
    };
    for (const auto& c : { Case { "pill-normal", juce::Button::buttonNormal, 0.4f },
                           Case { "pill-hover", juce::Button::buttonOver, 0.7f },
                           Case { "pill-down", juce::Button::buttonDown, 0.85f } })
    {
        const auto image = paintInState (button, c.state, c.name);
        EXPECT_GT (countNear (image, { 12, 3, 32, 12 }, level (c.level), 8), 15) << c.name; // the name
        // The box holds 16 x 2 = 32 pixels, so all of them must carry ink, in whatever blend.
        EXPECT_GE (countDifferent (image, { 20, 0, 16, 2 }, theme.getBackgroundColour(), 20), 32) << c.name; // top edge
        // Just inside the edge the pill stays bare in all three states: unlike the text button, it
        // is not filled when pressed.
        EXPECT_TRUE (near (image.getPixelAt (28, 3), theme.getBackgroundColour(), 0)) << c.name;
        EXPECT_TRUE (near (image.getPixelAt (1, 1), theme.getBackgroundColour(), 4)) << c.name; // rounded corner
    }
}
