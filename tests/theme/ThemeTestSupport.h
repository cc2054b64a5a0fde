#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

// Drawing helpers for the theme and widget tests: paint into an image, look
// at its pixels, keep it as a PNG file for a person to look at.
namespace ThemeTestSupport
{
inline juce::Image blankImage (int width, int height, juce::Colour fill = juce::Colour (0xff0a0800))
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (fill);
    return image;
}

// The component painted with its children, the way its window would.
inline juce::Image paintComponent (juce::Component& component, juce::Colour background = juce::Colour (0xff0a0800))
{
    auto image = blankImage (juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), background);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

inline void writeArtifact (const juce::Image& image, const juce::String& fileName)
{
    const auto file = juce::File (K48_TEST_ARTIFACTS_DIR).getChildFile (fileName);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat png;
    ASSERT_TRUE (png.writeImageToStream (image, out));
}

inline bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance
        && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
}

// Pixels of the area within `tolerance` of the colour on every channel.
inline int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 6)
{
    area = area.getIntersection (image.getBounds());
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (near (image.getPixelAt (x, y), colour, tolerance))
                ++count;
    return count;
}

// Pixels of the area that differ from the colour by more than `tolerance`.
inline int countDifferent (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 6)
{
    area = area.getIntersection (image.getBounds());
    return area.getWidth() * area.getHeight() - countNear (image, area, colour, tolerance);
}

// Smallest rectangle holding every pixel that differs from the colour.
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Colour background, int tolerance = 6)
{
    juce::Rectangle<int> bounds;
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! near (image.getPixelAt (x, y), background, tolerance))
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                bounds = any ? bounds.getUnion (pixel) : pixel;
                any = true;
            }
    return bounds;
}

inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

inline int brightness (juce::Colour c)
{
    return (int) c.getRed() + (int) c.getGreen() + (int) c.getBlue();
}
} // namespace ThemeTestSupport
