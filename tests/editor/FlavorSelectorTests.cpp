// The flavour selector: zones, clicks as single gestures, the callbacks and
// which ring is lit.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/FlavorSelector.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "editor/WidgetTestSupport.h"
#include "support/ProcessorParameters.h"
#include "theme/ThemeTestSupport.h"

using namespace ThemeTestSupport;
using namespace WidgetTestSupport;

namespace
{
// Clicks on the selector, placed where the editor puts it.
juce::MouseEvent mouseAtDesign (juce::Component& component, int designX, int designY)
{
    // The qualified name is needed: inside this namespace the plain name finds the function being
    // defined and hides the helper. The design coordinates are the editor's, so the selector's
    // origin goes along to place them.
    return WidgetTestSupport::mouseAtDesign (component, { FlavorSelector::originX, FlavorSelector::originY }, designX, designY,
                                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
}

class FlavorSelectorTest : public ::testing::Test
{
protected:
    FlavorSelectorTest()
    {
        selector.setBounds (FlavorSelector::originX, FlavorSelector::originY, 434, 55);
        selector.onFlavorChanged = [this] (int index) { calls.add ("changed " + juce::String (index)); };
        selector.onFlavorClicked = [this] (int from, int to) { calls.add ("clicked " + juce::String (from) + " " + juce::String (to)); };
    }

    void setFlavor (int index) { setParameter (*flavor, (float) index); }

    juce::Image render (float scale)
    {
        auto image = blankImage (juce::roundToInt (434 * scale), juce::roundToInt (55 * scale), theme.backgroundColour);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        selector.paint (g);
        return image;
    }

    // Turns a design position into an image pixel by subtracting the selector's origin and then
    // scaling. A point 10 units right of the origin lands in pixel column 20 at scale 2.
    static juce::Colour pixelAtDesign (const juce::Image& image, float scale, float x, float y)
    {
        return image.getPixelAt (juce::roundToInt ((x - FlavorSelector::originX) * scale),
                                 juce::roundToInt ((y - FlavorSelector::originY) * scale));
    }

    // The order matters: the parameter belongs to the processor, and the selector and the gesture
    // log are built from it, so the processor and the theme come first and are destroyed last.
    PluginProcessor processor;
    PhosphorTheme theme;
    juce::RangedAudioParameter* flavor = processor.valueTreeState.getParameter (flavorParamId);
    FlavorSelector selector { &theme, flavor };
    GestureLog gestures { processor, flavor->getParameterIndex() };
    juce::StringArray calls;
};
} // namespace

TEST (FlavorSelectorZones, ZonesAreNinetyUnitsWideOnTheRingAndLabelRows)
{
    struct Case
    {
        int x, y, zone;
    };
    // The cases probe the zone edges. Each zone starts 45 units left of its centre and ends just
    // short of 45 units to the right: around 126, 81 is in and 171 is out. That leaves gaps of 20
    // units, such as 281 to 300. The rows run from 396 to 434, both included.
    const Case cases[] = {
        { 80, 420, -1 },
        { 81, 420, 0 },
        { 126, 420, 0 },
        { 170, 420, 0 },
        { 171, 420, -1 },
        { 191, 420, 1 },
        { 280, 420, 1 },
        { 281, 420, -1 },
        { 300, 420, -1 },
        { 301, 420, 2 },
        { 390, 420, 2 },
        { 391, 420, -1 },
        { 126, 395, -1 },
        { 126, 396, 0 },
        { 126, 434, 0 },
        { 126, 435, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (FlavorSelector::zoneAt ({ c.x, c.y }), c.zone) << c.x << ", " << c.y;
}

TEST_F (FlavorSelectorTest, ClickingAnotherFlavourReportsItThenSetsItAsOneGesture)
{
    ASSERT_EQ (selector.getFlavorIndex(), 1); // MODERN by default
    calls.clear();

    // The press alone does the whole job; no mouse-up follows. The click is reported with the old
    // index 1 and the new index 2 before the parameter's change is.
    selector.mouseDown (mouseAtDesign (selector, 346, 410));

    EXPECT_EQ (calls.joinIntoString (", "), "clicked 1 2, changed 2");
    EXPECT_EQ (selector.getFlavorIndex(), 2);
    EXPECT_EQ (gestures.count ("begin"), 1);
    EXPECT_EQ (gestures.count ("end"), 1);
}

TEST_F (FlavorSelectorTest, ClicksOnTheLitFlavourOrOutsideTheZonesDoNothing)
{
    calls.clear();
    selector.mouseDown (mouseAtDesign (selector, 236, 410)); // MODERN, already lit
    selector.mouseDown (mouseAtDesign (selector, 290, 410)); // between MODERN and SHARP
    selector.mouseDown (mouseAtDesign (selector, 126, 435)); // below VINTAGE
    selector.mouseDown (mouseAtDesign (selector, 126, 390)); // above VINTAGE

    EXPECT_TRUE (calls.isEmpty());
    EXPECT_EQ (selector.getFlavorIndex(), 1);
    // Not even an empty gesture may appear, since a host can take a begin and end as an edit by
    // the user.
    EXPECT_EQ (gestures.count ("begin"), 0);
    EXPECT_EQ (gestures.count ("end"), 0);
}

TEST_F (FlavorSelectorTest, AnUnsnappedValueLightsTheNearestFlavour)
{
    calls.clear();
    // This call takes a normalised value: 0.8 of the range 0 to 2 is 1.6, which rounds to 2, while
    // truncation would give 1. The change does not come from a click, so only the changed callback
    // is expected.
    flavor->setValueNotifyingHost (0.8f); // 1.6 in the parameter's range
    EXPECT_EQ (selector.getFlavorIndex(), 2);
    EXPECT_EQ (calls.joinIntoString (", "), "changed 2");
}

TEST_F (FlavorSelectorTest, HoverTextsNameTheFlavourUnderTheMouse)
{
    juce::StringArray texts;
    selector.onHoverText = [&] (const juce::String& text) { texts.add (text); };

    // Each move reports, even a second one within the same zone, so the first text is expected
    // twice. The gap at x 290 and leaving the selector both report an empty text.
    selector.mouseMove (mouseAtDesign (selector, 126, 410));
    selector.mouseMove (mouseAtDesign (selector, 126, 411));
    selector.mouseMove (mouseAtDesign (selector, 236, 430));
    selector.mouseMove (mouseAtDesign (selector, 346, 400));
    selector.mouseMove (mouseAtDesign (selector, 290, 410));
    selector.mouseExit (mouseAtDesign (selector, 290, 410));

    const juce::StringArray expected {
        "VINTAGE -- asymmetric warmth and harmonic richness  reach for body and width",
        "VINTAGE -- asymmetric warmth and harmonic richness  reach for body and width",
        "MODERN -- cleanest response, minimal coloration  reach for transparent loudness",
        "SHARP -- defined edge, presence and transient focus  reach for snap and energy",
        "",
        "",
    };
    EXPECT_EQ (texts, expected);
}

TEST_F (FlavorSelectorTest, OnlyTheCurrentFlavourRingIsLit)
{
    // Neither value is the default 1, so each pass moves the parameter away from where it was. The
    // middle ring is checked as unlit in both passes.
    for (const int lit : { 0, 2 })
    {
        setFlavor (lit);
        for (const float scale : { 1.0f, 2.0f })
        {
            const auto image = render (scale);
            writeArtifact (image, "editor/FlavorSelector_" + juce::String (FlavorSelector::zones[lit].label) + "_x" + juce::String (juce::roundToInt (scale)) + ".png");

            for (int i = 0; i < 3; ++i)
            {
                const auto centre = pixelAtDesign (image, scale, (float) FlavorSelector::zones[i].x,
                                                   FlavorSelector::ringCentreY);
                if (i == lit)
                    EXPECT_TRUE (near (centre, theme.colourForLevel (0.55f), 8)) << i << ": " << centre.toString();
                else
                    EXPECT_TRUE (near (centre, theme.backgroundColour, 8)) << i << ": " << centre.toString();

                // The unlit rings keep their level-0.3 outline.
                if (i != lit)
                {
                    // Six units right of the centre lies the ring's outline. This shows that an
                    // unlit ring is still drawn; the check of its dark centre would also pass with
                    // no ring at all.
                    const auto rim = pixelAtDesign (image, scale, (float) FlavorSelector::zones[i].x + 6.0f,
                                                    FlavorSelector::ringCentreY);
                    EXPECT_GT (brightness (rim), brightness (theme.backgroundColour) + 60) << i;
                }
            }
        }
    }
}
