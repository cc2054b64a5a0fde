#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#if JUCE_LINUX
 #include <dlfcn.h>
#endif

#include "editor/DesktopLauncher.h"
#include "editor/EditorSizing.h"
#include "editor/PluginEditor.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetStore.h"
#include "support/ProcessorParameters.h"

namespace juce
{
// The framework's own step of its message loop (the modal loop helpers are
// compiled out of this build).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace EditorTestSupport
{
// Runs queued messages and due timers for a while.
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
}

// Runs queued messages and due timers until the condition holds or the time
// is up; true when it held.
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
    }
    return true;
}

// A plug-in process gets no X error handler from the framework (the host
// installs one); without it Xlib ends the process on the first harmless
// error, such as a window-manager atom that a bare X server lacks. The tests
// install a quiet one as a host would.
inline void ignoreXErrorsLikeAHost()
{
#if JUCE_LINUX
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_NOLOAD))
    {
        if (auto* setHandler = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
            setHandler ([] (void*, void*) { return 0; });
        dlclose (x11);
    }
#endif
}

// True when there is a screen to open windows on (under xvfb-run).
inline bool hasDisplay()
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return false;
    ignoreXErrorsLikeAHost();
    return true;
}

// Puts a component on the desktop (under xvfb-run), visible, for as long as
// it lives: a text editor grabs the keyboard focus when it opens, which only
// a showing component can take.
struct ShownOnDesktop
{
    explicit ShownOnDesktop (juce::Component& componentToShow) : component (componentToShow)
    {
        hasDisplay(); // the window system loaded, the quiet error handler installed
        component.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        component.setVisible (true);
    }
    ~ShownOnDesktop() { component.removeFromDesktop(); }

    juce::Component& component;
    ShownOnDesktop (const ShownOnDesktop&) = delete;
    ShownOnDesktop& operator= (const ShownOnDesktop&) = delete;
};

// Stands in for the desktop: records what would have been opened.
struct RecordingLauncher : DesktopLauncher
{
    struct Dialog
    {
        juce::String title;
        juce::String text;
        juce::Rectangle<int> contentBounds;
        juce::Colour background;
        juce::Colour textColour;
        bool escapeCloses = false;
        bool nativeTitleBar = false;
        bool resizable = true;
        bool centredAroundNothing = false;
    };

    std::vector<juce::URL> pages;
    std::vector<juce::File> documents;
    std::vector<Dialog> dialogs;
    std::vector<juce::String> warnings;

    bool openWebPage (const juce::URL& page) override
    {
        pages.push_back (page);
        return true;
    }

    bool openDocument (const juce::File& fileOrFolder) override
    {
        documents.push_back (fileOrFolder);
        return true;
    }

    void launchDialog (juce::DialogWindow::LaunchOptions& options) override
    {
        Dialog dialog;
        dialog.title = options.dialogTitle;
        dialog.background = options.dialogBackgroundColour;
        dialog.escapeCloses = options.escapeKeyTriggersCloseButton;
        dialog.nativeTitleBar = options.useNativeTitleBar;
        dialog.resizable = options.resizable;
        dialog.centredAroundNothing = options.componentToCentreAround == nullptr;
        if (auto* label = dynamic_cast<juce::Label*> (options.content.get()))
        {
            dialog.text = label->getText();
            dialog.contentBounds = label->getBounds();
            dialog.textColour = label->findColour (juce::Label::textColourId);
        }
        dialogs.push_back (dialog);
    }

    void showWarning (const juce::String& title, const juce::String& message) override
    {
        warnings.push_back (title + ": " + message);
    }
};

// What the host sees of gestures and display updates.
struct HostRecorder : juce::AudioProcessorListener
{
    std::vector<juce::String> events; // "begin <index>" / "end <index>"
    std::vector<int> openGestures = std::vector<int> (16, 0);
    bool nested = false;
    bool unmatchedEnd = false;
    int displayUpdates = 0;
    ChangeDetails lastDetails;

    std::vector<std::pair<int, float>> parameterChanges;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        parameterChanges.emplace_back (index, value);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        ++displayUpdates;
        lastDetails = details;
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ("begin " + juce::String (index));
        if (openGestures[(size_t) index]++ > 0)
            nested = true;
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ("end " + juce::String (index));
        if (--openGestures[(size_t) index] < 0)
            unmatchedEnd = true;
    }

    bool allClosed() const
    {
        for (auto open : openGestures)
            if (open != 0)
                return false;
        return true;
    }
};

// The preset root of this test process, emptied: every processor built
// afterwards starts from a Default preset of its own making.
inline void clearPresetRoot()
{
    const auto* home = std::getenv ("HOME");
    ASSERT_NE (home, nullptr);
    ASSERT_TRUE (juce::String (home).contains ("k48vorl-test-home")) << "refusing to touch a real home folder";

    const auto makerFolder = PresetStore::getPresetRoot().getParentDirectory();
    ASSERT_TRUE (makerFolder.isAChildOf (juce::File (home)));
    makerFolder.deleteRecursively();
}

inline juce::RangedAudioParameter& parameterOf (PluginProcessor& processor, const juce::String& id)
{
    return *processor.valueTreeState.getParameter (id);
}

inline float plainValue (PluginProcessor& processor, const juce::String& id)
{
    auto& p = parameterOf (processor, id);
    return p.convertFrom0to1 (p.getValue());
}

// A processor and its editor, the editor built on demand so that a test can
// prepare the state first; the launcher records instead of opening.
struct EditorFixture : ::testing::Test
{
    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<PluginEditor> editor;
    RecordingLauncher* launcher = nullptr;
    HostRecorder host;

    void SetUp() override
    {
        clearPresetRoot();
        processor = std::make_unique<PluginProcessor>();
        processor->addListener (&host);
    }

    void TearDown() override
    {
        closeEditor();
        processor->removeListener (&host);
        processor.reset();
    }

    PluginEditor& openEditor()
    {
        editor = std::make_unique<PluginEditor> (*processor);
        auto recording = std::make_unique<RecordingLauncher>();
        launcher = recording.get();
        editor->setDesktopLauncher (std::move (recording));
        return *editor;
    }

    void closeEditor()
    {
        editor.reset();
        launcher = nullptr;
    }

    juce::var entry (const juce::String& key) const { return processor->getStateEntry (key, extraTypeName); }
    void setEntry (const juce::String& key, const juce::var& value) { processor->setStateEntry (value, key, extraTypeName); }
};
} // namespace EditorTestSupport
