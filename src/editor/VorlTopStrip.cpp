/*
 * Draws the header and turns slider moves, menu clicks and hovering into the three callbacks, each
 * of which may be left unset. Title, channel format, sun sign and frame are painted directly,
 * while the slider and the menu button are child components. Hover text comes by two routes: the
 * menu button forwards its own, and the rest is found by hit-testing fixed zones, with the strip
 * also listening to the slider's mouse events. The theme is held by pointer and must outlive the
 * strip.
 */
#include "editor/VorlTopStrip.h"

#include "theme/GlowRenderer.h"
#include "theme/PhosphorLookAndFeel.h"
#include "theme/TrackedText.h"

#include <cmath>

// The dot is spelled as UTF-8 bytes and wrapped in CharPointer_UTF8, because a juce::String built
// from a plain char literal expects ASCII.
const juce::String VorlTopStrip::titleHoverText { juce::CharPointer_UTF8 ("K48 VORL \xc2\xb7 Stabilizing A/D Clipper") };
const juce::String VorlTopStrip::intensityHoverText { "INTENSITY -- display brightness only  does not affect the sound" };
const juce::String VorlTopStrip::channelFormatHoverText { "Channel format -- current bus configuration" };
const juce::String VorlTopStrip::menuHoverText { "Menu -- about, user guides, preset folder and default window size" };

namespace
{
// The two zones overlap from x 186 to 210 and y 38 to 54, so the order of the tests in
// hoverTextAt() matters.
const juce::Rectangle<int> titleZone { 10, 8, 200, 52 };
const juce::Rectangle<int> channelFormatZone { 186, 38, 90, 16 };
} // namespace

//==============================================================================
void VorlTopStrip::IntensityLaf::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                   float sliderPos, float, float,
                                                   juce::Slider::SliderStyle, juce::Slider&)
{
    PhosphorLookAndFeel::drawPhosphorHorizontalSlider (g, *theme, x, y, width, height, sliderPos, markProportion);
}

//==============================================================================
VorlTopStrip::VorlTopStrip (PhosphorTheme* themeToUse)
    : theme (themeToUse), intensityLaf (themeToUse), menuButton (themeToUse, "Menu")
{
    theme->addListener (this);

    intensitySlider.setSliderStyle (juce::Slider::LinearHorizontal);
    intensitySlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    intensitySlider.setRange (0.0, 100.0, 0.1);
    intensitySlider.setDoubleClickReturnValue (true, defaultIntensity);
    // Comes after setRange(), because a value is clamped to the range in force and 55 lies outside
    // a new slider's default of 0 to 10. No notification is sent, so construction does not report
    // an intensity.
    intensitySlider.setValue (defaultIntensity, juce::dontSendNotification);
    intensitySlider.setWantsKeyboardFocus (false);
    intensitySlider.setLookAndFeel (&intensityLaf);
    intensitySlider.onValueChange = [this] {
        if (onIntensityChanged)
            onIntensityChanged ((float) intensitySlider.getValue());
    };
    // Mouse events over a child do not reach its parent by themselves; without this the slider
    // would show no hover text.
    intensitySlider.addMouseListener (this, false);
    addAndMakeVisible (intensitySlider);

    menuButton.onClick = [this] {
        if (onMenuClicked)
            onMenuClicked();
    };
    menuButton.hoverText = menuHoverText;
    addAndMakeVisible (menuButton);
}

VorlTopStrip::~VorlTopStrip()
{
    intensitySlider.removeMouseListener (this);
    // The slider merely refers to the look-and-feel, which this object owns, so the link is cut
    // before the members are torn down.
    intensitySlider.setLookAndFeel (nullptr);
    theme->removeListener (this);
}

void VorlTopStrip::setChannelFormat (const juce::String& text)
{
    // An unchanged text costs no repaint, so callers may set the format repeatedly.
    if (text == channelFormatText)
        return;

    channelFormatText = text;
    repaint();
}

void VorlTopStrip::themeChanged()
{
    repaint();
}

void VorlTopStrip::resized()
{
    intensitySlider.setBounds (557, 14, 91, 20);
    menuButton.setBounds (655, 12, 24, 24);
    // Checks the strip's callback when a text arrives, so it can be set after this wiring.
    menuButton.onHoverText = [this] (const juce::String& text) {
        if (onHoverText)
            onHoverText (text);
    };
}

void VorlTopStrip::paint (juce::Graphics& g)
{
    auto titleFont = theme->getFont (20.0f);
    // Adds bold to the style flags the theme's font already has instead of replacing them.
    titleFont.setStyleFlags (titleFont.getStyleFlags() | juce::Font::bold);
    g.setFont (titleFont);
    drawGlowText (g, "K48 Vorl", 16.0f, 30.0f, 4.0f, theme->colourForLevel (0.55f), juce::Justification::left);

    g.setFont (theme->getFont (10.0f));
    g.setColour (theme->colourForLevel (0.4f));
    drawTrackedText (g, juce::String (juce::CharPointer_UTF8 ("\xc2\xb7 ")) + channelFormatText,
                     150.0f, 30.0f, 2.0f, juce::Justification::left);
    drawTrackedText (g, juce::String (juce::CharPointer_UTF8 ("A/D CLIPPER \xc2\xb7 QUORVAN")),
                     16.0f, 50.0f, 1.0f, juce::Justification::left);

    // The sun and the frame are placed relative to the slider, so they follow when its bounds
    // change.
    const auto slider = intensitySlider.getBounds().toFloat();

    // The sun sign left of the slider.
    const float cx = slider.getX() - 11.9f;
    // With the slider at 557, 14, 91 x 20 the sun's centre is at 545.1, 24.
    const float cy = slider.getY() + slider.getHeight() * 0.5f;
    g.setColour (theme->colourForLevel (0.3f));
    g.drawEllipse (cx - 3.08f, cy - 3.08f, 6.16f, 6.16f, 1.26f);
    for (int ray = 0; ray < 8; ++ray)
    {
        const float angle = juce::degreesToRadians ((float) ray * 45.0f);
        // Each ray runs from 4.06 to 6.16 from the centre, starting just clear of the circle,
        // whose outer edge is at 3.08 plus half the 1.26 stroke, about 3.71.
        g.drawLine (cx + std::cos (angle) * 4.06f, cy + std::sin (angle) * 4.06f,
                    cx + std::cos (angle) * 6.16f, cy + std::sin (angle) * 6.16f, 1.26f);
    }

    // The frame around sun and slider.
    g.setColour (theme->colourForLevel (0.18f));
    // Covers x 528 to 651 and y 12 to 36, ending 4 pixels before the menu button at 655. Shrinking
    // by half a pixel keeps the one-pixel line inside that area.
    g.drawRoundedRectangle (juce::Rectangle<float> (slider.getX() - 29.0f, slider.getY() - 2.0f,
                                                    slider.getWidth() + 32.0f, slider.getHeight() + 4.0f)
                                .reduced (0.5f),
                            3.0f, 1.0f);
}

juce::String VorlTopStrip::hoverTextAt (juce::Point<int> position, bool overSlider) const
{
    // The first match wins: 200, 45 lies in both zones and gives the title's text, while 250, 45
    // gives the channel format's.
    if (titleZone.contains (position))
        return titleHoverText;
    if (overSlider || intensitySlider.getBounds().contains (position))
        return intensityHoverText;
    if (channelFormatZone.contains (position))
        return channelFormatHoverText;
    return {};
}

void VorlTopStrip::sendHoverText (const juce::MouseEvent& event)
{
    if (! onHoverText)
        return;

    // Events from the slider carry its own coordinates, so they are converted first: 3, 6 on the
    // slider becomes 560, 20 on the strip.
    const auto position = event.getEventRelativeTo (this).getPosition();
    onHoverText (hoverTextAt (position, event.eventComponent == &intensitySlider));
}

void VorlTopStrip::mouseMove (const juce::MouseEvent& event)
{
    sendHoverText (event);
}

void VorlTopStrip::mouseEnter (const juce::MouseEvent& event)
{
    sendHoverText (event);
}

void VorlTopStrip::mouseExit (const juce::MouseEvent&)
{
    // An empty text clears the display. Moving from the strip onto the slider sends the exit first
    // and then the enter, so the slider's text follows at once.
    if (onHoverText)
        onHoverText ({});
}
