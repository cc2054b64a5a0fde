// The theme's typeface and the installed typeface that draws what it lacks:
// text it has glyphs for draws exactly as the embedded typeface alone draws
// it; Japanese text, which it has none for, draws visibly at the same height
// and in the same colour.

#include <gtest/gtest.h>

#include <FontData.h>

#include "theme/JuceCompat.h"
#include "theme/ThemeTestSupport.h"
#include "theme/ThemeTypeface.h"

using namespace ThemeTestSupport;

namespace
{
const juce::Colour ink { 0xffffe99b };
const juce::Colour background { 0xff0a0800 };
constexpr float fontHeight = 22.0f;

juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

// The embedded typeface alone, as the theme made it before it fell back.
juce::Typeface::Ptr embeddedAlone()
{
    return juce::Typeface::createSystemTypefaceFor (FontData::VT323Regular_ttf,
                                                    static_cast<size_t> (FontData::VT323Regular_ttfSize));
}

// Makes a typeface everyone's default, as the editor does with the theme's,
// for as long as it lives; the framework's glyph caches start afresh.
struct DefaultTypeface
{
    explicit DefaultTypeface (juce::Typeface::Ptr typeface)
    {
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (typeface);
        juce::Typeface::clearTypefaceCache();
    }
    ~DefaultTypeface()
    {
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (nullptr);
        juce::Typeface::clearTypefaceCache();
    }
};

// One line of text as a list row draws it: the default font, left aligned,
// cut with an ellipsis. Laid out here rather than by Graphics::drawText,
// whose cache of laid-out lines knows fonts by name and size only and would
// hand the second typeface the first one's layout.
juce::Image drawLine (const juce::String& text)
{
    auto image = blankImage (360, 36, background);
    juce::Graphics g (image);
    g.setColour (ink);
    juce::GlyphArrangement line;
    line.addCurtailedLineOfText (JuceCompat::makeDefaultFont (fontHeight), text, 0.0f, 0.0f, 352.0f, true);
    line.justifyGlyphs (0, line.getNumGlyphs(), 4.0f, 0.0f, 352.0f, 36.0f, juce::Justification::centredLeft);
    line.draw (g);
    return image;
}

int inkPixels (const juce::Image& image)
{
    return countDifferent (image, image.getBounds(), background, 40);
}
} // namespace

TEST (ThemeTypefaceFallback, TextTheEmbeddedTypefaceHasDrawsExactlyAsItAloneDrawsIt)
{
    const auto theme = ThemeTypeface::get();
    ASSERT_NE (theme, nullptr);
    EXPECT_EQ (theme->getName(), embeddedAlone()->getName());

    for (const auto* text : { "Loud Master 3.7 dB", "Mix 1.5(2) - Bass & Keys", "\xc3\x89t\xc3\xa9 \xc3\xa0 l'\xc3\xa9glise \xc3\x9f" })
    {
        SCOPED_TRACE (text);
        const auto line = utf8 (text);
        juce::Image before, after;
        {
            const DefaultTypeface alone (embeddedAlone());
            before = drawLine (line);
        }
        {
            const DefaultTypeface withFallback (theme);
            after = drawLine (line);
        }
        EXPECT_GT (inkPixels (before), 100);
        EXPECT_TRUE (samePixels (before, after));

        // The same glyphs at the same places, and the same width.
        juce::Array<int> glyphsBefore, glyphsAfter;
        juce::Array<float> offsetsBefore, offsetsAfter;
        embeddedAlone()->getGlyphPositions (line, glyphsBefore, offsetsBefore);
        theme->getGlyphPositions (line, glyphsAfter, offsetsAfter);
        EXPECT_EQ (glyphsBefore, glyphsAfter);
        EXPECT_EQ (offsetsBefore, offsetsAfter);
        EXPECT_FLOAT_EQ (embeddedAlone()->getStringWidth (line), theme->getStringWidth (line));

        if (line.startsWith ("Loud"))
        {
            writeArtifact (before, "typeface_latin_row_before_fallback.png");
            writeArtifact (after, "typeface_latin_row_with_fallback.png");
        }
    }
}

#if JUCE_LINUX
TEST (ThemeTypefaceFallback, JapaneseTextDrawsInAnInstalledTypefaceAtTheSameHeightAndColour)
{
    const auto japanese = utf8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x83\x97\xe3\x83\xaa\xe3\x82\xbb\xe3\x83\x83\xe3\x83\x88"); // 日本語プリセット
    const auto mixed = utf8 ("Mix \xe6\x97\xa5\xe6\x9c\xac 1.5"); // Mix 日本 1.5
    ASSERT_FALSE (ThemeTypeface::hasGlyph (japanese[0]));

    juce::Image before, after, mixedAfter, latinPart;
    {
        const DefaultTypeface alone (embeddedAlone());
        before = drawLine (japanese);
    }
    {
        const DefaultTypeface withFallback (ThemeTypeface::get());
        after = drawLine (japanese);
        mixedAfter = drawLine (mixed);
        latinPart = drawLine ("Mix ");
    }
    writeArtifact (before, "typeface_japanese_row_before_fallback.png");
    writeArtifact (after, "typeface_japanese_row_with_fallback.png");
    writeArtifact (mixedAfter, "typeface_mixed_row_with_fallback.png");

    // Nothing at all before; glyphs for all eight characters now.
    EXPECT_EQ (inkPixels (before), 0);
    EXPECT_GT (inkPixels (after), 400);
    const auto inked = inkBounds (after, background, 40);
    EXPECT_GT (inked.getWidth(), 8 * fontHeight * 0.6f);

    // In the colour asked for, and within the line the theme's font takes:
    // nothing above its ascent or below its descent.
    EXPECT_GT (countNear (after, after.getBounds(), ink, 6), 80);
    const auto font = JuceCompat::makeFont (ThemeTypeface::get(), fontHeight);
    const float top = (36.0f - font.getHeight()) * 0.5f;
    EXPECT_GE ((float) inked.getY(), std::floor (top) - 1.0f);
    EXPECT_LE ((float) inked.getBottom(), std::ceil (top + font.getHeight()) + 1.0f);
    EXPECT_GT (inked.getHeight(), fontHeight * 0.5f);

    // In mixed text the Latin part keeps its pixels and the Japanese part
    // follows it.
    const int latinRight = inkBounds (latinPart, background, 40).getRight();
    EXPECT_TRUE (samePixels (mixedAfter.getClippedImage ({ 0, 0, latinRight + 1, 36 }),
                             latinPart.getClippedImage ({ 0, 0, latinRight + 1, 36 })));
    EXPECT_GT (countDifferent (mixedAfter, { latinRight + 2, 0, 60, 36 }, background, 40), 100);

    // Width is measured the way it is drawn.
    EXPECT_GT (ThemeTypeface::get()->getStringWidth (japanese), 8 * 0.5f);
}
#endif
