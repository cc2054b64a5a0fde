#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "editor/FineTuneSlider.h"
#include "editor/PhosphorButtons.h"
#include "theme/PhosphorTheme.h"

// The header of the plug-in window: the glowing title, the maker's line, the
// current channel format, the INTENSITY control that brightens or dims the
// whole display, and the menu button. Laid out and hit-tested in its own
// 700 x 80 design coordinates; it paints no background of its own.
class VorlTopStrip : public juce::Component,
                     public PhosphorTheme::Listener
{
public:
    // Draws the INTENSITY slider as the phosphor slider with its mark and the
    // origin of its value line at the default 55 % instead of the centre.
    class IntensityLaf : public juce::LookAndFeel_V4
    {
    public:
        explicit IntensityLaf (PhosphorTheme* themeToUse) : theme (themeToUse) {}

        void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                               float sliderPos, float minSliderPos, float maxSliderPos,
                               juce::Slider::SliderStyle style, juce::Slider& slider) override;

        static constexpr float markProportion = 0.55f;

        PhosphorTheme* theme;
    };

    explicit VorlTopStrip (PhosphorTheme* theme);
    ~VorlTopStrip() override;

    void setChannelFormat (const juce::String& text);
    const juce::String& getChannelFormat() const noexcept { return channelFormatText; }

    // The hover text of a point in the strip's coordinates; overSlider is
    // true when the mouse event came from the INTENSITY slider.
    juce::String hoverTextAt (juce::Point<int> position, bool overSlider) const;

    void themeChanged() override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    static constexpr float defaultIntensity = 55.0f;

    static const juce::String titleHoverText;
    static const juce::String intensityHoverText;
    static const juce::String channelFormatHoverText;
    static const juce::String menuHoverText;

    std::function<void (float)> onIntensityChanged;
    std::function<void (const juce::String&)> onHoverText;
    std::function<void()> onMenuClicked;
    PhosphorTheme* theme;
    IntensityLaf intensityLaf;
    FineTuneSlider intensitySlider;
    PhosphorMenuButton menuButton;
    juce::String channelFormatText { "-" };

private:
    void sendHoverText (const juce::MouseEvent& event);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VorlTopStrip)
};
