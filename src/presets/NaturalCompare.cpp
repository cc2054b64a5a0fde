#include "presets/NaturalCompare.h"

namespace
{
// Only the ASCII digits: a run's value is read from them alone.
bool isAsciiDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

// ASCII letters fold by arithmetic, so no locale (the Turkish dotted and
// dotless I among them) changes their order; other letters through the
// framework's case table.
juce::juce_wchar foldCase (juce::juce_wchar c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    return juce::CharacterFunctions::toLowerCase (c);
}

struct DigitRun
{
    juce::String::CharPointerType significant; // first digit after the leading zeros
    int length = 0;                             // digits after the leading zeros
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
