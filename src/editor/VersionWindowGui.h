#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "theme/PhosphorTheme.h"

class PluginProcessor;
class DesktopLauncher;

// The About overlay: a dark rounded panel with the product's hexagon logo,
// name and version, build date, plug-in format and operating system, and a
// link to the maker's site. A click anywhere but on the link hides it; the
// editor sees the visibility change and brings its strips back.
class VersionWindowGui : public juce::Component,
                         public PhosphorTheme::Listener
{
public:
    // The link opens its page through the editor's launcher when one is set.
    class WebLink : public juce::HyperlinkButton
    {
    public:
        DesktopLauncher* launcher = nullptr;

    protected:
        void clicked() override;
    };

    VersionWindowGui (PluginProcessor& processor, PhosphorTheme* theme);
    ~VersionWindowGui() override;

    void themeChanged() override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;

    void setLauncher (DesktopLauncher* launcherToUse) { link.launcher = launcherToUse; }

    // The three text lines: name and version, build date, format and system.
    juce::StringArray getTextLines() const;

    // "<wrapper> plug-in for <first seven characters of the system's name>".
    static juce::String formatLine (const juce::String& wrapperName, const juce::String& systemName);

    // The maker's web address without its scheme, as the link shows it.
    static juce::String makerAddressText();

    static void drawLogo (juce::Graphics& g, const PhosphorTheme& theme, float x, float y, float w, float h);

    WebLink link;
    juce::String versionString { "1.0.0" };
    juce::String buildDate { __DATE__ };
    int showing = 0;
    int designHeight = 250;
    PluginProcessor& processor;
    PhosphorTheme* theme;

private:
    bool isLandscape() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VersionWindowGui)
};
