#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The preset browser's one way to report a failed file operation: an
// asynchronous warning box with one button and no callback, so the operation
// goes on (or returns) at once. Tests put a recorder in its place, so no test
// opens a window. Message thread only.
namespace BrowserAlerts
{
using WarningHandler = std::function<void (const juce::String& title, const juce::String& text)>;

void showWarning (const juce::String& title, const juce::String& text);

// Replaces the desktop's warning box; an empty handler restores it. Returns
// the handler that was in place.
WarningHandler setWarningHandler (WarningHandler newHandler);
} // namespace BrowserAlerts
