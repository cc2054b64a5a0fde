#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one way the editor hands something to the desktop: a web page to the
// default browser, a document or a folder to the desktop's opener, a dialog
// or a warning to the window system. Documents are always opened, never
// executed, whatever their permission bits say. Tests put a recording
// launcher in its place, so no test starts a process or opens a window.
class DesktopLauncher
{
public:
    virtual ~DesktopLauncher() = default;

    virtual bool openWebPage (const juce::URL& page) = 0;
    virtual bool openDocument (const juce::File& fileOrFolder) = 0;

    // Opens the dialog without waiting; it deletes itself when closed.
    virtual void launchDialog (juce::DialogWindow::LaunchOptions& options) = 0;
    virtual void showWarning (const juce::String& title, const juce::String& message) = 0;
};

// The desktop's own handlers (on Linux through xdg-open).
class SystemDesktopLauncher : public DesktopLauncher
{
public:
    bool openWebPage (const juce::URL& page) override;
    bool openDocument (const juce::File& fileOrFolder) override;
    void launchDialog (juce::DialogWindow::LaunchOptions& options) override;
    void showWarning (const juce::String& title, const juce::String& message) override;

    // The file's URL as handed to the opener; shell-active characters that
    // a file URL may keep ("$") are percent-encoded.
    static juce::URL urlForDocument (const juce::File& fileOrFolder);
};
