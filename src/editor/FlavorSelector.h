#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "editor/ParameterWidget.h"
#include "theme/GlowRenderer.h"

// The three clip flavours under the DRIVE dial (0 VINTAGE, 1 MODERN, 2 SHARP),
// each a small ring with its name; the current one is lit. A click on another
// flavour sets the Flavor parameter as one complete gesture. Drawn and
// hit-tested in the editor's design coordinates (the selector sits at 16, 380).
class FlavorSelector : public ParameterWidget
{
public:
    FlavorSelector (PhosphorTheme* theme, juce::RangedAudioParameter* flavor);
    ~FlavorSelector() override;

    std::function<void (int index)> onFlavorChanged; // the parameter's value reached the selector
    std::function<void (const juce::String&)> onHoverText;
    std::function<void (int oldIndex, int newIndex)> onFlavorClicked; // before the parameter changes

    // The parameter's flavour, rounded and clamped to 0..2.
    int getFlavorIndex() const;

    // The zone containing a design point, or -1.
    static int zoneAt (juce::Point<int> designPoint) noexcept;

    struct Zone
    {
        int x;
        const char* label;
        const char* hoverText;
    };
    static const Zone zones[3];

    static constexpr int originX = 16;
    static constexpr int originY = 380;
    static constexpr int zoneTop = 396;
    static constexpr int zoneBottom = 435;
    static constexpr int zoneHalfWidth = 45;
    static constexpr float ringCentreY = 408.0f;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    // The lit zone's halos, kept while the zone stays lit: the dial's repaints
    // reach the selector's top row.
    GlowCache litDotGlow;
    GlowCache litLabelGlow;

    static juce::Point<int> toDesign (const juce::MouseEvent& event) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlavorSelector)
};
