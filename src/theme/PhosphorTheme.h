#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The single source of colour and type of the whole interface: every widget
// asks for the colour of a level (a brightness from 0 to 1) so that one
// intensity setting brightens or dims the whole amber display at once. Owns
// the interface's typeface and the list of themed components to repaint when
// the intensity changes. Message thread only.
class PhosphorTheme
{
public:
    // Implemented by every themed component: repaint when the theme changed.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void themeChanged() = 0;
    };

    PhosphorTheme();

    // The colour of a level, shifted by the intensity along the amber ramp;
    // the level 0.95 is a fixed bright colour whatever the intensity.
    juce::Colour colourForLevel (float level) const;

    // The theme font of nominal height `height`: its real height is
    // height * 1.15 * 1.18.
    juce::Font getFont (float height) const;

    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }
    juce::Typeface::Ptr getTypeface() const { return typeface; }
    float getIntensity() const noexcept { return intensity; }

    // Clamps to -1..+1 and notifies every listener when the value changed.
    // A value that is not finite is refused and changes nothing.
    void setIntensity (float newIntensity);

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    static constexpr float brightLevel = 0.95f;
    static constexpr float fontHeightFactorA = 1.15f;
    static constexpr float fontHeightFactorB = 1.18f;

    float intensity = 0.0f;
    const juce::Colour backgroundColour { 0xff0a0800 };
    juce::Typeface::Ptr typeface;
    juce::ListenerList<Listener, juce::Array<Listener*, juce::DummyCriticalSection>> listeners;

private:
    JUCE_DECLARE_NON_COPYABLE (PhosphorTheme)
};
