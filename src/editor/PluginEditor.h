#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

#include "editor/DesktopLauncher.h"
#include "editor/DriveDial.h"
#include "editor/FlavorSelector.h"
#include "editor/MeterRefresh.h"
#include "editor/ReadoutPanel.h"
#include "editor/TooltipStrip.h"
#include "editor/UserGuides.h"
#include "editor/UtilityRow.h"
#include "editor/VersionWindowGui.h"
#include "editor/VorlTopStrip.h"
#include "presets/MPresetManager.h"
#include "processor/DefaultPresetSize.h"
#include "theme/PhosphorLookAndFeel.h"
#include "theme/PhosphorTheme.h"

class PluginProcessor;

// The plug-in's window. Owns the theme, the look-and-feel, the six strips of
// the main view, the About overlay and the preset browser; lays the strips
// out in a 700 x 518 design area scaled uniformly to the window, keeps the
// aspect ratio and the display's size limits, polls the engine's readouts
// every 16 ms, answers the arrow keys and runs the main menu. Message thread
// only.
class PluginEditor : public juce::AudioProcessorEditor,
                     public juce::MultiTimer,
                     public juce::ComponentListener
{
public:
    explicit PluginEditor (PluginProcessor& processor);
    ~PluginEditor() override;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void moved() override;
    void timerCallback (int timerID) override;
    void componentVisibilityChanged (juce::Component& component) override;

    void updateSizeLimits();
    void setMainStripsVisible (bool shouldBeVisible);
    void captureBlurredSnapshot();

    // Timers, keys and meter refresh.
    static constexpr int viewTimerId = 0;
    static constexpr int meterTimerId = 2;
    static constexpr int viewTimerIntervalMs = 500;
    static constexpr int meterTimerIntervalMs = 16;

    void refreshMeters();
    void refreshViewAndHost();

    // Main menu, user guides and default size.
    void showMainMenu();
    void handleMenuResult (int result);
    // The menu's asynchronous result handler; safe to call after the editor
    // was deleted.
    std::function<void (int)> makeMenuCallback();
    void buildUserGuidePaths();
    void openUserGuide (const juce::File& file);
    void showUserGuideMissing();
    DefaultPresetSize::Outcome saveSizeAsDefault (float width, float height);

    // Where pages, documents and dialogs go; the desktop's own unless replaced.
    void setDesktopLauncher (std::unique_ptr<DesktopLauncher> newLauncher);

    // The engine reads of the meter tick; the engine's own unless replaced.
    std::function<MeterReadings()> readMeters;
    std::function<bool()> takeMatchCancelled;

    PluginProcessor& processor;
    std::unique_ptr<DesktopLauncher> desktopLauncher;
    PhosphorTheme theme;
    PhosphorLookAndFeel phosphorLookAndFeel;
    VorlTopStrip topStrip;
    DriveDial driveDial;
    FlavorSelector flavorSelector;
    ReadoutPanel readoutPanel;
    UtilityRow utilityRow;
    TooltipStrip tooltipStrip;
    VersionWindowGui aboutOverlay;
    MPresetManager presetManager;
    juce::LookAndFeel_V4 menuLookAndFeel;
    const juce::Displays::Display* currentDisplay = nullptr;
    juce::Image blurredSnapshot;
    std::array<juce::File, UserGuides::guideCount> userGuideFiles;
    int designHeight = 518;
    int meterTickCount = 0;
    bool lastMatchEngaged = false;
    float trimAtShiftDragStart = 0.0f;

private:
    void showHoverText (const juce::String& text);
    void intensityChanged (float value);
    void restoreIntensity();
    void restoreSize();
    juce::Rectangle<int> currentWorkArea();
    void storeWindowSize();
    juce::RangedAudioParameter* parameter (const juce::String& id) const;
    void stepDrive (bool up, bool fine);
    void stepFlavor (bool up);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
