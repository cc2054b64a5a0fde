#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "theme/PhosphorTheme.h"

class PluginProcessor;

// The preset browser panel as the editor sees it: the current preset's name
// over the upper middle of the window, the first-instance Default-preset
// load, the red-dot reset and the flag that asks the editor to store its
// window size after a preset was loaded or saved. Clicks on its empty areas
// fall through to the editor below.
class MPresetManager : public juce::Component
{
public:
    explicit MPresetManager (PluginProcessor& processor);
    ~MPresetManager() override;

    // Raised whenever a current preset is recorded; the editor's paint reads
    // and clears it.
    bool sizeSaveRequested = false;

    void setTheme (PhosphorTheme* newTheme);

    // Shows the preset name stored in the state ("-1" when there is none).
    void refreshPresetNameFromState();

    void clearRedDot();

    // In an AAX host, on a state without "EXTRA" entries: creates the Default
    // preset when missing, loads it and shows its name.
    void loadDefaultPresetIfNewInstance();

    const juce::String& getPresetName() const noexcept { return presetName; }

    void paint (juce::Graphics& g) override;

private:
    PluginProcessor& processor;
    PhosphorTheme* theme = nullptr;
    juce::String presetName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MPresetManager)
};
