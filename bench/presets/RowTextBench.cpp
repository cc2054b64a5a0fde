// The text of one preset row laid out as the browser's list lays it out (the
// glyphs and their places for a name, cut to the row's width), in the theme's
// typeface alone (as before it fell back to installed typefaces) and with its
// fallback: a Latin name, and a Japanese name that the fallback typeface
// draws. Painting reuses such layouts from the framework's cache, so this is
// the cost of a name the list has not shown before.

#include <benchmark/benchmark.h>
#include <juce_graphics/juce_graphics.h>

#include <FontData.h>

#include "theme/JuceCompat.h"
#include "theme/ThemeTypeface.h"

namespace
{
const char* const latinName = "Loud Master 3.7 dB";
const char* const japaneseName = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x83\x97\xe3\x83\xaa\xe3\x82\xbb\xe3\x83\x83\xe3\x83\x88";

void layOutRow (benchmark::State& state, juce::Typeface::Ptr typeface, const char* utf8Name)
{
    const auto font = JuceCompat::makeFont (typeface, 13.6f);
    const auto name = juce::String (juce::CharPointer_UTF8 (utf8Name));
    for (auto _ : state)
    {
        juce::GlyphArrangement line;
        line.addCurtailedLineOfText (font, name, 0.0f, 0.0f, 210.0f, true);
        benchmark::DoNotOptimize (line.getNumGlyphs());
    }
}

// Made for each run and released with it, before the framework shuts down.
juce::Typeface::Ptr embeddedAlone()
{
    return juce::Typeface::createSystemTypefaceFor (FontData::VT323Regular_ttf,
                                                    static_cast<size_t> (FontData::VT323Regular_ttfSize));
}

void latinRowInTheEmbeddedTypefaceAlone (benchmark::State& state)
{
    layOutRow (state, embeddedAlone(), latinName);
}

void latinRowWithFallback (benchmark::State& state)
{
    layOutRow (state, ThemeTypeface::get(), latinName);
}

void japaneseRowWithFallback (benchmark::State& state)
{
    layOutRow (state, ThemeTypeface::get(), japaneseName);
}
} // namespace

BENCHMARK (latinRowInTheEmbeddedTypefaceAlone)->Unit (benchmark::kMicrosecond);
BENCHMARK (latinRowWithFallback)->Unit (benchmark::kMicrosecond);
BENCHMARK (japaneseRowWithFallback)->Unit (benchmark::kMicrosecond);
