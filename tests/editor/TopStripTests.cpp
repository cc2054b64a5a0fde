/*
 * Drives a 700 by 80 VorlTopStrip with hand-made mouse events and reads the result in two ways:
 * from the texts and values its callbacks append to the fixture's vectors, and from the pixels of
 * painted images. No window or message loop takes part, so handlers are called directly and what
 * they report must have arrived when the call returns. Tests clear a vector before the step whose
 * reports they count. The last test skips the strip's own painting and calls its slider
 * look-and-feel with chosen thumb positions.
 */
#include <gtest/gtest.h>

#include "editor/VorlTopStrip.h"
#include "theme/ThemeTestSupport.h"

using namespace ThemeTestSupport;

namespace
{
// The target is both the event's component and its originator, so the position is read in the
// target's own coordinates. Mouse-down position and time equal the current ones and the drag flag
// is false, which makes this a still press or move.
juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position,
                             juce::ModifierKeys mods = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &target, &target, now, position, now, clicks, false);
}

struct TopStripTest : ::testing::Test
{
    PhosphorTheme theme;
    VorlTopStrip strip { &theme };
    std::vector<juce::String> hoverTexts;
    std::vector<float> intensities;

    TopStripTest()
    {
        strip.setBounds (0, 0, 700, 80);
        strip.onHoverText = [this] (const juce::String& text) { hoverTexts.push_back (text); };
        strip.onIntensityChanged = [this] (float value) { intensities.push_back (value); };
    }
};
} // namespace

TEST_F (TopStripTest, HoverZones)
{
    const auto title = VorlTopStrip::titleHoverText;
    const auto intensity = VorlTopStrip::intensityHoverText;
    const auto format = VorlTopStrip::channelFormatHoverText;

    struct Case
    {
        juce::Point<int> point;
        juce::String expected;
    };
    // The points sit on both sides of the zone edges, whose right and bottom limits are exclusive.
    // The intensity zone matches the slider's bounds (557, 14, 91, 20): 557 + 91 = 648 and 14 + 20
    // = 34, so (647, 33) is the last point inside and (648, 20) is out.
    const Case cases[] = {
        { { 10, 8 }, title },
        { { 209, 59 }, title },
        { { 210, 30 }, {} },
        { { 100, 60 }, {} },
        { { 200, 45 }, title }, // title and channel-format zones overlap: the title wins
        { { 160, 25 }, title }, // over the drawn format text, still the title zone
        { { 220, 45 }, format },
        { { 275, 53 }, format },
        { { 276, 45 }, {} },
        { { 220, 70 }, {} },
        { { 557, 14 }, intensity },
        { { 647, 33 }, intensity },
        { { 648, 20 }, {} },
        { { 690, 70 }, {} },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (strip.hoverTextAt (c.point, false), c.expected) << c.point.toString();

        // Emptied for each point, so the size of 1 below shows that a move reports exactly once,
        // outside the zones as well. The assertion also guards front() against an empty vector.
        hoverTexts.clear();
        strip.mouseMove (mouseEvent (strip, c.point.toFloat()));
        ASSERT_EQ (hoverTexts.size(), 1u);
        EXPECT_EQ (hoverTexts.front(), c.expected) << c.point.toString();
    }

    // The constants served as expected values above, so their wording is pinned here. \xc2\xb7 is
    // the middle dot in UTF-8 and needs CharPointer_UTF8, because juce::String takes a plain char
    // literal as ASCII.
    EXPECT_EQ (title, juce::String (juce::CharPointer_UTF8 ("K48 VORL \xc2\xb7 Stabilizing A/D Clipper")));
    EXPECT_EQ (intensity, "INTENSITY -- display brightness only  does not affect the sound");
    EXPECT_EQ (format, "Channel format -- current bus configuration");
}

TEST_F (TopStripTest, MovesOverTheSliderAndLeavingTheStrip)
{
    // The strip listens to the slider's mouse events; the position arrives in
    // the slider's coordinates and is taken into the strip's.
    strip.intensitySlider.mouseMove (mouseEvent (strip.intensitySlider, { 3.0f, 3.0f }));
    // (3, 3) in the slider is (557 + 3, 14 + 3) = (560, 17) in the strip, which lies in the
    // intensity zone.
    strip.mouseMove (mouseEvent (strip.intensitySlider, { 3.0f, 3.0f }));
    ASSERT_FALSE (hoverTexts.empty());
    EXPECT_EQ (hoverTexts.back(), VorlTopStrip::intensityHoverText);

    // Every move reports, also with the same text.
    strip.mouseEnter (mouseEvent (strip, { 20.0f, 20.0f }));
    strip.mouseMove (mouseEvent (strip, { 21.0f, 20.0f }));
    ASSERT_GE (hoverTexts.size(), 2u);
    EXPECT_EQ (hoverTexts[hoverTexts.size() - 2], VorlTopStrip::titleHoverText);
    EXPECT_EQ (hoverTexts.back(), VorlTopStrip::titleHoverText);

    // The position still lies in the title zone, so the empty text must come from the exit itself
    // and not from a zone lookup.
    strip.mouseExit (mouseEvent (strip, { 20.0f, 20.0f }));
    EXPECT_TRUE (hoverTexts.back().isEmpty());

    // The menu button sends its own text through the strip.
    strip.menuButton.onHoverText (strip.menuButton.hoverText);
    EXPECT_EQ (hoverTexts.back(), VorlTopStrip::menuHoverText);
    EXPECT_TRUE (VorlTopStrip::menuHoverText.isNotEmpty());
}

TEST_F (TopStripTest, IntensityControlSetup)
{
    auto& slider = strip.intensitySlider;
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (slider.getMinimum(), 0.0);
    EXPECT_EQ (slider.getMaximum(), 100.0);
    EXPECT_DOUBLE_EQ (slider.getInterval(), 0.1);
    EXPECT_EQ (slider.getValue(), 55.0);
    EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
    EXPECT_EQ (slider.getDoubleClickReturnValue(), 55.0);
    EXPECT_FALSE (slider.getWantsKeyboardFocus());
    // Compares addresses: the slider has to use the strip's own look-and-feel object, the one the
    // last test draws with.
    EXPECT_EQ (&slider.getLookAndFeel(), &strip.intensityLaf);
    EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (557, 14, 91, 20));
    EXPECT_EQ (strip.menuButton.getBounds(), juce::Rectangle<int> (655, 12, 24, 24));
    EXPECT_EQ (strip.menuButton.getName(), "Menu");
    EXPECT_TRUE (intensities.empty()); // the initial 55 is set without notification
}

TEST_F (TopStripTest, DoubleClickAndAltClickReturnTo55)
{
    auto& slider = strip.intensitySlider;

    // Moves the value off 55 first, since a juce::Slider sends nothing when it is set to the value
    // it already has. The synchronous notification lands in the vector at once, and the clear then
    // removes it from the count.
    slider.setValue (20.0, juce::sendNotificationSync);
    intensities.clear();
    slider.mouseDoubleClick (mouseEvent (slider, { 10.0f, 10.0f }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (slider.getValue(), 55.0);
    ASSERT_EQ (intensities.size(), 1u);
    EXPECT_FLOAT_EQ (intensities.front(), 55.0f);

    slider.setValue (90.0, juce::sendNotificationSync);
    intensities.clear();
    const juce::ModifierKeys altClick (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    // x 80 is about 88 % along the 91-pixel slider, so a press that merely followed the mouse
    // would end well above 55. The last report is compared, which leaves room for others before
    // it.
    slider.mouseDown (mouseEvent (slider, { 80.0f, 10.0f }, altClick));
    slider.mouseUp (mouseEvent (slider, { 80.0f, 10.0f }, altClick));
    EXPECT_EQ (slider.getValue(), 55.0);
    ASSERT_FALSE (intensities.empty());
    EXPECT_FLOAT_EQ (intensities.back(), 55.0f);
}

TEST_F (TopStripTest, FineTuneModesFollowTheMouseButton)
{
    auto& slider = strip.intensitySlider;

    for (const auto button : { juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::rightButtonModifier })
    {
        // Overwrites all four settings before each press. Otherwise the second pass would find the
        // values left by the first and would succeed even if the right button set nothing.
        slider.setVelocityModeParameters (1.0, 1, 0.0, false);
        const auto down = mouseEvent (slider, { 50.0f, 10.0f }, juce::ModifierKeys (button));
        slider.mouseDown (down);
        EXPECT_DOUBLE_EQ (slider.getVelocitySensitivity(), 0.01);
        EXPECT_EQ (slider.getVelocityThreshold(), 0);
        EXPECT_DOUBLE_EQ (slider.getVelocityOffset(), 0.1);
        EXPECT_TRUE (slider.getVelocityModeIsSwappable());
        // Ends the press, so the next button starts on an idle slider.
        slider.mouseUp (down);
    }
}

TEST_F (TopStripTest, ChannelFormatTextAndPainting)
{
    EXPECT_EQ (strip.getChannelFormat(), "-");
    const auto before = paintComponent (strip);

    // Setting the text it already shows must leave the picture as it was; this also shows that two
    // paints of an unchanged strip agree, which the later comparisons rely on.
    strip.setChannelFormat ("-");
    EXPECT_TRUE (samePixels (paintComponent (strip), before));

    strip.setChannelFormat ("7.1.4");
    EXPECT_EQ (strip.getChannelFormat(), "7.1.4");
    const auto after = paintComponent (strip);
    EXPECT_FALSE (samePixels (after, before));

    // Only the channel-format line changed: everything left of x 150 is the same.
    const juce::Rectangle<int> left (0, 0, 150, 80);
    // getClippedImage gives a view into the larger image's pixels, and createCopy turns it into an
    // image of its own.
    EXPECT_TRUE (samePixels (after.getClippedImage (left).createCopy(), before.getClippedImage (left).createCopy()));
    writeArtifact (after, "editor/top_strip.png");
}

TEST_F (TopStripTest, ColoursFollowTheIntensity)
{
    const auto background = theme.getBackgroundColour();
    const auto dim = paintComponent (strip);
    theme.setIntensity (0.2475f);
    const auto bright = paintComponent (strip);

    // Title, lines, sun and frame all grow brighter.
    for (const auto area : { juce::Rectangle<int> (16, 8, 140, 30), juce::Rectangle<int> (16, 40, 200, 14),
                             juce::Rectangle<int> (530, 12, 24, 24) })
    {
        // Sums over the whole area, because single pixels may be plain background in both images.
        long dimSum = 0, brightSum = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                dimSum += brightness (dim.getPixelAt (x, y));
                brightSum += brightness (bright.getPixelAt (x, y));
            }
        EXPECT_GT (brightSum, dimSum) << area.toString();
        // Makes sure the area holds some drawing at the lower intensity too, not just background.
        EXPECT_GT (countDifferent (dim, area, background), 0) << area.toString();
    }
}

TEST_F (TopStripTest, IntensityMarkAndValueLineStartAt55Percent)
{
    // Handed over merely as the argument drawLinearSlider requires. The thumb is placed by the
    // position in pixels, so the slider's value is never set.
    juce::Slider slider;
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setBounds (0, 0, 200, 21);
    const auto background = theme.getBackgroundColour();
    const int markX = 110; // 55 % of 200

    auto draw = [&] (float position) {
        // A height of 21 puts the 1-pixel track on whole pixels (row 10).
        auto image = blankImage (200, 21);
        juce::Graphics g (image);
        strip.intensityLaf.drawLinearSlider (g, 0, 0, 200, 21, position, 0.0f, 200.0f,
                                             juce::Slider::LinearHorizontal, slider);
        return image;
    };

    // At the mark: no value line, only the track (level 0.3) on either side.
    const auto atMark = draw ((float) markX);
    EXPECT_TRUE (near (atMark.getPixelAt (40, 10), theme.colourForLevel (0.3f), 40));
    EXPECT_TRUE (near (atMark.getPixelAt (markX, 7), theme.colourForLevel (0.85f), 10));

    // Thumb at the left: the value line runs from it to the mark, not to the centre.
    const auto atLeft = draw (20.0f);
    // x 105 lies between the centre at 100 and the mark at 110. A line that ended at the centre
    // would leave this pixel as dark as in the other image, while x 150 is past the mark and must
    // not change.
    EXPECT_GT (brightness (atLeft.getPixelAt (105, 10)), brightness (atMark.getPixelAt (105, 10)));
    EXPECT_EQ (brightness (atLeft.getPixelAt (150, 10)), brightness (atMark.getPixelAt (150, 10)));
    // The mark is drawn above and below the track.
    EXPECT_FALSE (near (atLeft.getPixelAt (markX, 8), background, 6));
    // x 100 is the slider's centre, where there must be no second mark.
    EXPECT_TRUE (near (atLeft.getPixelAt (100, 8), background, 6));
}
