#include "editor/DesktopLauncher.h"

bool SystemDesktopLauncher::openWebPage (const juce::URL& page)
{
    return page.launchInDefaultBrowser();
}

bool SystemDesktopLauncher::openDocument (const juce::File& fileOrFolder)
{
    // File::startAsProcess would run a document whose executable bit is set;
    // a file URL always goes to the desktop's opener instead.
    return urlForDocument (fileOrFolder).launchInDefaultBrowser();
}

juce::URL SystemDesktopLauncher::urlForDocument (const juce::File& fileOrFolder)
{
    // The framework passes the URL to the shell inside double quotes, where a
    // "$" would still be expanded.
    return juce::URL (juce::URL (fileOrFolder).toString (false).replace ("$", "%24"));
}

void SystemDesktopLauncher::launchDialog (juce::DialogWindow::LaunchOptions& options)
{
    options.launchAsync();
}

void SystemDesktopLauncher::showWarning (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, message);
}
