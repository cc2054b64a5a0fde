#include "presets/NaturalCompare.h"

namespace
{
// Only the ASCII digits: a run's value is read from them alone.
bool isAsciiDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

// Lower case from a fixed table: ASCII, Latin-1, Latin Extended-A, Greek and
// basic Cyrillic capitals; every other character stays as it is. The C
// library's towlower (which the framework's case functions call) follows the
// process's locale, so two hosts could order the same folders differently.
juce::juce_wchar foldCase (juce::juce_wchar c)
{
    const auto inRange = [c] (juce::juce_wchar first, juce::juce_wchar last) { return c >= first && c <= last; };
    const bool even = (c & 1) == 0;

    if (inRange ('A', 'Z'))
        return c + 0x20;
    if (c < 0xc0)
        return c;
    if (inRange (0xc0, 0xde) && c != 0xd7)
        return c + 0x20;
    if ((inRange (0x100, 0x12f) || inRange (0x132, 0x137) || inRange (0x14a, 0x177)) && even)
        return c + 1;
    if ((inRange (0x139, 0x148) || inRange (0x179, 0x17e)) && ! even)
        return c + 1;
    if (c == 0x130)
        return 'i';
    if (c == 0x178)
        return 0xff;
    if (inRange (0x391, 0x3a9) && c != 0x3a2)
        return c + 0x20;
    if (c == 0x386)
        return 0x3ac;
    if (inRange (0x388, 0x38a))
        return c + 0x25;
    if (c == 0x38c)
        return 0x3cc;
    if (inRange (0x38e, 0x38f))
        return c + 0x3f;
    if (inRange (0x400, 0x40f))
        return c + 0x50;
    if (inRange (0x410, 0x42f))
        return c + 0x20;
    return c;
}

struct DigitRun
{
    juce::String::CharPointerType significant; // first digit after the leading zeros
    int length = 0; // digits after the leading zeros
};

// Reads the run at p and leaves p after it.
DigitRun readDigitRun (juce::String::CharPointerType& p)
{
    while (*p == '0')
        ++p;

    DigitRun run { p, 0 };
    while (isAsciiDigit (*p))
    {
        ++p;
        ++run.length;
    }
    return run;
}

int compareRuns (DigitRun a, DigitRun b)
{
    if (a.length != b.length)
        return a.length < b.length ? -1 : 1;

    for (int i = 0; i < a.length; ++i, ++a.significant, ++b.significant)
        if (*a.significant != *b.significant)
            return *a.significant < *b.significant ? -1 : 1;

    return 0;
}
} // namespace

int naturalCompare (const juce::String& a, const juce::String& b)
{
    if (a.isEmpty())
        return b.isEmpty() ? 0 : -1;
    if (b.isEmpty())
        return 1;

    auto pa = a.getCharPointer();
    auto pb = b.getCharPointer();

    for (;;)
    {
        if (isAsciiDigit (*pa) && isAsciiDigit (*pb))
        {
            const auto runA = readDigitRun (pa);
            const auto runB = readDigitRun (pb);
            if (const int order = compareRuns (runA, runB); order != 0)
                return order;
        }
        else
        {
            const auto ca = (juce::uint32) foldCase (*pa);
            const auto cb = (juce::uint32) foldCase (*pb);
            if (ca != cb)
                return ca < cb ? -1 : 1;
            ++pa;
            ++pb;
        }

        if (pa.isEmpty())
            return pb.isEmpty() ? 0 : -1;
        if (pb.isEmpty())
            return 1;
    }
}
