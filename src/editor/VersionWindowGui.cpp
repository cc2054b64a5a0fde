/*
 * Draws the About panel and its link, and hides the panel on a click. The link is a child
 * component placed by resized(), while paint() draws everything else, arranging logo and text by
 * the shape of the surrounding area. Sizes derive from the panel's current width and height, so
 * the layout scales with it. The theme is held by pointer and must outlive the panel, which
 * listens to it from construction to destruction.
 */
#include "editor/VersionWindowGui.h"

#include "editor/DesktopLauncher.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"

#include <cmath>

void VersionWindowGui::WebLink::clicked()
{
    // Without a launcher the click falls back to JUCE's own handling, which opens the URL in the
    // system's browser.
    if (launcher != nullptr)
        launcher->openWebPage (getURL());
    else
        juce::HyperlinkButton::clicked();
}

VersionWindowGui::VersionWindowGui (PluginProcessor& processorToShow, PhosphorTheme* themeToUse)
    : processor (processorToShow), theme (themeToUse)
{
    // Setting the size calls resized() at once, which already uses the link and the theme; both
    // are initialised before the constructor body runs.
    setSize (480, 250);

    link.setURL (juce::URL (K48_MAKER_WEBSITE));
    link.setButtonText (makerAddressText());
    link.setColour (juce::HyperlinkButton::textColourId, theme->colourForLevel (0.7f));
    link.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (link);

    theme->addListener (this);
}

VersionWindowGui::~VersionWindowGui()
{
    theme->removeListener (this);
}

juce::String VersionWindowGui::makerAddressText()
{
    const juce::String site (K48_MAKER_WEBSITE);
    // The test is needed because fromFirstOccurrenceOf() returns an empty string when the
    // separator is absent, which would leave the link without a text.
    const auto withoutScheme = site.contains ("://") ? site.fromFirstOccurrenceOf ("://", false, false) : site;
    return withoutScheme.trimCharactersAtEnd ("/");
}

juce::String VersionWindowGui::formatLine (const juce::String& wrapperName, const juce::String& systemName)
{
    // Seven characters cut the version off a name such as "Windows 11", giving "Windows". A
    // shorter name such as "Linux" passes through whole.
    return wrapperName + " plug-in for " + systemName.substring (0, 7);
}

juce::StringArray VersionWindowGui::getTextLines() const
{
    return { productName + " v" + versionString,
             "Build date: " + buildDate,
             formatLine (processor.wrapperTypeName, juce::SystemStats::getOperatingSystemName()) };
}

void VersionWindowGui::themeChanged()
{
    repaint();
}

void VersionWindowGui::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // At 480 x 250 the link becomes 432 x 15, placed at 24, 230, so it ends 5 pixels above the
    // bottom edge.
    const int linkWidth = (int) ((float) w * 0.9f);
    const int linkHeight = (int) ((float) h * 0.06f);
    link.setBounds ((int) ((float) w * 0.5f) - linkWidth / 2, (int) ((float) h * 0.95f) - linkHeight / 2,
                    linkWidth, linkHeight);
    link.setFont (theme->getFont (10.0f), false, juce::Justification::centred);
}

bool VersionWindowGui::isLandscape() const
{
    // The shape of the parent decides, not that of the panel itself; a panel without a parent goes
    // by its monitor.
    const auto area = getParentComponent() != nullptr ? getParentComponent()->getLocalBounds()
                                                      : getParentMonitorArea();
    return area.getWidth() > area.getHeight();
}

void VersionWindowGui::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const float corner = w * 0.02f;

    g.setColour (theme->getBackgroundColour());
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);
    g.setColour (theme->colourForLevel (0.18f));
    g.drawRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, corner, 1.0f);

    const bool landscape = isLandscape();
    const float side = w * 0.3f;
    // In landscape the logo sits in the left half, beside the text. At 480 x 250 it is a square of
    // 144 centred on 120, 125.
    const auto logoCentre = landscape ? juce::Point<float> (w * 0.25f, h * 0.5f)
                                      : juce::Point<float> (w * 0.5f, h * 0.15f);
    drawLogo (g, *theme, logoCentre.x - side * 0.5f, logoCentre.y - side * 0.5f, side, side);

    const int iw = getWidth();
    const int ih = getHeight();
    juce::Rectangle<int> textArea;
    if (landscape)
    {
        // Landscape gives the text the right half, 240 of 480 pixels; otherwise it gets the lower
        // 80 percent, 200 of 250 pixels.
        const int half = juce::jmin (iw, (int) ((float) iw * 0.5f));
        textArea = { iw - half, 0, half, ih };
    }
    else
    {
        const int lower = juce::jmin (ih, (int) ((float) ih * 0.8f));
        textArea = { 0, ih - lower, iw, lower };
    }

    g.setColour (theme->colourForLevel (0.7f));
    // The font follows the panel's height: 12 at the design height of 250, 24 at 500. Colour and
    // font are set here because drawLogo() leaves its own behind.
    g.setFont (theme->getFont (12.0f * h / (float) designHeight));
    // The blank lines between the three texts make five lines, well within the limit of 12. The
    // minimum scale of 1.0 keeps the glyphs from being squeezed sideways.
    g.drawFittedText (getTextLines().joinIntoString ("\n\n"), textArea, juce::Justification::centred, 12, 1.0f);
}

void VersionWindowGui::drawLogo (juce::Graphics& g, const PhosphorTheme& theme, float x, float y, float w, float h)
{
    const float cx = x + w * 0.5f;
    const float cy = y + h * 0.5f;
    // Less than half the side, which leaves room for the stroke: a side of 144 gives a radius of
    // 64.8 and a margin of 7.2 above and below.
    const float radius = juce::jmin (w, h) * 0.45f;

    auto hexagon = [cx, cy] (float r) {
        juce::Path path;
        for (int k = 0; k < 6; ++k)
        {
            // Since y grows downwards, -90 degrees puts the first corner at the top, and the
            // others follow clockwise in steps of 60.
            const float angle = juce::degreesToRadians ((float) k * 60.0f - 90.0f);
            const juce::Point<float> corner (cx + r * std::cos (angle), cy + r * std::sin (angle));
            if (k == 0)
                path.startNewSubPath (corner);
            else
                path.lineTo (corner);
        }
        path.closeSubPath();
        return path;
    };

    g.setColour (theme.colourForLevel (0.7f));
    g.strokePath (hexagon (radius), juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour (theme.colourForLevel (0.4f));
    g.strokePath (hexagon (radius * 0.78f), juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (theme.colourForLevel (0.85f));
    g.setFont (theme.getFont (radius * 0.55f));
    g.drawText ("K48",
                juce::Rectangle<int> (juce::roundToInt (cx - radius), juce::roundToInt (cy - radius * 0.4f),
                                      juce::roundToInt (2.0f * radius), juce::roundToInt (radius * 0.8f)),
                juce::Justification::centred, false);

    // This text box starts at 0.25 radius below the centre and overlaps the lower end of the one
    // above, which reaches 0.4. The centred texts stay apart: the large one ends near 0.28 and the
    // small one starts near 0.3.
    g.setColour (theme.colourForLevel (0.3f));
    g.setFont (theme.getFont (radius * 0.2f));
    g.drawText ("Vorl",
                juce::Rectangle<int> (juce::roundToInt (cx - radius), juce::roundToInt (cy + radius * 0.25f),
                                      juce::roundToInt (2.0f * radius), juce::roundToInt (radius * 0.3f)),
                juce::Justification::centred, false);
}

void VersionWindowGui::mouseDown (const juce::MouseEvent& event)
{
    if (link.getBounds().contains (event.getPosition()))
        return;

    // Cleared first: the editor's visibility listener reads it to decide
    // whether to bring its strips back at once.
    showing = 0;
    // Visibility listeners run before this call returns, so clearing the flag afterwards would
    // reach them too late.
    setVisible (false);
}
