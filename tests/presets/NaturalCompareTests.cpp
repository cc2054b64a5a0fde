#include <gtest/gtest.h>

#include <clocale>

#include "presets/NaturalCompare.h"

namespace
{
struct Case
{
    const char* a;
    const char* b;
    int expected;
};

void expectTable (std::initializer_list<Case> cases)
{
    for (const auto& c : cases)
    {
        const auto a = juce::String::fromUTF8 (c.a);
        const auto b = juce::String::fromUTF8 (c.b);
        EXPECT_EQ (naturalCompare (a, b), c.expected) << c.a << " vs " << c.b;
        // The order is antisymmetric in every case.
        EXPECT_EQ (naturalCompare (b, a), -c.expected) << c.b << " vs " << c.a;
    }
}
} // namespace

TEST (NaturalCompare, OrdersNamesAsTheyAreRead)
{
    expectTable ({
        { "", "", 0 },
        { "", "a", -1 },
        { "Folder 2", "folder 10", -1 },
        { "Bank 9", "bank 10", -1 },
        { "a01", "a1", 0 },
        { "a007b", "a7b", 0 },
        { "a0", "a000", 0 },
        { "a1b", "a01c", -1 },
        { "Mix", "mix", 0 },
        { "abc", "abd", -1 },
        { "abc", "ab", 1 },
        { "x9", "x10", -1 },
        { "x10", "x9y", 1 },
        { "1", "a", -1 }, // '1' sorts before 'a' as a character
        { "a 1", "a1", -1 }, // the blank is a character of its own
        { "v2.10", "v2.9", 1 },
        // Runs far longer than any machine integer compare exactly.
        { "take 1234567890123456789012345678901234567890", "take 1234567890123456789012345678901234567891", -1 },
        { "take 9999999999999999999999999999999999999999", "take 10000000000000000000000000000000000000000", -1 },
        { "take 00001234567890123456789012345678901234567890", "take 1234567890123456789012345678901234567890", 0 },
        { "take 99999999999999999999", "take 18446744073709551616", 1 },
        // Beyond ASCII too, case folds the same in every locale.
        { "Été", "été", 0 },
        { "Łódź", "łÓDŹ", 0 },
        { "Ω", "ω", 0 },
        { "Ж", "ж", 0 },
        { "z", "é", -1 },
        { "٣", "3", 1 }, // an Arabic-Indic three is no digit
    });
}

TEST (NaturalCompare, IgnoresTheProcessLocale)
{
    const auto before = naturalCompare ("INDIGO", "indigo");
    const char* previous = std::setlocale (LC_ALL, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";

    // Whatever locales the machine offers, ASCII letters fold alike.
    for (const char* name : { "tr_TR.UTF-8", "C.UTF-8", "" })
    {
        if (std::setlocale (LC_ALL, name) == nullptr)
            continue;
        EXPECT_EQ (naturalCompare ("INDIGO", "indigo"), 0) << name;
        EXPECT_EQ (naturalCompare ("Item 2", "item 10"), -1) << name;
    }

    std::setlocale (LC_ALL, saved.c_str());
    EXPECT_EQ (before, 0);
}
