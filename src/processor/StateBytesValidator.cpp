#include "processor/StateBytesValidator.h"

#include <cstring>

namespace StateBytesValidator
{
namespace
{
using Byte = unsigned char;

constexpr size_t headerBytes = 8; // "VC2!" and the byte count
constexpr size_t notFound = static_cast<size_t> (-1);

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

// One pass over the markup that counts element depth the way the parser
// recurses: every start tag in content opens a level, "/>" and "</" close
// one. Comments and CDATA sections are skipped whole, as the parser skips
// them. A '<' inside a tag (quoted or not) is refused, so the pass and the
// parser can never disagree on where a tag ends.
class MarkupScan
{
public:
    MarkupScan (const char* textToScan, size_t textLength) noexcept
        : text (textToScan), length (textLength)
    {
    }

    Verdict run() noexcept
    {
        size_t position = skipDeclaration();
        if (position == notFound)
            return Verdict::forbiddenMarkup;

        int depth = 0;
        while (position < length)
        {
            if (text[position] != '<')
            {
                ++position;
                continue;
            }

            if (startsWith (position, "<!--"))
                position = after (position + 4, "-->");
            else if (startsWith (position, "<![CDATA["))
                position = after (position + 9, "]]>");
            else if (startsWith (position, "<?") || startsWith (position, "<!"))
                return Verdict::forbiddenMarkup;
            else if (startsWith (position, "</"))
            {
                if (--depth < 0)
                    return Verdict::forbiddenMarkup;
                position = endOfTag (position + 2);
            }
            else
            {
                if (++depth > maximumDepth)
                    return Verdict::tooDeep;
                position = endOfTag (position + 1);
                if (position != notFound && text[position - 2] == '/')
                    --depth; // an empty element
            }

            if (position == notFound)
                return Verdict::forbiddenMarkup;
        }
        return Verdict::acceptable;
    }

private:
    const char* const text;
    const size_t length;

    bool startsWith (size_t position, const char* literal) const noexcept
    {
        const auto literalLength = std::strlen (literal);
        return length - position >= literalLength && std::memcmp (text + position, literal, literalLength) == 0;
    }

    // The position just past the next occurrence of the literal.
    size_t after (size_t from, const char* literal) const noexcept
    {
        const auto literalLength = std::strlen (literal);
        for (size_t i = from; i + literalLength <= length; ++i)
            if (std::memcmp (text + i, literal, literalLength) == 0)
                return i + literalLength;
        return notFound;
    }

    // The XML declaration, allowed only as the very first thing. Returns
    // where the content begins.
    size_t skipDeclaration() const noexcept
    {
        if (! startsWith (0, "<?xml") || length < 6)
            return 0;

        const char next = text[5];
        if (next != ' ' && next != '\t' && next != '\r' && next != '\n' && next != '?')
            return 0; // "<?xmlfoo" is a processing instruction, refused later

        const auto end = after (5, "?>");
        if (end == notFound || std::memchr (text + 5, '<', end - 5) != nullptr)
            return notFound;
        return end;
    }

    // The position just past the tag's '>', quoted text skipped.
    size_t endOfTag (size_t from) const noexcept
    {
        char quote = 0;
        for (size_t i = from; i < length; ++i)
        {
            const char c = text[i];
            if (c == '<')
                return notFound;
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                return i + 1;
        }
        return notFound;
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
