/*
 * Checks the about overlay inside a real editor: its text lines, its link, its geometry, how it
 * hides and restores the editor's strips, and what it paints. The tests open the editor through
 * the shared fixture, then either call the overlay and editor directly or hand the overlay made-up
 * mouse events. The overlay's showing value and its visibility must change together with the
 * strips, and the editor's periodic refresh relies on that state as well. Painting is judged by
 * counting pixels in regions worked out from the overlay's size.
 */
#include <gtest/gtest.h>

#include <regex>

#include "editor/PluginEditorTestSupport.h"
#include "theme/ThemeTestSupport.h"

using namespace EditorTestSupport;

namespace
{
// Builds a left-button press in the target's own coordinates, with one click and no drag. The
// press position equals the current one. Tests pass it straight to mouseDown(), which bypasses
// JUCE's hit testing, so even a position on the link reaches the overlay itself.
juce::MouseEvent clickAt (juce::Component& target, juce::Point<int> position)
{
    const auto now = juce::Time::getCurrentTime();
    const auto p = position.toFloat();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p,
                             juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                             &target, &target, now, p, now, 1, false);
}

struct AboutOverlayTest : EditorFixture
{
};
} // namespace

TEST_F (AboutOverlayTest, TextLines)
{
    auto& about = openEditor().aboutOverlay;
    // Set before the lines are fetched, because the third line begins with this name.
    processor->wrapperTypeName = "VST3";
    const auto lines = about.getTextLines();

    // Stops the test here on a wrong count, since the checks below index the lines.
    ASSERT_EQ (lines.size(), 3);
    EXPECT_EQ (lines[0], "K48 Vorl v1.0.0");
    // The compiler pads a one-digit day with a blank, so the day's first character may be a blank
    // as well as 1 to 3.
    EXPECT_TRUE (lines[1].startsWith ("Build date: "));
    // The compiler's month-day-year form: "Jul  3 2026".
    EXPECT_TRUE (std::regex_match (lines[1].fromFirstOccurrenceOf ("Build date: ", false, false).toStdString(),
                                   std::regex ("[A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}")))
        << lines[1];
    EXPECT_TRUE (lines[2].startsWith ("VST3 plug-in for "));

    // The version number after Windows is dropped, while a name without one stays whole. An empty
    // system name still leaves the blank after "for".
    EXPECT_EQ (VersionWindowGui::formatLine ("VST3", "Windows 10"), "VST3 plug-in for Windows");
    EXPECT_EQ (VersionWindowGui::formatLine ("AAX", "Linux"), "AAX plug-in for Linux");
    EXPECT_EQ (VersionWindowGui::formatLine ("AAX", ""), "AAX plug-in for ");
}

TEST_F (AboutOverlayTest, LinkPointsAtTheMakersSite)
{
    auto& about = openEditor().aboutOverlay;
    EXPECT_EQ (about.link.getURL().toString (false), juce::String (K48_MAKER_WEBSITE));
    EXPECT_EQ (about.link.getButtonText(), VersionWindowGui::makerAddressText());
    EXPECT_FALSE (about.link.getButtonText().contains ("://"));
    EXPECT_EQ (about.link.getTooltip(), juce::String (K48_MAKER_WEBSITE));

    // The colour is set once and does not follow the intensity.
    const auto colour = about.link.findColour (juce::HyperlinkButton::textColourId);
    about.theme->setIntensity (0.2f);
    EXPECT_EQ (about.link.findColour (juce::HyperlinkButton::textColourId), colour);

    // A click opens the page through the editor's launcher.
    about.link.triggerClick();
    // triggerClick() posts a message instead of clicking at once, so the launcher sees nothing
    // until the message loop has run.
    pumpMessages (50);
    ASSERT_EQ (launcher->pages.size(), 1u);
    EXPECT_EQ (launcher->pages.front().toString (false), juce::String (K48_MAKER_WEBSITE));
}

TEST_F (AboutOverlayTest, GeometryInTheEditor)
{
    auto& e = openEditor();
    auto& about = e.aboutOverlay;

    EXPECT_EQ (about.getBounds(), juce::Rectangle<int> (105, 131, 490, 255));
    // Link: 90 % wide, 6 % high, centred on (W / 2, 0.95 H).
    EXPECT_EQ (about.link.getBounds(), juce::Rectangle<int> (25, 235, 441, 15));
}

TEST_F (AboutOverlayTest, OpeningHidesTheStripsAndAClickOutsideTheLinkBringsThemBack)
{
    auto& e = openEditor();
    auto& about = e.aboutOverlay;

    e.handleMenuResult (1);
    EXPECT_EQ (about.showing, 1);
    EXPECT_TRUE (about.isVisible());
    EXPECT_FALSE (e.topStrip.isVisible());
    EXPECT_FALSE (e.presetManager.isVisible());
    // Opening the overlay also takes a blurred picture of the editor, which has to cover its whole
    // area.
    ASSERT_TRUE (e.blurredSnapshot.isValid());
    EXPECT_EQ (e.blurredSnapshot.getBounds(), e.getLocalBounds());

    // A click on the link leaves the overlay open.
    const auto link = about.link.getBounds();
    about.mouseDown (clickAt (about, link.getCentre()));
    // The top left corner belongs to a JUCE rectangle, so (25, 235) still counts as the link and
    // (24, 235), used below, is the nearest miss.
    about.mouseDown (clickAt (about, link.getTopLeft()));
    EXPECT_EQ (about.showing, 1);
    EXPECT_TRUE (about.isVisible());

    // One pixel outside it closes the overlay, and the view returns at once.
    about.mouseDown (clickAt (about, link.getTopLeft() - juce::Point<int> (1, 0)));
    EXPECT_EQ (about.showing, 0);
    EXPECT_FALSE (about.isVisible());
    EXPECT_TRUE (e.topStrip.isVisible());
    EXPECT_TRUE (e.tooltipStrip.isVisible());
    EXPECT_TRUE (e.presetManager.isVisible());
}

TEST_F (AboutOverlayTest, ViewTickRestoresTheStripsOnlyWhenNoOverlayIsOpen)
{
    auto& e = openEditor();

    e.handleMenuResult (1);
    // A refresh with the overlay open must leave the strips hidden, or they would come back while
    // the overlay is still up.
    e.refreshViewAndHost();
    EXPECT_FALSE (e.topStrip.isVisible());

    // Hidden by other means: the next tick brings the view back.
    e.aboutOverlay.showing = 0;
    e.aboutOverlay.setVisible (false);
    e.setMainStripsVisible (false);
    e.refreshViewAndHost();
    EXPECT_TRUE (e.topStrip.isVisible());
    EXPECT_TRUE (e.readoutPanel.isVisible());
}

TEST_F (AboutOverlayTest, PaintsPanelLogoAndTextInThemeColours)
{
    auto& e = openEditor();
    auto& about = e.aboutOverlay;
    about.setBounds (0, 0, 490, 255);
    juce::Component parent;
    parent.setBounds (0, 0, 700, 518);
    // A JUCE component has one parent, so this takes the overlay out of the editor. It is detached
    // again at the end, before the local parent goes away.
    parent.addChildComponent (about);

    const auto background = e.theme.getBackgroundColour();
    const auto image = ThemeTestSupport::paintComponent (about, juce::Colours::black);
    ThemeTestSupport::writeArtifact (image, "editor/about_overlay.png");

    EXPECT_EQ (image.getPixelAt (245, 20), background);
    // Logo square of side 147 centred at (122.5, 127.5): the hexagon's top
    // corner at R = 66.15 above the centre, the model code in the middle.
    EXPECT_GT (ThemeTestSupport::countDifferent (image, { 118, 58, 10, 6 }, background), 0);
    EXPECT_GT (ThemeTestSupport::countDifferent (image, { 95, 110, 55, 30 }, background), 20);
    // Text only in the right half, link at the bottom.
    EXPECT_GT (ThemeTestSupport::countDifferent (image, { 245, 60, 245, 150 }, background), 100);
    // The gap between logo and text: the logo square ends at x = 122.5 + 73.5 = 196 and the right
    // half begins at 245, so columns 200 to 239 stay empty.
    EXPECT_EQ (ThemeTestSupport::countDifferent (image, { 200, 20, 40, 60 }, background), 0);
    EXPECT_GT (ThemeTestSupport::countDifferent (image, about.link.getBounds(), background), 10);

    // Brighter at a higher intensity (the link keeps its colour).
    const auto dim = ThemeTestSupport::countNear (image, { 245, 60, 245, 150 }, e.theme.colourForLevel (0.7f), 12);
    e.theme.setIntensity (0.2475f);
    const auto bright = ThemeTestSupport::paintComponent (about, juce::Colours::black);
    EXPECT_GT (dim, 0);
    EXPECT_EQ (ThemeTestSupport::countNear (bright, { 245, 60, 245, 150 }, juce::Colour (0xffffe14d), 0), 0);
    parent.removeChildComponent (&about);
}

TEST_F (AboutOverlayTest, TextFontFollowsTheOverlaysHeight)
{
    auto& about = openEditor().aboutOverlay;
    // The two heights differ, so the scale is not 1: 12 becomes 12.24, and the theme's factors
    // 1.15 x 1.18 = 1.357 make that about 16.61.
    EXPECT_EQ (about.designHeight, 250);
    EXPECT_EQ (about.getHeight(), 255);
    // 12 x 255 / 250 nominal, as the theme makes a font of it.
    EXPECT_NEAR (about.theme->getFont (12.0f * 255.0f / 250.0f).getHeight(), 12.24f * 1.15f * 1.18f, 1.0e-3f);
}
