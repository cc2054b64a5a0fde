/*
 * Paints a preset-browser button and times its lit flash. JUCE calls drawToggleButton, which first
 * links this object to the button as a click listener, then picks fill, outline and ink from the
 * button's state and draws a label, a stroked symbol or a chevron by style. A click that leaves
 * the toggle state on reaches buttonClicked, which starts the timer; timerCallback ends the flash
 * by switching the state off. Because the link is made while painting, a click before the first
 * paint starts no flash.
 */
#include "presets/ButtonLAF.h"

#include "theme/JuceCompat.h"

namespace
{
constexpr juce::juce_wchar checkMark = 0x2714;
constexpr juce::juce_wchar ballotX = 0x2718;

// The inline panels' check mark and cross, which the theme's typeface has no
// glyphs for (they would draw as nothing): strokes in the ink colour, as
// large as the text would be, centred in the text area.
bool drawSymbolText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, float textHeight)
{
    // False hands the text back to the caller, which then draws it with the font.
    if (text.length() != 1 || (text[0] != checkMark && text[0] != ballotX))
        return false;

    const auto centre = area.toFloat().getCentre();
    // The smallest of the three limits the symbol: text height 20 in a 30 x 16 area gives 16 * 0.8
    // = 12.8, so half is 6.4.
    const float size = juce::jmin (textHeight, (float) area.getWidth(), (float) area.getHeight()) * 0.8f;
    const float half = size * 0.5f;

    juce::Path symbol;
    if (text[0] == checkMark)
    {
        symbol.startNewSubPath (centre.x - half * 0.8f, centre.y + half * 0.05f);
        symbol.lineTo (centre.x - half * 0.2f, centre.y + half * 0.6f);
        symbol.lineTo (centre.x + half * 0.85f, centre.y - half * 0.65f);
    }
    else
    {
        symbol.startNewSubPath (centre.x - half * 0.6f, centre.y - half * 0.6f);
        symbol.lineTo (centre.x + half * 0.6f, centre.y + half * 0.6f);
        symbol.startNewSubPath (centre.x + half * 0.6f, centre.y - half * 0.6f);
        symbol.lineTo (centre.x - half * 0.6f, centre.y + half * 0.6f);
    }

    g.strokePath (symbol, juce::PathStrokeType (juce::jmax (1.5f, size * 0.14f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return true;
}
} // namespace

namespace LAFs
{
ButtonLAF::ButtonLAF (int styleToUse) : style (styleToUse) {}

ButtonLAF::~ButtonLAF()
{
    // The button is declared after this look-and-feel and so is gone already:
    // only the timer is ours to stop.
    stopTimer (flashTimerId);
}

// A zero or negative optional value counts as not given: a 90 x 40 reference alone gives a 90 x 40
// box centred on (45, 20).
void ButtonLAF::setGeometry (float width, float height, float newBoxWidth, float newBoxHeight, float newCentreX,
                             float newCentreY)
{
    referenceWidth = width;
    referenceHeight = height;
    boxWidth = newBoxWidth > 0.0f ? newBoxWidth : width;
    boxHeight = newBoxHeight > 0.0f ? newBoxHeight : height;
    centreX = newCentreX > 0.0f ? newCentreX : width * 0.5f;
    centreY = newCentreY > 0.0f ? newCentreY : height * 0.5f;
}

void ButtonLAF::linkTo (juce::Button& b)
{
    // Runs on each paint, so a button that is already linked ends here. Another button takes over
    // the link, and the old one's clicks no longer reach this object.
    if (button == &b)
        return;

    if (button != nullptr)
        button->removeListener (this);

    b.addListener (this);
    button = &b;
}

void ButtonLAF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& b, bool shouldDrawButtonAsHighlighted,
                                  bool shouldDrawButtonAsDown)
{
    linkTo (b);

    // One pixel is left free on each side so the outline is not clipped: a 60 px wide button gets
    // a 58 px box starting at 1. The floor at 0 keeps tiny buttons from giving a negative size.
    const float w = juce::jmax ((float) b.getWidth() - 2.0f, 0.0f);
    const float h = juce::jmax ((float) b.getHeight() - 2.0f, 0.0f);
    const juce::Rectangle<float> box (1.0f, 1.0f, w, h);

    const bool on = highlightWhilePressed ? b.isMouseButtonDown() : b.getToggleState();
    const float alpha = b.isEnabled() ? 1.0f : 0.4f;

    const auto levelColour = [this] (float level) {
        return theme != nullptr ? theme->colourForLevel (level) : juce::Colours::white;
    };
    const auto c = levelColour (0.85f);
    const auto bg = theme != nullptr ? theme->getBackgroundColour() : juce::Colours::black;

    float fillFactor = 0.0f, outlineLevel = 0.18f;
    auto ink = c;
    // Lit when exactly one of the two holds, so a button whose toggle state is on drops out of the
    // lit look while it is drawn as down. The ink turns to the background colour to stay readable
    // on the bright fill.
    if (on != shouldDrawButtonAsDown)
    {
        fillFactor = 0.85f;
        outlineLevel = 0.85f;
        ink = bg;
    }
    else if (shouldDrawButtonAsHighlighted)
    {
        fillFactor = 0.3f;
        outlineLevel = 0.7f;
    }

    const float corner = getCornerSize();
    if (fillFactor > 0.0f)
    {
        g.setColour (c.withAlpha (fillFactor * alpha));
        g.fillRoundedRectangle (box, corner);
    }

    g.setColour (levelColour (outlineLevel).withAlpha (alpha));
    g.drawRoundedRectangle (box, corner, 1.0f);

    ink = ink.withAlpha (alpha);
    if (style == textStyle)
    {
        g.setColour (ink);
        g.setFont (JuceCompat::makeDefaultFont (getTextHeight()));
        const int width = juce::roundToInt (w), height = juce::roundToInt (h);
        // For a 60 px wide button w is 58, so the text spans 3 to 57 and keeps 3 px clear on both
        // sides.
        const juce::Rectangle<int> textArea (3, 3, juce::jmax (width - 4, 0), juce::jmax (height - 4, 0));
        if (! drawSymbolText (g, b.getButtonText(), textArea, getTextHeight()))
            g.drawFittedText (b.getButtonText(), textArea, juce::Justification::centred, 1);
    }
    else if (style == previousArrowStyle || style == nextArrowStyle)
    {
        drawArrow (g, box, ink);
    }
}

void ButtonLAF::drawArrow (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour ink) const
{
    const float cx = box.getX() + 0.5f * box.getWidth();
    const float cy = box.getY() + 0.5f * box.getHeight();
    const float shorter = juce::jmin (box.getWidth(), box.getHeight());
    const float l = 0.3f * shorter;
    const float m = 0.5f * l;
    const float thickness = juce::jmax (0.1f * shorter, 1.0f);
    // The sign alone turns the chevron. In a 40 x 30 box l is 9 and m is 4.5: the previous arrow
    // has its tip 4.5 px left of the centre and its open ends 4.5 px right of it.
    const float tipSide = style == previousArrowStyle ? -m : m;

    juce::Path chevron;
    chevron.startNewSubPath (cx - tipSide, cy - l);
    chevron.lineTo (cx + tipSide, cy);
    chevron.lineTo (cx - tipSide, cy + l);

    g.setColour (ink);
    g.strokePath (chevron, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void ButtonLAF::buttonClicked (juce::Button* clicked)
{
    // A click that leaves the state off has nothing to switch off later.
    if (clicked != button || clicked == nullptr || ! clicked->getToggleState())
        return;

    // Restarting gives the newest click its full time: with 100 ms, a second one at 60 ms keeps
    // the button lit until 160 ms.
    stopTimer (flashTimerId);
    startTimer (flashTimerId, flashMs);
}

void ButtonLAF::timerCallback (int timerID)
{
    if (timerID != flashTimerId)
        return;

    // The timers of a MultiTimer repeat, so stopping here makes the flash a one-shot.
    stopTimer (flashTimerId);
    if (button != nullptr)
    {
        // Without a notification the switch back is not taken for a click by the button's
        // listeners, this object among them.
        button->setToggleState (false, juce::dontSendNotification);
        button->repaint();
    }
}
} // namespace LAFs
