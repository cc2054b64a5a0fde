/*
 * Checks PhosphorTheme's colour ramp, intensity, listeners and fonts, and ThemeTypeface's glyph
 * lookup, mostly with tables of inputs and expected results. The stored intensity is added to a
 * requested level before the ramp is read, so setIntensity has to come before colourForLevel. The
 * same call tells the listeners, but only when the stored value changes. Themes are built inside
 * the tests and share no intensity or listeners, whereas the typeface is one object for the whole
 * process and is therefore compared by pointer.
 */
#include <gtest/gtest.h>

#include "theme/PhosphorTheme.h"
#include "theme/ThemeTypeface.h"

#include <limits>

namespace
{
struct CountingListener : PhosphorTheme::Listener
{
    void themeChanged() override { ++calls; }
    int calls = 0;
};

// Includes alpha, so a failed comparison prints all eight digits.
juce::String hex (juce::Colour c) { return c.toDisplayString (true); }
} // namespace

TEST (PhosphorTheme, ColourForLevelFollowsTheRampAndItsIntensityOffset)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float intensity;
        float level;
        juce::uint32 expected;
    };
    // The sum of level and intensity is held to the ends of the ramp: -1 + 0.85 = -0.15 gives the
    // lowest colour, 0.2475 + 0.7 = 0.9475 the top one. Only a requested level of 0.95 gives the
    // bright colour; 0.96 is back on the ramp. A level that is not a number gives the top colour.
    const Case cases[] = {
        { 0.0f, 0.95f, 0xffffeec2 }, // the bright colour ignores the intensity
        { 0.2475f, 0.95f, 0xffffeec2 },
        { -1.0f, 0.95f, 0xffffeec2 },
        { 0.01f, 0.94f, 0xffffe99b }, // v = 0.95 on the ramp, not the bright colour
        { 0.0f, 0.18f, 0xff665000 },
        { 0.0f, 0.0f, 0xff665000 },
        { 0.0f, -5.0f, 0xff665000 },
        { 0.0f, 0.3f, 0xff806600 }, // t = 1 on the first segment
        { 0.0f, 0.4f, 0xffa88200 },
        { 0.0f, 0.55f, 0xffffd700 },
        { 0.0f, 0.7f, 0xffffe14d },
        { 0.0f, 0.85f, 0xffffe99b },
        { 0.0f, 0.9f, 0xffffe99b },
        { 0.0f, 1.0f, 0xffffe99b },
        { 0.0f, 0.96f, 0xffffe99b },
        { 0.2475f, 0.7f, 0xffffe99b },
        { 1.0f, 0.0f, 0xffffe99b },
        { -1.0f, 0.85f, 0xff665000 },
        { 0.0f, nan, 0xffffe99b },
        { 0.1f, nan, 0xffffe99b },
    };

    for (const auto& c : cases)
    {
        PhosphorTheme theme;
        theme.setIntensity (c.intensity);
        EXPECT_EQ (hex (theme.colourForLevel (c.level)), hex (juce::Colour (c.expected)))
            << "intensity " << c.intensity << " level " << c.level;
    }
}

TEST (PhosphorTheme, LevelsBetweenStopsInterpolateInsideTheirSegment)
{
    PhosphorTheme theme;
    theme.setIntensity (0.2475f);
    const auto c = theme.colourForLevel (0.18f); // v = 0.4275, between stops 2 and 3
    // The stops are at 0.4 and 0.55, so 0.4275 lies about 18% of the way up, strictly between the
    // two in red and green. Blue is 0 at both stops and is not compared.
    const juce::Colour lo (0xffa88200), hi (0xffffd700);

    EXPECT_EQ (c.getAlpha(), 255);
    EXPECT_GT (c.getRed(), lo.getRed());
    EXPECT_LT (c.getRed(), hi.getRed());
    EXPECT_GT (c.getGreen(), lo.getGreen());
    EXPECT_LT (c.getGreen(), hi.getGreen());

    // A brighter level never gives a darker colour.
    PhosphorTheme plain;
    int previous = -1;
    // Stops short of 0.95, where the rule would not hold: the bright colour's channels add up to
    // 687, and 0.96 falls back to the ramp's 643.
    for (float level = 0.0f; level < 0.93f; level += 0.01f)
    {
        const auto colour = plain.colourForLevel (level);
        const int sum = colour.getRed() + colour.getGreen() + colour.getBlue();
        EXPECT_GE (sum, previous) << level;
        previous = sum;
    }
}

TEST (PhosphorTheme, SetIntensityClampsAndNotifiesOnlyOnChange)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Step
    {
        float requested;
        float stored;
        int notifications; // total after the step
    };
    // The steps run in order on one theme, so each row depends on those before it. Adding 1.0e-9
    // to 0.2475 gives the same float, since neighbouring floats there are about 1.5e-8 apart.
    // Infinity is refused, not clamped, or the stored value would jump from -1 to 1.
    const Step steps[] = {
        { 2.0f, 1.0f, 1 },
        { 1.5f, 1.0f, 1 }, // clamps to the same value: nobody is told
        { 1.0f, 1.0f, 1 },
        { 0.2475f, 0.2475f, 2 },
        { 0.2475f + 1.0e-9f, 0.2475f, 2 },
        { -3.0f, -1.0f, 3 },
        { std::numeric_limits<float>::quiet_NaN(), -1.0f, 3 }, // refused
        { inf, -1.0f, 3 },
        { -inf, -1.0f, 3 },
        { 0.0f, 0.0f, 4 },
    };

    PhosphorTheme theme;
    CountingListener listener;
    theme.listeners.add (&listener);

    for (const auto& step : steps)
    {
        theme.setIntensity (step.requested);
        EXPECT_FLOAT_EQ (theme.getIntensity(), step.stored) << step.requested;
        EXPECT_EQ (listener.calls, step.notifications) << step.requested;
    }

    // After refused values the colours are still the ramp's, not its top stop.
    EXPECT_EQ (hex (theme.colourForLevel (0.18f)), hex (juce::Colour (0xff665000)));
    // The listener is declared after the theme and destroyed first, so it is taken out of the list
    // while it still exists.
    theme.removeListener (&listener);
}

TEST (PhosphorTheme, ListenersAreAddedOnceAndRemovedCleanly)
{
    PhosphorTheme theme;
    CountingListener a, b;
    theme.listeners.add (&a);
    // A second add of the same listener must have no effect: it is called once per change, and one
    // removal is enough.
    theme.listeners.add (&a);
    theme.addListener (&b);

    theme.setIntensity (0.1f);
    EXPECT_EQ (a.calls, 1);
    EXPECT_EQ (b.calls, 1);

    theme.removeListener (&a);
    theme.setIntensity (0.2f);
    EXPECT_EQ (a.calls, 1);
    EXPECT_EQ (b.calls, 2);
    theme.removeListener (&b);
}

TEST (PhosphorTheme, ListenerRemovingAnotherDuringNotificationIsSafe)
{
    // Each removes the other when told: whichever comes first, the other one
    // is no longer called and nothing dangles.
    struct Remover : PhosphorTheme::Listener
    {
        void themeChanged() override
        {
            // Changes the list while the theme is still going through it. Both pointers are used
            // unchecked, so they must be set before the first intensity change.
            theme->removeListener (other);
            ++calls;
        }
        PhosphorTheme* theme = nullptr;
        PhosphorTheme::Listener* other = nullptr;
        int calls = 0;
    };
    PhosphorTheme theme;
    Remover first, second;
    first.theme = second.theme = &theme;
    first.other = &second;
    second.other = &first;
    theme.listeners.add (&first);
    theme.listeners.add (&second);

    theme.setIntensity (0.1f);
    // Only the sum is checked, so the test does not depend on which listener is told first.
    EXPECT_EQ (first.calls + second.calls, 1);
    EXPECT_EQ (theme.listeners.size(), 1);
    // One of the two is already out of the list, so this also covers removing a listener that is
    // not there.
    theme.removeListener (&first);
    theme.removeListener (&second);
    EXPECT_TRUE (theme.listeners.isEmpty());
}

TEST (PhosphorTheme, FontsAreVT323AtTheScaledHeight)
{
    PhosphorTheme theme;
    ASSERT_NE (theme.typeface, nullptr);
    EXPECT_EQ (theme.typeface->getName(), "VT323");
    EXPECT_EQ (theme.getTypeface().get(), theme.typeface.get());
    EXPECT_EQ (theme.getBackgroundColour().getARGB(), 0xff0a0800u);
    EXPECT_EQ (theme.backgroundColour.getARGB(), 0xff0a0800u);

    struct Case
    {
        float nominal;
        float real;
    };
    // The real height is the nominal one times 1.15 x 1.18 = 1.357, so 20 becomes 27.14.
    for (const auto& c : { Case { 12.0f, 16.284f }, Case { 9.0f, 12.213f }, Case { 11.0f, 14.927f },
                           Case { 20.0f, 27.14f } })
    {
        const auto font = theme.getFont (c.nominal);
        EXPECT_NEAR (font.getHeight(), c.real, 0.0005f) << c.nominal;
        EXPECT_FLOAT_EQ (font.getHeight(), c.nominal * 1.15f * 1.18f);
        EXPECT_EQ (font.getTypefaceName(), "VT323");
        // The name alone could match another copy of the font; the pointer shows that the theme's
        // own object is used.
        EXPECT_EQ (font.getTypefacePtr().get(), theme.typeface.get());
    }
}

TEST (PhosphorTheme, TheTypefaceIsMadeOncePerProcess)
{
    PhosphorTheme first;
    PhosphorTheme second;
    EXPECT_EQ (first.typeface.get(), second.typeface.get());
    // The shared object also comes from ThemeTypeface::get(), whether or not a theme asks for it.
    EXPECT_EQ (ThemeTypeface::get().get(), first.typeface.get());
}

TEST (ThemeTypeface, KnowsWhichCharactersTheFontCanDraw)
{
    struct Case
    {
        juce::juce_wchar character;
        bool present;
    };
    // The last entry needs more than 16 bits, so the lookup has to take whole code points.
    const Case cases[] = {
        { 'A', true },
        { '0', true },
        { '|', true },
        { ' ', true },
        { 0x00b7, true }, // middle dot
        { 0x2014, true }, // em dash
        { 0x2013, true }, // en dash
        { 0x25b3, false }, // white up-pointing triangle
        { 0x2192, false }, // rightwards arrow
        { 0x1f600, false },
    };
    // The cast makes a failure print the character's code in hexadecimal.
    for (const auto& c : cases)
        EXPECT_EQ (ThemeTypeface::hasGlyph (c.character), c.present) << std::hex << (int) c.character;
}
