/*
 * Computes the editor's opening size and resize limits as plain functions with no shared state.
 * Width leads and height follows from the default ratio. workAreaFor yields the rectangle that
 * fitToWorkArea and limitsForWorkArea take, and an empty one means "no display" to both.
 */
#include "editor/EditorSizing.h"

namespace EditorSizing
{
int heightForWidth (int width) noexcept
{
    return juce::roundToInt ((double) width * (double) defaultHeight / (double) defaultWidth);
}

Size sizeFromStoredWidth (const juce::var& storedWidth)
{
    // Text that is no number converts to 0, so it takes the default width below.
    int width = (int) storedWidth;
    if (width <= 0)
        width = defaultWidth;
    width = juce::jmax (width, minimumWidth);
    return { width, heightForWidth (width) };
}

Size fitToWorkArea (Size size, juce::Rectangle<int> workArea) noexcept
{
    if (workArea.isEmpty())
        return size;

    const float availableWidth = (float) workArea.getWidth();
    const float availableHeight = (float) workArea.getHeight();

    if ((float) size.width > 0.9f * availableWidth)
    {
        size.width = (int) (0.9f * availableWidth);
        size.height = (int) (0.9f * availableWidth * (float) defaultHeight / (float) defaultWidth);
    }

    // Tested after the width step, on the already reduced height. This step only shrinks the width
    // further, so the width limit still holds.
    if ((float) size.height > 0.9f * availableHeight)
    {
        size.height = (int) (0.9f * availableHeight);
        size.width = (int) (0.9f * availableHeight * (float) defaultWidth / (float) defaultHeight);
    }

    return size;
}

Limits limitsForWorkArea (juce::Rectangle<int> workArea) noexcept
{
    if (workArea.isEmpty())
        return { minimumWidth, minimumHeight, unlimited, unlimited };

    const float fitWidth = 0.9f * (float) workArea.getWidth();
    const float fitHeight = 0.9f * (float) workArea.getHeight();

    // On a work area 600 wide, fitWidth is 540, so minimum and maximum both become 540 and never
    // cross.
    return { (int) juce::jmin (fitWidth, (float) minimumWidth),
             (int) juce::jmin (fitHeight, (float) minimumHeight),
             (int) fitWidth,
             (int) fitHeight };
}

const juce::Displays::Display* findDisplay (const juce::Displays& displays, juce::Rectangle<int> screenArea)
{
    return displays.getDisplayForRect (screenArea, false);
}

juce::Rectangle<int> workAreaFor (const juce::Displays& displays, juce::Rectangle<int> screenArea)
{
    if (const auto* display = findDisplay (displays, screenArea))
        return display->userArea;

    return displays.getRectangleList (true).getBounds();
}
} // namespace EditorSizing
