/*
 * Draws with PhosphorLookAndFeel into small images and checks pixels, column counts or whole
 * images. The fixture gives every test a new theme, look-and-feel and slider, and its helpers call
 * the drawing method directly, without a window. Expected colours are asked of the theme by level
 * at the moment of checking, so they follow its current intensity. Slider styles other than the
 * horizontal one are compared with what juce::LookAndFeel_V4 draws from the same arguments.
 */
#include <gtest/gtest.h>

#include "theme/JuceCompat.h"
#include "theme/PhosphorLookAndFeel.h"
#include "theme/ThemeTestSupport.h"

using namespace ThemeTestSupport;

namespace
{
// The order of the members matters: laf is given the address of theme, so theme must be built
// before it and destroyed after it.
struct PhosphorLookAndFeelTest : ::testing::Test
{
    PhosphorTheme theme;
    PhosphorLookAndFeel laf { &theme };
    juce::Slider slider;

    PhosphorLookAndFeelTest() { slider.setLookAndFeel (&laf); }
    // The destructor body runs before any member is destroyed, so the slider lets go of laf while
    // both still exist.
    ~PhosphorLookAndFeelTest() override { slider.setLookAndFeel (nullptr); }

    // The position is the thumb's place in pixels, not a slider value; the limits passed with it
    // are 0 and the width.
    juce::Image linearSlider (int width, int height, float position,
                              juce::Slider::SliderStyle style = juce::Slider::LinearHorizontal)
    {
        auto image = blankImage (width, height, theme.getBackgroundColour());
        juce::Graphics g (image);
        laf.drawLinearSlider (g, 0, 0, width, height, position, 0.0f, (float) width, style, slider);
        return image;
    }

    // The area is one pixel wide and as tall as the image, so the count is the height in pixels of
    // what is drawn at that level in column x.
    int columnCount (const juce::Image& image, int x, float level)
    {
        return countNear (image, { x, 0, 1, image.getHeight() }, theme.colourForLevel (level), 8);
    }
};
} // namespace

TEST_F (PhosphorLookAndFeelTest, ColourTableComesFromTheThemesLevels)
{
    // Reads the theme afresh on each call, so the same table serves before and after the intensity
    // changes.
    const auto check = [this] {
        const auto bg = theme.getBackgroundColour();
        const std::pair<int, juce::Colour> expected[] = {
            { juce::ResizableWindow::backgroundColourId, bg },
            { juce::DocumentWindow::textColourId, theme.colourForLevel (0.7f) },
            { juce::Label::textColourId, theme.colourForLevel (0.7f) },
            { juce::Label::backgroundColourId, juce::Colour (0x00000000) },
            { juce::TextButton::buttonColourId, bg },
            { juce::TextButton::textColourOffId, theme.colourForLevel (0.7f) },
            { juce::TextButton::textColourOnId, theme.colourForLevel (0.85f) },
            { juce::Slider::textBoxTextColourId, theme.colourForLevel (0.7f) },
            { juce::Slider::textBoxBackgroundColourId, bg },
            { juce::Slider::textBoxOutlineColourId, theme.colourForLevel (0.3f) },
        };
        for (const auto& [id, colour] : expected)
            EXPECT_EQ (laf.findColour (id).getARGB(), colour.getARGB()) << std::hex << id;
    };

    check();
    const auto before = laf.findColour (juce::Label::textColourId);
    // Level 0.7 becomes 0.9475 with this intensity and moves from ffffe14d to ffffe99b, so the
    // label's colour has to change once the table is applied again.
    theme.setIntensity (0.2475f);
    laf.applyThemeColours();
    EXPECT_NE (laf.findColour (juce::Label::textColourId), before);
    check();
}

TEST_F (PhosphorLookAndFeelTest, DefaultSansSerifTypefaceAndButtonFontAreVT323)
{
    const auto sans = laf.getTypefaceForFont (JuceCompat::makeDefaultFont (14.0f));
    EXPECT_EQ (sans.get(), theme.typeface.get());

    juce::TextButton button ("b");
    // The button's height has no influence, even at 0 or 200: the font is the theme's nominal 12,
    // and 12 x 1.15 x 1.18 = 16.284.
    for (const int height : { 0, 10, 24, 200 })
    {
        const auto font = laf.getTextButtonFont (button, height);
        EXPECT_NEAR (font.getHeight(), 16.284f, 0.0005f) << height;
        EXPECT_EQ (font.getTypefaceName(), "VT323");
    }
}

TEST_F (PhosphorLookAndFeelTest, NonHorizontalSlidersAreDrawnByTheFramework)
{
    juce::LookAndFeel_V4 framework;
    for (const auto style : { juce::Slider::LinearVertical, juce::Slider::LinearBar, juce::Slider::Rotary })
    {
        slider.setSliderStyle (style);
        const auto ours = linearSlider (40, 120, 50.0f, style);

        auto theirs = blankImage (40, 120, theme.getBackgroundColour());
        {
            juce::Graphics g (theirs);
            // These arguments must match those linearSlider derives from its size, or the images
            // would differ for reasons unrelated to the style.
            framework.drawLinearSlider (g, 0, 0, 40, 120, 50.0f, 0.0f, 40.0f, style, slider);
        }
        EXPECT_TRUE (samePixels (ours, theirs)) << (int) style;
        // Two blank images would also be equal, so something must have been drawn.
        EXPECT_GT (countDifferent (ours, ours.getBounds(), theme.getBackgroundColour()), 0) << (int) style;
    }
}

TEST_F (PhosphorLookAndFeelTest, HorizontalSliderLightsFromTheCentreToTheThumb)
{
    // Width 201: the track's centre is x 100.5; height 21: cy 10.5.
    const auto offCentre = linearSlider (201, 21, 40.5f);
    const auto centred = linearSlider (201, 21, 100.5f);
    const auto nearlyCentred = linearSlider (201, 21, 100.9f);
    writeArtifact (offCentre, "linear-slider.png");

    // With the thumb at 40.5 the lit stretch runs from there to 100.5: x 70 lies inside it, x 150
    // beyond it on the dim track.
    EXPECT_TRUE (near (offCentre.getPixelAt (70, 10), theme.colourForLevel (0.7f), 8));
    EXPECT_TRUE (near (offCentre.getPixelAt (150, 10), theme.colourForLevel (0.3f), 8));
    EXPECT_TRUE (near (centred.getPixelAt (70, 10), theme.colourForLevel (0.3f), 8));
    EXPECT_TRUE (near (nearlyCentred.getPixelAt (70, 10), theme.colourForLevel (0.3f), 8));
    EXPECT_TRUE (near (centred.getPixelAt (100, 8), theme.colourForLevel (0.85f), 8)); // thumb over the mark
    EXPECT_TRUE (near (offCentre.getPixelAt (100, 8), theme.colourForLevel (0.4f), 8)); // centre mark
}

TEST_F (PhosphorLookAndFeelTest, ThumbHeightsFollowTheSliderHeight)
{
    struct Case
    {
        int height;
        int line;
        int block;
    };
    // The thumb is a thin line two pixels shorter than the slider, with a wider block of at most 8
    // pixels: height 20 gives 18 and 8, height 6 gives 4 and 4.
    for (const auto& c : { Case { 6, 4, 4 }, Case { 20, 18, 8 }, Case { 40, 38, 8 } })
    {
        const auto image = linearSlider (200, c.height, 40.5f);
        EXPECT_EQ (columnCount (image, 40, 0.85f), c.line) << c.height;
        // Column 42 is beside the line but still in the block; column 44 is past both.
        EXPECT_EQ (columnCount (image, 42, 0.85f), c.block) << c.height;
        EXPECT_EQ (columnCount (image, 44, 0.85f), 0) << c.height;
    }
}

TEST_F (PhosphorLookAndFeelTest, RotarySliderDrawsRingArcsPointerAndDot)
{
    auto image = blankImage (80, 80, theme.getBackgroundColour());
    {
        juce::Graphics g (image);
        const float pi = juce::MathConstants<float>::pi;
        // Angles run clockwise from the top, so the range is -135 to 135 degrees and the
        // proportion 0.5 falls on 0.
        laf.drawRotarySlider (g, 0, 0, 80, 80, 0.5f, -0.75f * pi, 0.75f * pi, slider);
    }
    writeArtifact (image, "rotary-slider.png");

    // Half way round: the pointer points straight up from the centre dot.
    EXPECT_TRUE (near (image.getPixelAt (40, 40), theme.colourForLevel (0.85f), 8));
    EXPECT_TRUE (near (image.getPixelAt (40, 15), theme.colourForLevel (0.85f), 30));
    // The value arc is lit left of the top, the track right of it.
    const float r = 36.0f;
    // Turns clockwise degrees from the top into the pixel holding that point of the ring: -90
    // gives column 4 and 90 gives column 76, both in row 40.
    const auto at = [&] (float degrees) {
        const float a = juce::degreesToRadians (degrees);
        return image.getPixelAt ((int) std::floor (40.0f + r * std::sin (a)), (int) std::floor (40.0f - r * std::cos (a)));
    };
    EXPECT_GT (brightness (at (-90.0f)), brightness (at (90.0f)) + 40);
    EXPECT_GT (brightness (at (90.0f)), brightness (theme.getBackgroundColour()) + 40);
}
