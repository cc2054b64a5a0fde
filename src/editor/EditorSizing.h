#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "processor/DefaultPresetSize.h"

// The window's size rules: a 700 x 518 design area drawn at any width with a
// fixed aspect ratio, a stored width read back on opening, and limits taken
// from the work area of the display that holds the window. A missing display
// (a headless host or render server) leaves the size as stored and the
// maximum open, so the window never collapses to nothing.
namespace EditorSizing
{
constexpr int designWidth = 700;
constexpr int designHeight = 518;
constexpr int defaultWidth = DefaultPresetSize::initialWidth;
constexpr int defaultHeight = DefaultPresetSize::initialHeight;
constexpr int minimumWidth = 624;
constexpr int minimumHeight = 462;
constexpr double aspectRatio = (double) defaultWidth / (double) defaultHeight;

// The framework's own "no limit" for a bounds constrainer.
constexpr int unlimited = 0x3fffffff;

struct Size
{
    int width = 0;
    int height = 0;

    bool operator== (const Size& other) const noexcept { return width == other.width && height == other.height; }
};

struct Limits
{
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;

    bool operator== (const Limits& other) const noexcept
    {
        return minWidth == other.minWidth && minHeight == other.minHeight
            && maxWidth == other.maxWidth && maxHeight == other.maxHeight;
    }
};

// The height that keeps the aspect ratio at this width.
int heightForWidth (int width) noexcept;

// The opening size from the stored "qv_k48_wwidth" entry: a missing (-1),
// zero, negative or non-numeric width gives 780, a narrower one 624; the
// height follows from the width.
Size sizeFromStoredWidth (const juce::var& storedWidth);

// Shrinks the size to 90 % of the work area, first by width, then by
// height. An empty work area (no display) leaves the size alone.
Size fitToWorkArea (Size size, juce::Rectangle<int> workArea) noexcept;

// Resize limits for a work area: at most 90 % of it, at least 624 x 462 but
// never more than the maximum. An empty work area keeps the minimum and
// sets no maximum.
Limits limitsForWorkArea (juce::Rectangle<int> workArea) noexcept;

// The display whose area overlaps the screen rectangle most, or null when
// there is no display at all.
const juce::Displays::Display* findDisplay (const juce::Displays& displays, juce::Rectangle<int> screenArea);

// The work area (user area) of that display; without one the bounding box
// of all displays' user areas, which is empty when there are none.
juce::Rectangle<int> workAreaFor (const juce::Displays& displays, juce::Rectangle<int> screenArea);
} // namespace EditorSizing
