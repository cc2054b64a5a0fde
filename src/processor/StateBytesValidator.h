#pragma once

#include <cstddef>

// The check every state that comes from outside (the host's project chunk, a
// preset file, the Default preset) passes before the framework's XML parser
// sees it. The saved form is the framework's binary XML: "VC2!", the text's
// byte count as a 32-bit little-endian number, the UTF-8 text, one zero byte.
// Our state is flat (the root and its entries, each an element with quoted
// attributes), so anything deeper, larger or richer in markup than it can
// ever be is refused as damaged: the parser loops forever on some processing
// instructions, reads past the end of a cut-off UTF-8 sequence, recurses once
// per nesting level, and the state tree has no place for text.
namespace StateBytesValidator
{
enum class Verdict
{
    acceptable,
    tooLarge, // more than maximumBytes in all
    badHeader, // not "VC2!", or the byte count does not fit the buffer
    badText, // not strictly valid UTF-8, or a zero byte inside the text
    forbiddenMarkup, // a processing instruction, a DOCTYPE, CDATA, text between elements, a malformed tag

    tooDeep // elements nested deeper than maximumDepth
};

// A state is well under a kilobyte; the longest preset path fits many times.
inline constexpr size_t maximumBytes = 64 * 1024;

// The root and its entries are two levels.
inline constexpr int maximumDepth = 8;

Verdict check (const void* data, size_t sizeInBytes) noexcept;

inline bool isAcceptable (const void* data, size_t sizeInBytes) noexcept
{
    return check (data, sizeInBytes) == Verdict::acceptable;
}
} // namespace StateBytesValidator
