/*
 * Draws the three flavour zones, lights the current one and turns clicks into parameter changes.
 * The parameter holds the only selection state: a click writes to it through the attachment, whose
 * callback repaints and reports the new index, while paint reads the index afresh. Painting and
 * hit-testing share one set of design coordinates.
 */
#include "editor/FlavorSelector.h"

#include "dsp/FlavourIndex.h"
#include "theme/GlowRenderer.h"
#include "theme/TrackedText.h"

// The order is the parameter's value order, because mouseDown sends the array index as the value.
// Centres lie 110 apart with a half width of 45, which leaves gaps of 20 that belong to no zone.
const FlavorSelector::Zone FlavorSelector::zones[3] = {
    { 126, "VINTAGE", "VINTAGE -- asymmetric warmth and harmonic richness  reach for body and width" },
    { 236, "MODERN", "MODERN -- cleanest response, minimal coloration  reach for transparent loudness" },
    { 346, "SHARP", "SHARP -- defined edge, presence and transient focus  reach for snap and energy" },
};

FlavorSelector::FlavorSelector (PhosphorTheme* themeToUse, juce::RangedAudioParameter* flavor)
    : ParameterWidget (themeToUse, flavor)
{
    // The first update comes from within this constructor, before an owner can have set
    // onFlavorChanged.
    attachToParameter ([this] (float value) {
        if (onFlavorChanged)
            onFlavorChanged (FlavourIndex::fromValue (value));
    });
}

FlavorSelector::~FlavorSelector() = default;

int FlavorSelector::getFlavorIndex() const
{
    if (parameter == nullptr)
        return FlavourIndex::modern;

    const auto& range = parameter->getNormalisableRange();
    // The normalised value must become a plain one first: over a range of 0 to 2, 0.5 gives 1,
    // which is MODERN.
    const float value = range.snapToLegalValue (range.convertFrom0to1 (getFiniteNormalisedValue()));
    return FlavourIndex::fromValue (value);
}

int FlavorSelector::zoneAt (juce::Point<int> p) noexcept
{
    if (p.y < zoneTop || p.y >= zoneBottom)
        return -1;

    // Left edge included, right edge excluded: the first zone covers x from 81 to 170.
    for (int i = 0; i < 3; ++i)
        if (p.x >= zones[i].x - zoneHalfWidth && p.x < zones[i].x + zoneHalfWidth)
            return i;

    return -1;
}

juce::Point<int> FlavorSelector::toDesign (const juce::MouseEvent& event) noexcept
{
    // A local point (110, 20) becomes (126, 400), the middle of VINTAGE's column.
    return event.getPosition() + juce::Point<int> (originX, originY);
}

void FlavorSelector::paint (juce::Graphics& g)
{
    g.addTransform (juce::AffineTransform::translation ((float) -originX, (float) -originY));

    const int lit = getFlavorIndex();
    g.setFont (theme->getFont (13.0f));

    for (int i = 0; i < 3; ++i)
    {
        const auto& zone = zones[i];
        const float x = (float) zone.x;
        const juce::Rectangle<float> ring { x - 6.0f, ringCentreY - 6.0f, 12.0f, 12.0f };

        if (i == lit)
        {
            drawGlowDot (g, litDotGlow, { x, ringCentreY }, 6.0f, theme->colourForLevel (0.55f), 2);
            g.setColour (theme->colourForLevel (0.7f));
            g.drawEllipse (ring, 1.0f);
            drawGlowText (g, litLabelGlow, zone.label, x, 429.0f, 2.0f, theme->colourForLevel (0.7f),
                          juce::Justification::horizontallyCentred);
        }
        else
        {
            g.setColour (theme->colourForLevel (0.3f));
            g.drawEllipse (ring, 1.2f);
            drawTrackedText (g, zone.label, x, 429.0f, 2.0f, juce::Justification::horizontallyCentred);
        }
    }
}

void FlavorSelector::mouseMove (const juce::MouseEvent& event)
{
    if (! onHoverText)
        return;

    const int zone = zoneAt (toDesign (event));
    // Between zones the empty string replaces the last hover text.
    onHoverText (zone >= 0 ? juce::String (zones[zone].hoverText) : juce::String());
}

void FlavorSelector::mouseExit (const juce::MouseEvent&)
{
    if (onHoverText)
        onHoverText ({});
}

void FlavorSelector::mouseDown (const juce::MouseEvent& event)
{
    const int zone = zoneAt (toDesign (event));
    const int current = getFlavorIndex();
    if (zone < 0 || zone == current || attachment == nullptr)
        return;

    // Called before the value is set, so the owner can still save state belonging to the old
    // flavour.
    if (onFlavorClicked)
        onFlavorClicked (current, zone);

    attachment->setValueAsCompleteGesture ((float) zone);
}
