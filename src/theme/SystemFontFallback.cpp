/*
 * Finds an installed typeface for a character and hands out a number for it. A request goes first
 * to the table of earlier answers, then to the typefaces already loaded, and only then to
 * fontconfig, whose candidates are tried in order until one loads. The public methods take one
 * lock around all of this, since even a lookup may add to the shared tables. Without fontconfig a
 * stub Found answers that there is none.
 */
#include "theme/SystemFontFallback.h"

#include <map>
#include <vector>

#if JUCE_LINUX || JUCE_BSD
 #include <fontconfig/fontconfig.h>
#endif

#if JUCE_LINUX || JUCE_BSD
namespace
{
struct PatternDeleter
{
    void operator() (FcPattern* p) const { FcPatternDestroy (p); }
};
struct CharSetDeleter
{
    void operator() (FcCharSet* s) const { FcCharSetDestroy (s); }
};
struct FontSetDeleter
{
    void operator() (FcFontSet* s) const { FcFontSetDestroy (s); }
};
using CharSet = std::unique_ptr<FcCharSet, CharSetDeleter>;

// Owns its copy of the character set, so it stays valid after the fontconfig results are freed.
struct InstalledFont
{
    juce::String file;
    CharSet characters;
};

// The installed scalable fonts that have the character, best first as
// fontconfig ranks them for a plain request. Only first faces of their files:
// the framework reads a font file's first face.
std::vector<InstalledFont> installedFontsWith (juce::juce_wchar character)
{
    std::vector<InstalledFont> fonts;
    if (FcInit() == FcFalse)
        return fonts;

    const std::unique_ptr<FcPattern, PatternDeleter> pattern (FcPatternCreate());
    const CharSet wanted (FcCharSetCreate());
    if (pattern == nullptr || wanted == nullptr)
        return fonts;

    const auto code = static_cast<FcChar32> (character);
    FcCharSetAddChar (wanted.get(), code);
    FcPatternAddCharSet (pattern.get(), FC_CHARSET, wanted.get());
    FcPatternAddBool (pattern.get(), FC_SCALABLE, FcTrue);
    // Both substitutions must come before the sort: they fill in the configured preferences and
    // defaults it ranks by.
    FcConfigSubstitute (nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute (pattern.get());

    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off, so fonts that add no new characters to earlier ones stay in the
    // list as further candidates.
    const std::unique_ptr<FcFontSet, FontSetDeleter> sorted (FcFontSort (nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (sorted == nullptr)
        return fonts;

    for (int i = 0; i < sorted->nfont; ++i)
    {
        auto* font = sorted->fonts[i];
        FcCharSet* characters = nullptr;
        FcChar8* file = nullptr;
        FcBool scalable = FcFalse;
        int faceIndex = 0;
        // The sort only ranks, so a listed font may still lack the character. A font that doesn't
        // state its scalability or face index is accepted.
        if (FcPatternGetCharSet (font, FC_CHARSET, 0, &characters) != FcResultMatch
            || FcCharSetHasChar (characters, code) == FcFalse
            || FcPatternGetString (font, FC_FILE, 0, &file) != FcResultMatch
            || (FcPatternGetBool (font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable == FcFalse)
            || (FcPatternGetInteger (font, FC_INDEX, 0, &faceIndex) == FcResultMatch && faceIndex != 0))
            continue;

        // The file name and character set belong to the sorted fonts, so both are copied before
        // those are destroyed.
        fonts.push_back ({ juce::String::fromUTF8 (reinterpret_cast<const char*> (file)), CharSet (FcCharSetCopy (characters)) });
    }
    return fonts;
}
} // namespace

struct SystemFontFallback::Found
{
    struct Typeface
    {
        juce::String file;
        juce::Typeface::Ptr typeface;
        CharSet characters;
    };

    // Only ever appended to: an index is the number given to callers, and removing or reordering
    // entries would make it name another typeface.
    std::vector<Typeface> typefaces;
    std::map<juce::juce_wchar, int> lookedUp;
    juce::StringArray unreadableFiles;

    int indexFor (juce::juce_wchar character)
    {
        if (const auto known = lookedUp.find (character); known != lookedUp.end())
            return known->second;

        const int index = findOrLoad (character);
        // Misses are stored too, so a character no font has costs one fontconfig search, not one
        // per repaint.
        lookedUp[character] = index;
        return index;
    }

    int findOrLoad (juce::juce_wchar character)
    {
        const auto code = static_cast<FcChar32> (character);
        for (size_t i = 0; i < typefaces.size(); ++i)
            if (FcCharSetHasChar (typefaces[i].characters.get(), code) != FcFalse)
                return static_cast<int> (i);

        for (auto& font : installedFontsWith (character))
        {
            if (unreadableFiles.contains (font.file))
                continue;

            // Read whole: the framework finds fonts by family only in single
            // font files, not in the collections (.ttc) most CJK fonts are.
            juce::MemoryBlock data;
            juce::Typeface::Ptr loaded;
            if (juce::File (font.file).loadFileAsData (data) && data.getSize() > 0)
                loaded = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
            if (loaded == nullptr || loaded->getName().isEmpty())
            {
                // Remembered by file, so a font that fails for one character isn't read again for
                // the next.
                unreadableFiles.add (font.file);
                continue;
            }

            typefaces.push_back ({ font.file, loaded, std::move (font.characters) });
            return static_cast<int> (typefaces.size() - 1);
        }
        // Callers may pass this on to typeface(), which answers null for it.
        return -1;
    }

    juce::Typeface::Ptr typeface (int index) const
    {
        return juce::isPositiveAndBelow (index, static_cast<int> (typefaces.size()))
            ? typefaces[static_cast<size_t> (index)].typeface
            : nullptr;
    }
};
#else
struct SystemFontFallback::Found
{
    int indexFor (juce::juce_wchar) { return -1; }
    juce::Typeface::Ptr typeface (int) const { return nullptr; }
};
#endif

SystemFontFallback::SystemFontFallback() : found (std::make_unique<Found>())
{
}

SystemFontFallback::~SystemFontFallback() = default;

int SystemFontFallback::indexFor (juce::juce_wchar character)
{
    // Held while font files are read too, so a first lookup can keep other threads waiting, but
    // two threads can't load the same font twice.
    const juce::ScopedLock sl (lock);
    return found->indexFor (character);
}

juce::Typeface::Ptr SystemFontFallback::typeface (int index) const
{
    // The counted pointer is copied under the lock, as a concurrent lookup may be moving the
    // vector's contents.
    const juce::ScopedLock sl (lock);
    return found->typeface (index);
}
