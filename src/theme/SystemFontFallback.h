#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

// The installed typefaces that draw what the interface's own typeface cannot
// (Japanese, Chinese, Korean, ...), found through fontconfig on Linux; other
// systems find none here. Each character is looked up once; a typeface found
// for one character is tried first for the next, so a line of one script
// uses one typeface. Typefaces are numbered from 0 in the order they were
// found and kept while this object lives. Any thread (text is measured and
// drawn wherever a component paints).
class SystemFontFallback
{
public:
    SystemFontFallback();
    ~SystemFontFallback();

    // The number of the typeface that has a glyph for the character, -1 when
    // no installed typeface has one.
    int indexFor (juce::juce_wchar character);

    // The typeface of that number (null for any other number).
    juce::Typeface::Ptr typeface (int index) const;

private:
    struct Found;
    std::unique_ptr<Found> found;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (SystemFontFallback)
};
