#include "theme/ThemeTypeface.h"

#include "theme/JuceCompat.h"

#include <FontData.h>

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

// Holds the typeface until the framework shuts down (the last editor or
// plug-in instance of the process is gone), so its glyph caches are released
// before the framework's leak checks run, and a later start makes it anew.
class TypefaceHolder : public juce::DeletedAtShutdown
{
public:
    TypefaceHolder() : typeface (juce::Typeface::createSystemTypefaceFor (fontBytes(), fontSize())) {}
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
    static const size_t characterMap = findUnicodeCharacterMap();
    return glyphIndexFor (characterMap, character) != 0;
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
