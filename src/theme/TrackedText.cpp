#include "theme/TrackedText.h"

#include "theme/ThemeTypeface.h"

#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
// Characters the embedded font lacks would draw as nothing (or as a glyph of
// whatever font the system finds); the theme draws them as shapes of its own
// in a cell as wide as its other characters.
bool needsOwnShape (const juce::Font& font, juce::juce_wchar character)
{
    return ! juce::CharacterFunctions::isWhitespace (character)
        && ThemeTypeface::isThemeFont (font)
        && ! ThemeTypeface::hasGlyph (character);
}

float glyphArrangementAdvance (const juce::Font& font, juce::juce_wchar character)
{
    juce::String pair;
    pair << juce::String::charToString (character) << "|";
    juce::GlyphArrangement glyphs;
    glyphs.addCurtailedLineOfText (font, pair, 0.0f, 0.0f, 1.0e10f, false);
    const int count = glyphs.getNumGlyphs();
    return count > 0 ? glyphs.getGlyph (count - 1).getLeft() : 0.0f;
}

juce::Path triangle (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    juce::Path p;
    p.addTriangle (a, b, c);
    return p;
}

// The shape of a character the font lacks, for a cell of width `advance`
// whose left edge is x and whose baseline is y.
juce::Path ownShape (const juce::Font& font, juce::juce_wchar character, float x, float y, float advance)
{
    const float capHeight = font.getAscent() * 0.62f;
    const float stroke = juce::jmax (1.0f, font.getHeight() * 0.06f);
    const float left = x + advance * 0.12f;
    const float right = x + advance * 0.88f;
    const float midX = (left + right) * 0.5f;
    const float top = y - capHeight;
    const float midY = y - capHeight * 0.5f;

    auto outline = [stroke] (const juce::Path& shape) {
        juce::Path stroked;
        juce::PathStrokeType (stroke, juce::PathStrokeType::mitered).createStrokedPath (stroked, shape);
        return stroked;
    };
    auto arrow = [&] (juce::Point<float> from, juce::Point<float> to) {
        juce::Path shaft;
        shaft.addArrow ({ from, to }, stroke, stroke * 4.0f, stroke * 3.5f);
        return shaft;
    };

    switch (character)
    {
        case 0x25b2: return triangle ({ midX, top }, { right, y }, { left, y }); // black up
        case 0x25b3: return outline (triangle ({ midX, top }, { right, y }, { left, y })); // white up
        case 0x25b6:
        case 0x25b8:
        case 0x25ba:
            return triangle ({ left, top }, { right, midY }, { left, y }); // black right
        case 0x25b7: return outline (triangle ({ left, top }, { right, midY }, { left, y })); // white right
        case 0x25bc: return triangle ({ left, top }, { right, top }, { midX, y }); // black down
        case 0x25bd: return outline (triangle ({ left, top }, { right, top }, { midX, y })); // white down
        case 0x25c0:
        case 0x25c2:
        case 0x25c4:
            return triangle ({ right, top }, { right, y }, { left, midY }); // black left
        case 0x25c1: return outline (triangle ({ right, top }, { right, y }, { left, midY })); // white left
        case 0x2190: return arrow ({ right, midY }, { left, midY });
        case 0x2191: return arrow ({ midX, y }, { midX, top });
        case 0x2192: return arrow ({ left, midY }, { right, midY });
        case 0x2193: return arrow ({ midX, top }, { midX, y });
        default: break;
    }

    // Anything else: the hollow box fonts show for a missing glyph.
    juce::Path box;
    box.addRectangle (left, top, right - left, capHeight);
    return outline (box);
}

// Laying out a glyph to measure it costs more than drawing it: the widgets
// measure the same few characters in the same few fonts on every repaint,
// so each thread keeps the advances it measured.
// (The fonts are kept as plain values, not as fonts, so that nothing holds a
// typeface after the framework has shut down.)
struct MeasuredFont
{
    const void* typeface;
    juce::String style;
    float height, horizontalScale, kerning;

    explicit MeasuredFont (const juce::Font& font)
        : typeface (font.getTypefacePtr().get()), style (font.getTypefaceStyle()), height (font.getHeight()),
          horizontalScale (font.getHorizontalScale()), kerning (font.getExtraKerningFactor()) {}

    bool operator== (const MeasuredFont& other) const
    {
        return typeface == other.typeface && height == other.height && horizontalScale == other.horizontalScale
            && kerning == other.kerning && style == other.style;
    }
};

float cachedAdvance (const juce::Font& font, juce::juce_wchar character)
{
    thread_local std::unordered_map<juce::juce_wchar, std::vector<std::pair<MeasuredFont, float>>> measured;
    auto& fonts = measured[character];
    const MeasuredFont key (font);
    for (const auto& entry : fonts)
        if (entry.first == key)
            return entry.second;

    constexpr size_t fontsPerCharacter = 32;
    if (fonts.size() >= fontsPerCharacter)
        fonts.clear();
    const float advance = glyphArrangementAdvance (font, character);
    fonts.emplace_back (key, advance);
    return advance;
}

float advanceOfDrawableFont (const juce::Font& font, juce::juce_wchar character)
{
    if (needsOwnShape (font, character))
        return cachedAdvance (font, '0');
    return cachedAdvance (font, character);
}

float widthOfDrawableFont (const juce::Font& font, const juce::String& text, float tracking)
{
    float width = 0.0f;
    int count = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        width += advanceOfDrawableFont (font, p.getAndAdvance());
        ++count;
    }
    return count > 1 ? width + tracking * (float) (count - 1) : width;
}

void drawCharacter (juce::Graphics& g, const juce::Font& font, juce::juce_wchar character,
                    float x, float baselineY, float advance)
{
    const int px = juce::roundToInt (x);
    const int py = juce::roundToInt (baselineY);
    if (needsOwnShape (font, character))
        g.fillPath (ownShape (font, character, (float) px, (float) py, advance));
    else
        g.drawSingleLineText (juce::String::charToString (character), px, py, juce::Justification::left);
}
} // namespace

float measureCharacterAdvance (const juce::Font& font, juce::juce_wchar character)
{
    bool fauxBold = false;
    return advanceOfDrawableFont (ThemeTypeface::makeDrawable (font, fauxBold), character);
}

float measureTrackedWidth (const juce::Font& font, const juce::String& text, float tracking)
{
    bool fauxBold = false;
    return widthOfDrawableFont (ThemeTypeface::makeDrawable (font, fauxBold), text, tracking);
}

void drawTrackedText (juce::Graphics& g, const juce::String& text, float x, float baselineY,
                      float tracking, int justification)
{
    if (text.isEmpty())
        return;

    bool fauxBold = false;
    const auto font = ThemeTypeface::makeDrawable (g.getCurrentFont(), fauxBold);

    // A repaint of other rows of the widget: the text's band of rows (its
    // whole width, which is not measured yet) lies outside the clip.
    const int top = (int) std::floor (baselineY - font.getAscent()) - 2;
    const int bottom = (int) std::ceil (baselineY + font.getDescent()) + 2;
    if (std::abs (x) < 1.0e6f && std::abs (baselineY) < 1.0e6f
        && ! g.clipRegionIntersects ({ (int) x - 8192, top, 16384, bottom - top }))
        return;

    const float total = widthOfDrawableFont (font, text, tracking);

    if ((justification & juce::Justification::horizontallyCentred) != 0)
        x -= total / 2.0f;
    else if ((justification & juce::Justification::right) != 0)
        x -= total;

    const juce::Graphics::ScopedSaveState state (g);
    g.setFont (font);

    // The bold the font has no face for: the strokes drawn twice, the second
    // time a fraction of a pixel to the right.
    const float boldOffset = juce::jlimit (0.5f, 1.5f, font.getHeight() * 0.04f);

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto character = p.getAndAdvance();
        const float advance = advanceOfDrawableFont (font, character);
        drawCharacter (g, font, character, x, baselineY, advance);
        if (fauxBold)
        {
            const juce::Graphics::ScopedSaveState shifted (g);
            g.addTransform (juce::AffineTransform::translation (boldOffset, 0.0f));
            drawCharacter (g, font, character, x, baselineY, advance);
        }
        x += advance + tracking;
    }
}
