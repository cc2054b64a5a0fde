/*
 * Pins the behaviour of the theme's tracked text by measuring it and by drawing it into small
 * off-screen images. Widths are checked against sums of character advances, and drawings by
 * comparing pixels with the theme's background, the text colour or a second image. Horizontal
 * positions are judged against measureTrackedWidth, so the measuring and drawing functions have to
 * agree. Each test builds its own PhosphorTheme and images and shares no state with the others.
 */
#include <gtest/gtest.h>

#include "theme/PhosphorTheme.h"
#include "theme/ThemeTestSupport.h"
#include "theme/TrackedText.h"

using namespace ThemeTestSupport;

namespace
{
// The String constructor that takes a plain const char* is meant for ASCII, so multi-byte
// characters have to go through CharPointer_UTF8.
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

// The text drawn alone, left-aligned at x 10 on the baseline 40.
juce::Image drawAlone (const juce::Font& font, const juce::String& text, juce::Colour colour, float tracking = 1.0f)
{
    auto image = blankImage (220, 60);
    // juce::Image is a reference-counted handle, so g draws into the same pixels that are
    // returned.
    juce::Graphics g (image);
    g.setFont (font);
    g.setColour (colour);
    drawTrackedText (g, text, 10.0f, 40.0f, tracking, juce::Justification::left);
    return image;
}
} // namespace

TEST (TrackedText, WidthIsTheSumOfAdvancesPlusTracking)
{
    PhosphorTheme theme;
    const auto font = theme.getFont (12.0f);
    const float natural = measureTrackedWidth (font, "DRIVE", 0.0f);

    float advances = 0.0f;
    for (const auto ch : { 'D', 'R', 'I', 'V', 'E' })
        advances += measureCharacterAdvance (font, ch);

    EXPECT_GT (natural, 0.0f);
    EXPECT_FLOAT_EQ (natural, advances);
    // Tracking goes between characters and not after the last one: five letters have four gaps, so
    // 4 * 4 = 16.
    EXPECT_FLOAT_EQ (measureTrackedWidth (font, "DRIVE", 4.0f), natural + 16.0f);
    EXPECT_FLOAT_EQ (measureTrackedWidth (font, "D", 4.0f), measureCharacterAdvance (font, 'D'));
    // No characters means no gaps either, so the width is 0 and not -4.
    EXPECT_FLOAT_EQ (measureTrackedWidth (font, {}, 4.0f), 0.0f);

    // A blank has its full advance, and VT323 is monospaced.
    EXPECT_FLOAT_EQ (measureCharacterAdvance (font, ' '), measureCharacterAdvance (font, 'M'));
    EXPECT_FLOAT_EQ (measureTrackedWidth (font, "A B", 0.0f), 3.0f * measureCharacterAdvance (font, 'A'));
}

TEST (TrackedText, JustificationMovesTheStart)
{
    PhosphorTheme theme;
    const auto font = theme.getFont (12.0f);
    const auto colour = theme.colourForLevel (0.7f);
    const auto background = theme.getBackgroundColour();
    const juce::String text ("CLIP");
    const float width = measureTrackedWidth (font, text, 2.0f);

    struct Case
    {
        // A plain int holds any combination of Justification flags and converts implicitly when it
        // is passed on.
        int justification;
        float expectedStart;
    };
    // centred and centredRight also carry a vertical flag. They share their expected start with
    // horizontallyCentred and right, so only the horizontal part may move the text.
    const Case cases[] = {
        { juce::Justification::left, 100.0f },
        { juce::Justification::centred, 100.0f - width / 2.0f },
        { juce::Justification::horizontallyCentred, 100.0f - width / 2.0f },
        { juce::Justification::right, 100.0f - width },
        { juce::Justification::centredRight, 100.0f - width },
    };

    auto reference = blankImage (220, 60);
    {
        juce::Graphics g (reference);
        g.setFont (font);
        g.setColour (colour);
        drawTrackedText (g, text, 100.0f, 40.0f, 2.0f, juce::Justification::left);
    }
    const auto referenceInk = inkBounds (reference, background);
    // Without ink in the reference, the comparisons below would mean nothing, so the test stops
    // here.
    ASSERT_FALSE (referenceInk.isEmpty());

    for (const auto& c : cases)
    {
        auto image = blankImage (220, 60);
        juce::Graphics g (image);
        g.setFont (font);
        g.setColour (colour);
        drawTrackedText (g, text, 100.0f, 40.0f, 2.0f, c.justification);
        const auto ink = inkBounds (image, background);
        // Ink need not begin exactly at the start position, so the shift from the reference is
        // compared and the first glyph's own offset cancels out. With a width of 40, centred text
        // would start at 80 and its ink lie 20 pixels left of the reference. One pixel of
        // tolerance covers rounding.
        EXPECT_NEAR ((float) ink.getX(), (float) referenceInk.getX() + c.expectedStart - 100.0f, 1.0f)
            << c.justification;
    }
}

TEST (TrackedText, GlyphsAreDrawnInTheContextsColourAtWholePixels)
{
    PhosphorTheme theme;
    const auto colour = theme.colourForLevel (0.7f);
    const auto image = drawAlone (theme.getFont (20.0f), "K48 VORL", colour, 4.0f);
    writeArtifact (image, "tracked-text.png");

    const auto ink = inkBounds (image, theme.getBackgroundColour());
    EXPECT_GE (ink.getX(), 10);
    EXPECT_LE (ink.getX(), 13);
    EXPECT_LE (ink.getBottom(), 46);
    EXPECT_GT (countNear (image, ink, colour, 8), 80);

    // Fractional positions are drawn at the rounded pixel: same image.
    const auto draw = [&] (const juce::String& text, float x, float y) {
        // Size, font, colour and tracking must match those of the image above, or the first
        // comparison below would fail for reasons other than position.
        auto result = blankImage (220, 60);
        juce::Graphics g (result);
        g.setFont (theme.getFont (20.0f));
        g.setColour (colour);
        drawTrackedText (g, text, x, y, 4.0f, juce::Justification::left);
        return result;
    };
    EXPECT_TRUE (samePixels (draw ("K48 VORL", 10.0f, 39.8f), image));
    EXPECT_TRUE (samePixels (draw ("K", 10.4f, 40.3f), draw ("K", 10.0f, 40.0f)));
    // 10.6 rounds up to 11, so the glyph moves by a pixel. This also shows that x is rounded and
    // not truncated.
    EXPECT_FALSE (samePixels (draw ("K", 10.6f, 40.0f), draw ("K", 10.0f, 40.0f)));
}

TEST (TrackedText, BoldTextIsDrawnWithTheEmbeddedTypeface)
{
    PhosphorTheme theme;
    const auto colour = theme.colourForLevel (0.55f);
    auto bold = theme.getFont (20.0f);
    // The flag is added to the existing style, and only this copy of the font becomes bold.
    bold.setStyleFlags (bold.getStyleFlags() | juce::Font::bold);

    const auto plainImage = drawAlone (theme.getFont (20.0f), "K48 Vorl", colour, 4.0f);
    const auto boldImage = drawAlone (bold, "K48 Vorl", colour, 4.0f);
    writeArtifact (boldImage, "tracked-text-bold.png");

    const auto background = theme.getBackgroundColour();
    const int plainInk = countDifferent (plainImage, plainImage.getBounds(), background);
    const int boldInk = countDifferent (boldImage, boldImage.getBounds(), background);
    EXPECT_GT (plainInk, 100);
    EXPECT_GT (boldInk, plainInk); // thicker, never empty
    EXPECT_GT (countNear (boldImage, boldImage.getBounds(), colour, 8), 100);

    // Same metrics as the plain face, so layouts do not move.
    EXPECT_FLOAT_EQ (measureTrackedWidth (bold, "K48 Vorl", 4.0f),
                     measureTrackedWidth (theme.getFont (20.0f), "K48 Vorl", 4.0f));
    EXPECT_NEAR ((float) inkBounds (boldImage, background).getX(), (float) inkBounds (plainImage, background).getX(), 1.0f);
}

TEST (TrackedText, CharactersTheFontLacksStillDrawSomething)
{
    PhosphorTheme theme;
    const auto font = theme.getFont (11.0f);
    const auto colour = theme.colourForLevel (0.85f);
    const auto background = theme.getBackgroundColour();
    // The font is monospaced, so the advance of one digit serves as the cell width for every
    // character.
    const float cell = measureCharacterAdvance (font, '0');

    for (const char* text : { "\xe2\x96\xb3", "\xe2\x96\xb2", "\xe2\x96\xbc", "\xe2\x86\x92", "\xe2\x86\x90",
                              "\xe2\x86\x91", "\xe2\x86\x93", "\xe2\x96\xb6", "\xe4\xb8\xad",
                              "\xc2\xb7", "\xe2\x80\x94", "\xe2\x80\x93" })
    {
        const auto s = utf8 (text);
        const auto image = drawAlone (font, s, colour);
        EXPECT_GT (countDifferent (image, image.getBounds(), background), 1) << s;
        // A substitute must fill exactly one cell, or text that mixes it with ordinary characters
        // would lose its alignment.
        EXPECT_NEAR (measureTrackedWidth (font, s, 0.0f), cell, 0.01f) << s;
    }

    const auto label = drawAlone (font, utf8 ("MATCH \xe2\x96\xb3"), colour);
    writeArtifact (label, "tracked-text-missing-glyphs.png");
    // The measured width of the six characters holds five gaps. The final 1.0 is the gap before
    // the seventh, which puts its left edge at 10 + 6 cells + 6.
    const float triangleLeft = 10.0f + measureTrackedWidth (font, "MATCH ", 1.0f) + 1.0f;
    // The extra pixel of width makes up for truncating to int. Counting in this cell alone keeps
    // the letters before it from passing the check.
    const juce::Rectangle<int> triangleCell ((int) triangleLeft, 20, (int) cell + 1, 25);
    EXPECT_GT (countDifferent (label, triangleCell, background), 5);
}
