#include "theme/ThemeTypeface.h"

#include "theme/JuceCompat.h"
#include "theme/SystemFontFallback.h"

#include <FontData.h>

#include <bitset>
#include <memory>

namespace
{
const auto* fontBytes() noexcept { return reinterpret_cast<const juce::uint8*> (FontData::VT323Regular_ttf); }
size_t fontSize() noexcept { return static_cast<size_t> (FontData::VT323Regular_ttfSize); }

// Big-endian reads inside the font data; anything out of range reads as 0 so
// a damaged table can only make characters look missing.
juce::uint32 readU16 (size_t offset) noexcept
{
    if (offset + 2 > fontSize())
        return 0;
    const auto* p = fontBytes() + offset;
    return (juce::uint32 (p[0]) << 8) | juce::uint32 (p[1]);
}

juce::uint32 readU32 (size_t offset) noexcept
{
    return (readU16 (offset) << 16) | readU16 (offset + 2);
}

// Offset of the font's Unicode BMP character map (format 4), 0 when none.
size_t findUnicodeCharacterMap() noexcept
{
    const auto numTables = readU16 (4);
    for (juce::uint32 i = 0; i < numTables; ++i)
    {
        const size_t record = 12 + 16 * size_t (i);
        if (readU32 (record) != 0x636d6170) // 'cmap'
            continue;

        const size_t cmap = readU32 (record + 8);
        const auto numSubtables = readU16 (cmap + 2);
        size_t best = 0;
        for (juce::uint32 s = 0; s < numSubtables; ++s)
        {
            const size_t entry = cmap + 4 + 8 * size_t (s);
            const auto platform = readU16 (entry);
            const auto encoding = readU16 (entry + 2);
            const size_t subtable = cmap + readU32 (entry + 4);
            const bool isUnicode = platform == 0 || (platform == 3 && encoding == 1);
            if (isUnicode && readU16 (subtable) == 4)
                best = subtable;
        }
        return best;
    }
    return 0;
}

juce::uint32 glyphIndexFor (size_t subtable, juce::juce_wchar character) noexcept
{
    const auto c = static_cast<juce::uint32> (character);
    if (subtable == 0 || c > 0xffff)
        return 0;

    const auto segCountX2 = readU16 (subtable + 6);
    const size_t ends = subtable + 14;
    const size_t starts = ends + segCountX2 + 2;
    const size_t deltas = starts + segCountX2;
    const size_t rangeOffsets = deltas + segCountX2;

    for (juce::uint32 seg = 0; seg < segCountX2 / 2; ++seg)
    {
        if (readU16 (ends + 2 * seg) < c)
            continue;

        const auto start = readU16 (starts + 2 * seg);
        if (start > c)
            return 0;

        const auto delta = readU16 (deltas + 2 * seg);
        const auto rangeOffset = readU16 (rangeOffsets + 2 * seg);
        if (rangeOffset == 0)
            return (c + delta) & 0xffff;

        const auto glyph = readU16 (rangeOffsets + 2 * seg + rangeOffset + 2 * (c - start));
        return glyph == 0 ? 0 : ((glyph + delta) & 0xffff);
    }
    return 0;
}

// The embedded typeface, with every character it has no glyph for drawn by
// an installed typeface that has one, at the same height. Text the embedded
// typeface can draw whole is handed to it as it is, so it looks exactly as
// without the fallback. Glyph numbers of a fallback typeface carry its number
// above the bits any typeface's own numbers use.
//
// The framework's own fallback for a missing glyph asks the default
// look-and-feel's typeface, which the editor makes this one: calls that come
// back in that way, from inside a call this typeface made, find nothing.
class TypefaceWithFallback final : public juce::Typeface
{
public:
    explicit TypefaceWithFallback (juce::Typeface::Ptr embeddedTypeface)
        : juce::Typeface (embeddedTypeface->getName(), embeddedTypeface->getStyle()),
          embedded (std::move (embeddedTypeface))
    {
    }

    float getAscent() const override { return embedded->getAscent(); }
    float getDescent() const override { return embedded->getDescent(); }
    float getHeightToPointsFactor() const override { return embedded->getHeightToPointsFactor(); }
    bool isSuitableForFont (const juce::Font& font) const override { return embedded->isSuitableForFont (font); }
    bool isHinted() const override { return embedded->isHinted(); }

    float getStringWidth (const juce::String& text) override
    {
        if (insideOwnCall > 0)
            return 0.0f;
        const ScopedOwnCall call;

        float width = 0.0f;
        forEachRun (text, [&width] (juce::Typeface& typeface, const juce::String& run, int) {
            width += typeface.getStringWidth (run);
        });
        return width;
    }

    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
    {
        if (insideOwnCall > 0)
        {
            xOffsets.add (0.0f);
            return;
        }
        const ScopedOwnCall call;

        if (! needsFallback (text))
        {
            embedded->getGlyphPositions (text, glyphs, xOffsets);
            return;
        }

        xOffsets.add (0.0f);
        float x = 0.0f;
        forEachRun (text, [&] (juce::Typeface& typeface, const juce::String& run, int source) {
            juce::Array<int> runGlyphs;
            juce::Array<float> runOffsets;
            typeface.getGlyphPositions (run, runGlyphs, runOffsets);
            for (int i = 0; i < runGlyphs.size(); ++i)
            {
                glyphs.add (encode (source, runGlyphs[i]));
                xOffsets.add (x + runOffsets[i + 1]);
            }
            x += runOffsets.isEmpty() ? 0.0f : runOffsets.getLast();
        });
    }

    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override
    {
        if (insideOwnCall > 0)
            return false;
        const ScopedOwnCall call;

        auto typeface = typefaceOf (glyphNumber);
        return typeface != nullptr && typeface->getOutlineForGlyph (glyphWithin (glyphNumber), path);
    }

    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override
    {
        if (insideOwnCall > 0)
            return nullptr;
        const ScopedOwnCall call;

        auto typeface = typefaceOf (glyphNumber);
        return typeface != nullptr ? typeface->getEdgeTableForGlyph (glyphWithin (glyphNumber), transform, fontHeight)
                                   : nullptr;
    }

private:
    // Source 0 is the embedded typeface, source n the fallback typeface n - 1.
    static constexpr int sourceShift = 22;
    static constexpr int glyphMask = (1 << sourceShift) - 1;

    static int encode (int source, int glyph) { return source == 0 ? glyph : (source << sourceShift) | (glyph & glyphMask); }
    static int glyphWithin (int glyphNumber) { return glyphNumber >> sourceShift == 0 ? glyphNumber : glyphNumber & glyphMask; }

    juce::Typeface::Ptr typefaceOf (int glyphNumber) const
    {
        const int source = glyphNumber >> sourceShift;
        return source == 0 ? embedded : fallback.typeface (source - 1);
    }

    int sourceFor (juce::juce_wchar character)
    {
        if (juce::CharacterFunctions::isWhitespace (character) || ThemeTypeface::hasGlyph (character))
            return 0;
        // Characters no installed typeface has stay with the embedded one.
        return fallback.indexFor (character) + 1;
    }

    bool needsFallback (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            if (sourceFor (p.getAndAdvance()) != 0)
                return true;
        return false;
    }

    // Calls f (typeface, run, source) for each longest run of characters
    // drawn by the same typeface, in order.
    template <typename Function>
    void forEachRun (const juce::String& text, Function&& f)
    {
        juce::String run;
        int runSource = 0;
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto character = p.getAndAdvance();
            const int source = sourceFor (character);
            if (source != runSource && run.isNotEmpty())
            {
                f (*typefaceOf (runSource << sourceShift), run, runSource);
                run.clear();
            }
            runSource = source;
            run += juce::String::charToString (character);
        }
        if (run.isNotEmpty())
            f (*typefaceOf (runSource << sourceShift), run, runSource);
    }

    struct ScopedOwnCall
    {
        ScopedOwnCall() { ++insideOwnCall; }
        ~ScopedOwnCall() { --insideOwnCall; }
    };

    static thread_local int insideOwnCall;

    const juce::Typeface::Ptr embedded;
    SystemFontFallback fallback;
};

thread_local int TypefaceWithFallback::insideOwnCall = 0;

juce::Typeface::Ptr withFallback (juce::Typeface::Ptr embedded)
{
    if (embedded == nullptr)
        return nullptr;
    return new TypefaceWithFallback (std::move (embedded));
}

// Holds the typeface until the framework shuts down (the last editor or
// plug-in instance of the process is gone), so its glyph caches are released
// before the framework's leak checks run, and a later start makes it anew.
class TypefaceHolder : public juce::DeletedAtShutdown
{
public:
    TypefaceHolder() : typeface (withFallback (juce::Typeface::createSystemTypefaceFor (fontBytes(), fontSize()))) {}
    ~TypefaceHolder() override { clearSingletonInstance(); }

    const juce::Typeface::Ptr typeface;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (TypefaceHolder)
};

JUCE_IMPLEMENT_SINGLETON (TypefaceHolder)
} // namespace

namespace ThemeTypeface
{
juce::Typeface::Ptr get()
{
    return TypefaceHolder::getInstance()->typeface;
}

bool hasGlyph (juce::juce_wchar character)
{
    // Asked for every character of every line the typeface lays out: the
    // character map is read once into one bit per character.
    static const auto drawable = [] {
        auto bits = std::make_unique<std::bitset<0x10000>>();
        const size_t characterMap = findUnicodeCharacterMap();
        for (juce::juce_wchar c = 0; c < 0x10000; ++c)
            (*bits)[static_cast<size_t> (c)] = glyphIndexFor (characterMap, c) != 0;
        return bits;
    }();
    const auto c = static_cast<juce::uint32> (character);
    return c < 0x10000 && (*drawable)[c];
}

bool isThemeFont (const juce::Font& font)
{
    const auto typeface = get();
    if (typeface == nullptr)
        return false;
    return font.getTypefaceName() == typeface->getName();
}

juce::Font makeDrawable (const juce::Font& font, bool& wantsFauxBold)
{
    wantsFauxBold = false;
    if (! isThemeFont (font) || ! font.isBold())
        return font;

    wantsFauxBold = true;
    auto plain = JuceCompat::makeFont (get(), font.getHeight());
    plain.setHorizontalScale (font.getHorizontalScale());
    plain.setExtraKerningFactor (font.getExtraKerningFactor());
    plain.setUnderline (font.isUnderlined());
    return plain;
}
} // namespace ThemeTypeface
