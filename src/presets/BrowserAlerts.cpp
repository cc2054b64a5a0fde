/*
 * Passes warnings to the installed handler or, when there is none, to an asynchronous JUCE alert
 * box.
 */
#include "presets/BrowserAlerts.h"

#include <utility>

namespace
{
BrowserAlerts::WarningHandler& currentHandler()
{
    static BrowserAlerts::WarningHandler handler;
    return handler;
}
} // namespace

void BrowserAlerts::showWarning (const juce::String& title, const juce::String& text)
{
    if (auto& handler = currentHandler())
    {
        handler (title, text);
        return;
    }

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, text);
}

BrowserAlerts::WarningHandler BrowserAlerts::setWarningHandler (WarningHandler newHandler)
{
    // Returns the previous handler so that a caller can put it back later; setting an empty one
    // brings the alert box back.
    return std::exchange (currentHandler(), std::move (newHandler));
}
