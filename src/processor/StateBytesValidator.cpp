#include "processor/StateBytesValidator.h"

#include <cstring>

namespace StateBytesValidator
{
namespace
{
using Byte = unsigned char;

constexpr size_t headerBytes = 8; // "VC2!" and the byte count

// What a UTF-8 lead byte promises: how many continuation bytes follow, and
// the range of the first one that keeps the sequence shortest, away from the
// surrogates and at or below U+10FFFF (RFC 3629). No continuation for a byte
// that can never lead.
struct Lead
{
    size_t continuation = 0;
    Byte firstLow = 0x80;
    Byte firstHigh = 0xbf;
};

Lead describeLead (Byte lead) noexcept
{
    if (lead >= 0xc2 && lead <= 0xdf)
        return { 1, 0x80, 0xbf };
    if (lead == 0xe0)
        return { 2, 0xa0, 0xbf };
    if (lead == 0xed)
        return { 2, 0x80, 0x9f };
    if (lead >= 0xe1 && lead <= 0xef)
        return { 2, 0x80, 0xbf };
    if (lead == 0xf0)
        return { 3, 0x90, 0xbf };
    if (lead >= 0xf1 && lead <= 0xf3)
        return { 3, 0x80, 0xbf };
    if (lead == 0xf4)
        return { 3, 0x80, 0x8f };
    return {};
}

// Strict UTF-8, no sequence cut off by the end of the text. A zero byte is
// refused as well: the parser would take it for the end of the text.
bool isStrictUtf8 (const Byte* text, size_t length) noexcept
{
    size_t i = 0;
    while (i < length)
    {
        const Byte first = text[i];
        if (first == 0)
            return false;
        if (first < 0x80)
        {
            ++i;
            continue;
        }

        const auto lead = describeLead (first);
        if (lead.continuation == 0 || length - i - 1 < lead.continuation)
            return false;

        for (size_t k = 1; k <= lead.continuation; ++k)
        {
            const Byte next = text[i + k];
            const Byte low = k == 1 ? lead.firstLow : Byte { 0x80 };
            const Byte high = k == 1 ? lead.firstHigh : Byte { 0xbf };
            if (next < low || next > high)
                return false;
        }
        i += lead.continuation + 1;
    }
    return true;
}

// One pass over the text with the grammar of our flat format: an optional
// XML declaration first, then elements whose names and attribute names are
// plain ASCII names and whose attribute values are quoted, white space and
// comments between them, nothing else. The parser recurses once per nesting
// level, so the depth is counted as it would recurse: every start tag opens a
// level, "/>" and every end tag close one. A '<' never appears inside a tag,
// so the pass and the parser cannot disagree on where a tag ends.
class MarkupScan
{
public:
    MarkupScan (const char* textToScan, size_t textLength) noexcept
        : text (textToScan), length (textLength)
    {
    }

    Verdict run() noexcept
    {
        if (! skipDeclaration())
            return Verdict::forbiddenMarkup;

        int depth = 0;
        while (position < length)
        {
            const char c = text[position];
            if (isSpace (c))
            {
                ++position;
                continue;
            }

            // Text between elements: the framework's tree has no place for it.
            if (c != '<')
                return Verdict::forbiddenMarkup;

            if (startsWith ("<!--"))
            {
                if (! skipPast (position + 4, "-->"))
                    return Verdict::forbiddenMarkup;
            }
            else if (startsWith ("</"))
            {
                if (--depth < 0 || ! readEndTag())
                    return Verdict::forbiddenMarkup;
            }
            else
            {
                if (++depth > maximumDepth)
                    return Verdict::tooDeep;

                bool empty = false;
                if (! readStartTag (empty))
                    return Verdict::forbiddenMarkup;
                if (empty)
                    --depth;
            }
        }
        return Verdict::acceptable;
    }

private:
    const char* const text;
    const size_t length;
    size_t position = 0;

    static bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    static bool isNameCharacter (char c, bool first) noexcept
    {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
        return letter || (! first && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
    }

    bool startsWith (const char* literal) const noexcept
    {
        const auto literalLength = std::strlen (literal);
        return length - position >= literalLength && std::memcmp (text + position, literal, literalLength) == 0;
    }

    bool skipPast (size_t from, const char* literal) noexcept
    {
        const auto literalLength = std::strlen (literal);
        for (size_t i = from; i + literalLength <= length; ++i)
        {
            if (std::memcmp (text + i, literal, literalLength) == 0)
            {
                position = i + literalLength;
                return true;
            }
        }
        return false;
    }

    void skipSpace() noexcept
    {
        while (position < length && isSpace (text[position]))
            ++position;
    }

    bool readName() noexcept
    {
        const auto start = position;
        while (position < length && isNameCharacter (text[position], position == start))
            ++position;
        return position > start;
    }

    // "<?xml" and white space (or "?>") at the very start: the declaration,
    // which ends at the first "?>". Any other "<?" is refused later.
    bool skipDeclaration() noexcept
    {
        if (! startsWith ("<?xml") || length < 6 || ! (isSpace (text[5]) || text[5] == '?'))
            return true;

        if (! skipPast (5, "?>"))
            return false;
        return std::memchr (text + 5, '<', position - 5) == nullptr;
    }

    bool readQuoted() noexcept
    {
        const char quote = text[position++];
        while (position < length && text[position] != quote)
            if (text[position++] == '<')
                return false;
        if (position >= length)
            return false;
        ++position;
        return true;
    }

    // Our entries have two attributes; a tag with many more is no entry.
    static constexpr int maximumAttributes = 8;

    // From '<' to past '>'; `empty` tells an element closed by "/>". An
    // attribute named twice is refused: the parser keeps both, the state
    // tree reads the first and saves the last, so the loaded value and the
    // saved one would differ.
    bool readStartTag (bool& empty) noexcept
    {
        ++position;
        if (! readName())
            return false;

        size_t nameStarts[maximumAttributes] {};
        size_t nameLengths[maximumAttributes] {};
        int attributes = 0;

        for (;;)
        {
            const bool spaced = position < length && isSpace (text[position]);
            skipSpace();
            if (position >= length)
                return false;
            if (text[position] == '>')
            {
                ++position;
                return true;
            }
            if (startsWith ("/>"))
            {
                position += 2;
                empty = true;
                return true;
            }

            // name = "value", each attribute after white space
            const auto nameStart = position;
            if (! spaced || attributes == maximumAttributes || ! readName())
                return false;

            const auto nameLength = position - nameStart;
            for (int i = 0; i < attributes; ++i)
                if (nameLengths[i] == nameLength && std::memcmp (text + nameStarts[i], text + nameStart, nameLength) == 0)
                    return false;
            nameStarts[attributes] = nameStart;
            nameLengths[attributes++] = nameLength;

            skipSpace();
            if (position >= length || text[position] != '=')
                return false;
            ++position;
            skipSpace();
            if (position >= length || (text[position] != '"' && text[position] != '\'') || ! readQuoted())
                return false;
        }
    }

    bool readEndTag() noexcept
    {
        position += 2;
        if (! readName())
            return false;
        skipSpace();
        if (position >= length || text[position] != '>')
            return false;
        ++position;
        return true;
    }
};
} // namespace

Verdict check (const void* data, size_t sizeInBytes) noexcept
{
    if (sizeInBytes > maximumBytes)
        return Verdict::tooLarge;

    if (data == nullptr || sizeInBytes <= headerBytes)
        return Verdict::badHeader;

    const auto* bytes = static_cast<const Byte*> (data);
    if (std::memcmp (bytes, "VC2!", 4) != 0)
        return Verdict::badHeader;

    const size_t textLength = static_cast<size_t> (bytes[4]) | static_cast<size_t> (bytes[5]) << 8
        | static_cast<size_t> (bytes[6]) << 16 | static_cast<size_t> (bytes[7]) << 24;

    // The text and its closing zero byte lie inside the buffer; anything
    // after them is never parsed.
    if (textLength == 0 || textLength > sizeInBytes - headerBytes - 1 || bytes[headerBytes + textLength] != 0)
        return Verdict::badHeader;

    const auto* textBytes = bytes + headerBytes;
    if (! isStrictUtf8 (textBytes, textLength))
        return Verdict::badText;

    return MarkupScan (reinterpret_cast<const char*> (textBytes), textLength).run();
}
} // namespace StateBytesValidator
