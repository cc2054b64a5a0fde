/*
 * Checks glow drawing from the bottom up: the blur settings for each strength, the box blur
 * itself, the rendering of the two halo layers, their cache, and the text, path and dot calls
 * built on top. The blur is compared byte for byte with a slow reference written here, and cached
 * halos with ones rendered from nothing. Cache behaviour is observed from outside, by counting how
 * often the content function runs and by comparing layer pixel pointers. Window comparisons let
 * draws pile up on one image, so both sides must make the same draws in the same order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "theme/GlowRenderer.h"
#include "theme/PhosphorTheme.h"
#include "theme/ThemeTestSupport.h"

using namespace ThemeTestSupport;

namespace
{
// One opaque white pixel on a transparent square. With an odd size it sits in the exact middle,
// for example at (4, 4) when size is 9.
juce::Image impulseImage (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    image.setPixelAt (size / 2, size / 2, juce::Colours::white);
    return image;
}

// A white square of 2 * half + 1 pixels in the middle: an impulse bright
// enough to survive six integer divisions.
juce::Image blobImage (int size, int half)
{
    // At sigma 12 a lone pixel would vanish within the first pass: 255 / 23 leaves 11 after the
    // rows, and 11 / 23 leaves 0 after the columns. With size 61 and half 2 the square covers
    // pixels 28 to 32 both ways.
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.fillRect (size / 2 - half, size / 2 - half, 2 * half + 1, 2 * half + 1);
    return image;
}

// Draws a filled square and counts how often it was asked to.
struct CountingContent
{
    // The returned function holds a pointer to this object, so the object must outlive it and stay
    // where it is. Functions from several calls all add to the same counter.
    GlowDrawFunction function()
    {
        return [this] (juce::Graphics& g) {
            ++draws;
            g.setColour (juce::Colours::white);
            g.fillRect (bounds);
        };
    }

    juce::Rectangle<float> bounds { 40.0f, 40.0f, 20.0f, 20.0f };
    int draws = 0;
};
} // namespace

// Strengths 1, 2 and 3 have their own settings; the values tried outside that range (-1, 0 and 5)
// fall back to those of strength 1. The margin is the number of pixels added on each side of the
// content to hold the halo.
TEST (GlowRenderer, StrengthSelectsSigmasAndMargin)
{
    struct Case
    {
        int strength;
        float wide, tight;
        int margin;
    };
    for (const auto& c : { Case { 1, 4.5f, 1.5f, 12 }, Case { 0, 4.5f, 1.5f, 12 }, Case { 5, 4.5f, 1.5f, 12 },
                           Case { -1, 4.5f, 1.5f, 12 }, Case { 2, 8.0f, 3.0f, 20 }, Case { 3, 12.0f, 4.5f, 30 } })
    {
        const auto s = glowSigmasForStrength (c.strength);
        EXPECT_FLOAT_EQ (s.wide, c.wide) << c.strength;
        EXPECT_FLOAT_EQ (s.tight, c.tight) << c.strength;
        EXPECT_EQ (s.margin, c.margin) << c.strength;
    }
}

// Three box blurs in a row come close to a Gaussian when their variances add up to sigma squared,
// a box of width w having the variance (w * w - 1) / 12. For sigma 12 the widths 23, 23 and 25
// give 44 + 44 + 52 = 140, against 144. Widths are odd so that a box has a middle pixel and the
// blur does not shift the picture; a width of 1 changes nothing.
TEST (GlowRenderer, BoxBlurWidthsApproximateTheGaussian)
{
    struct Case
    {
        float sigma;
        std::array<int, 3> widths;
    };
    const Case cases[] = {
        { 12.0f, { 23, 23, 25 } },
        { 8.0f, { 15, 15, 17 } },
        { 4.5f, { 9, 9, 9 } },
        { 4.0f, { 7, 7, 9 } },
        { 3.0f, { 5, 5, 7 } },
        { 2.25f, { 3, 5, 5 } },
        { 1.5f, { 3, 3, 3 } },
        { 0.75f, { 1, 1, 3 } },
        { 0.5f, { 1, 1, 1 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (glowBoxBlurWidths (c.sigma), c.widths) << c.sigma;
}

TEST (GlowRenderer, BlurSpreadsAnImpulseSymmetrically)
{
    for (const float sigma : { 0.75f, 1.5f, 4.5f, 12.0f })
    {
        auto image = blobImage (61, 2);
        blurGlowImage (image, sigma);

        // The square ends at pixel 32, so c + 3 is the first pixel outside it, which even the
        // single pass of width 3 at sigma 0.75 must reach.
        const int c = 30;
        EXPECT_GT (image.getPixelAt (c + 3, c).getAlpha(), 0) << sigma; // spread beyond the square
        // At sigma 0.75 the centre's 3 x 3 neighbourhood lies wholly inside the white square and
        // stays at 255. From sigma 1.5 on the three passes reach at least 3 pixels, past the
        // square's edge, and the centre must darken.
        if (sigma > 1.0f)
        {
            EXPECT_LT (image.getPixelAt (c, c).getAlpha(), 255) << sigma;
        }

        // Mirror-symmetric both ways, fading away from the centre. (Rows are
        // blurred before columns, so integer rounding may differ by one
        // between the two directions.)
        for (int d = 1; d < 30; ++d)
        {
            const auto right = image.getPixelAt (c + d, c);
            const auto below = image.getPixelAt (c, c + d);
            EXPECT_EQ (right.getARGB(), image.getPixelAt (c - d, c).getARGB()) << sigma << " at " << d;
            EXPECT_EQ (below.getARGB(), image.getPixelAt (c, c - d).getARGB()) << sigma << " at " << d;
            EXPECT_EQ (image.getPixelAt (c + d, c + d).getARGB(), image.getPixelAt (c - d, c - d).getARGB());
            EXPECT_NEAR ((int) right.getAlpha(), (int) below.getAlpha(), 1) << sigma << " at " << d;
            // Equality is allowed because integer division makes neighbouring pixels equal, and
            // far from the centre they may all be 0.
            EXPECT_LE (right.getAlpha(), image.getPixelAt (c + d - 1, c).getAlpha());
        }
    }

    // sigma 0.75 is one pass of width 3: exactly a 3 x 3 box, divided by 3 twice.
    auto box = impulseImage (9);
    blurGlowImage (box, 0.75f);
    // The row pass turns 255 into 85 and the column pass turns 85 into 28. The diagonal neighbour
    // gets the same value as the centre, and a pixel two steps away gets nothing.
    EXPECT_EQ (box.getPixelAt (4, 4).getAlpha(), 255 / 3 / 3);
    EXPECT_EQ (box.getPixelAt (5, 5).getAlpha(), 255 / 3 / 3);
    EXPECT_EQ (box.getPixelAt (6, 4).getAlpha(), 0);
}

namespace
{
// The blur as its steps are written: each pass blurs every row, then every
// column, one line at a time with running sums and integer division.
void referenceBlurLine (std::vector<int>& line, int r)
{
    const auto n = (int) line.size();
    // The sums must read the values from before this pass. Reading from line would subtract pixels
    // that have already been replaced by their averages.
    const auto source = line;
    int sum = 0;
    // The window of the first pixel covers -r to r. Positions before the line count as zero, so
    // only 0 to r are added, and fewer when the line is shorter than that.
    for (int i = 0; i <= r && i < n; ++i)
        sum += source[(size_t) i];
    for (int x = 0; x < n; ++x)
    {
        line[(size_t) x] = sum / (2 * r + 1);
        if (x + r + 1 < n)
            sum += source[(size_t) (x + r + 1)];
        if (x - r >= 0)
            sum -= source[(size_t) (x - r)];
    }
}

// Expects four bytes per pixel, as ARGB images have. Their order does not matter, because each
// byte position is blurred alone and in the same way. The original is left untouched.
juce::Image referenceBlur (const juce::Image& original, float sigma)
{
    const int w = original.getWidth();
    const int h = original.getHeight();
    // The channels are kept as ints because a window sum outgrows a byte: 25 pixels of 255 add up
    // to 6375.
    std::vector<std::vector<int>> channels (4, std::vector<int> ((size_t) (w * h)));
    {
        const juce::Image::BitmapData pixels (original, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    channels[(size_t) c][(size_t) (y * w + x)] = pixels.getPixelPointer (x, y)[c];
    }

    for (const int width : glowBoxBlurWidths (sigma))
    {
        // A box of width 2r + 1 reaches r pixels to each side, so width 23 gives r = 11. Width 1
        // gives 0 and the pass is skipped.
        const int r = (width - 1) / 2;
        if (r < 1)
            continue;
        for (auto& channel : channels)
        {
            // An axis only one pixel long is not blurred. Otherwise its single pixel would be
            // divided by the box width in every pass and fade away with nothing to spread to.
            if (w >= 2)
                for (int y = 0; y < h; ++y)
                {
                    std::vector<int> line (channel.begin() + y * w, channel.begin() + (y + 1) * w);
                    referenceBlurLine (line, r);
                    std::copy (line.begin(), line.end(), channel.begin() + y * w);
                }
            if (h >= 2)
                for (int x = 0; x < w; ++x)
                {
                    // A column's values lie w entries apart, so they are gathered into a line of
                    // their own, blurred, and put back. This must follow the row step of the same
                    // pass, since integer rounding makes the result depend on the order.
                    std::vector<int> line ((size_t) h);
                    for (int y = 0; y < h; ++y)
                        line[(size_t) y] = channel[(size_t) (y * w + x)];
                    referenceBlurLine (line, r);
                    for (int y = 0; y < h; ++y)
                        channel[(size_t) (y * w + x)] = line[(size_t) y];
                }
        }
    }

    // The copy provides an image of the same size and format, and all four bytes of each pixel are
    // then overwritten. The values fit a byte again, because an average of bytes cannot exceed
    // 255.
    auto result = original.createCopy();
    const juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                pixels.getPixelPointer (x, y)[c] = (juce::uint8) channels[(size_t) c][(size_t) (y * w + x)];
    return result;
}
} // namespace

TEST (GlowRenderer, BlurGivesExactlyTheLineByLineResult)
{
    // Premultiplied content as the glows hold it (antialiased strokes in
    // several colours, one pixel lines and images narrower than a box), at
    // every sigma the strengths use, full and half scale.
    struct Size
    {
        int w, h;
    };
    // The 1 x 40 and 40 x 1 images have one axis that must be skipped, and 5 x 3 is narrower than
    // the wider boxes, so the window hangs over both ends at once.
    const Size sizes[] = { { 61, 47 }, { 167, 167 }, { 1, 40 }, { 40, 1 }, { 5, 3 }, { 300, 12 } };
    for (const auto size : sizes)
    {
        juce::Image image (juce::Image::ARGB, size.w, size.h, true);
        {
            juce::Graphics g (image);
            // The seed comes from the size, for example 61047 for 61 x 47, so each size has its
            // own picture and a failure can be repeated.
            juce::Random random (size.w * 1000 + size.h);
            for (int i = 0; i < 12; ++i)
            {
                g.setColour (juce::Colour (random.nextInt()).withAlpha (random.nextFloat()));
                g.drawLine ((float) random.nextInt (size.w), (float) random.nextInt (size.h),
                            (float) random.nextInt (size.w), (float) random.nextInt (size.h), 1.0f + 6.0f * random.nextFloat());
            }
            g.setColour (juce::Colours::white);
            g.fillRect (size.w / 2, size.h / 2, 1, 1);
        }

        for (const float sigma : { 0.75f, 1.5f, 2.25f, 3.0f, 4.5f, 6.0f, 8.0f, 12.0f })
        {
            // The blur works in place, so every sigma gets a new copy and image stays the
            // unblurred input for the reference.
            auto blurred = image.createCopy();
            blurGlowImage (blurred, sigma);
            EXPECT_TRUE (samePixels (blurred, referenceBlur (image, sigma)))
                << size.w << " x " << size.h << ", sigma " << sigma;
        }
    }
}

// Sigma 0.5 yields three boxes of width 1, so nothing may change there or below, nor for negative
// or NaN values.
TEST (GlowRenderer, SmallSigmasAndNullImagesAreLeftUnchanged)
{
    for (const float sigma : { 0.0f, 0.49f, 0.5f, -3.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        auto image = impulseImage (9);
        // A plain juce::Image copy shares its pixels with the source, so the blur would alter both
        // and the comparison could not fail. createCopy gives separate pixels.
        const auto original = image.createCopy();
        blurGlowImage (image, sigma);
        EXPECT_TRUE (samePixels (image, original)) << sigma;
    }

    juce::Image null;
    blurGlowImage (null, 4.0f);
    EXPECT_FALSE (null.isValid());

    // One-pixel lines blur only the other way.
    juce::Image row (juce::Image::ARGB, 9, 1, true);
    // The result must be 85, from the row step alone. Were the column divided as well, it would be
    // 28.
    row.setPixelAt (4, 0, juce::Colours::white);
    blurGlowImage (row, 0.75f);
    EXPECT_EQ (row.getPixelAt (3, 0).getAlpha(), 255 / 3);
}

// The limit lies between the two cases: 200 x 100 is 20000 pixels and keeps full scale, while
// 20001 x 1 is halved. Halved sizes round up, so 20001 becomes 10001 and a height of 1 stays 1 and
// does not drop to an empty image. Two draws for two renders show that the content runs once per
// render, although there are two layers.
TEST (GlowRenderer, LargeAreasRenderAtHalfScale)
{
    int draws = 0;
    const auto draw = [&draws] (juce::Graphics&) { ++draws; };

    const auto exact = renderGlowImage ({ 0, 0, 200, 100 }, 4.5f, 1.5f, draw);
    EXPECT_FLOAT_EQ (exact.scale, 1.0f);
    EXPECT_EQ (exact.tight.getWidth(), 200);
    EXPECT_EQ (exact.wide.getHeight(), 100);

    const auto larger = renderGlowImage ({ 0, 0, 20001, 1 }, 4.5f, 1.5f, draw);
    EXPECT_FLOAT_EQ (larger.scale, 0.5f);
    EXPECT_EQ (larger.tight.getWidth(), 10001);
    EXPECT_EQ (larger.tight.getHeight(), 1);
    EXPECT_EQ (draws, 2);

    // The two layers never share pixels.
    EXPECT_NE (exact.wide.getPixelData(), exact.tight.getPixelData());
}

// The limit applies to a side of the area with its margins included: 4072 + 24 = 4096 still gets a
// halo and 4073 + 24 = 4097 does not. With a halo the content runs twice, once for the layers and
// once for the sharp drawing on top.
TEST (GlowRenderer, HaloOnlyForAreasUpTo4096Pixels)
{
    struct Case
    {
        float contentWidth;
        bool halo;
    };
    // Strength 1: a margin of 12 on each side.
    for (const auto& c : { Case { 4096.0f - 24.0f, true }, Case { 4097.0f - 24.0f, false } })
    {
        GlowCache entry;
        int draws = 0;
        auto image = blankImage (10, 10);
        juce::Graphics g (image);
        drawCachedGlow (g, entry, 1, { 0.0f, 0.0f, c.contentWidth, 4.0f }, 1, [&draws] (juce::Graphics&) { ++draws; });
        EXPECT_EQ (entry.tight.isValid(), c.halo) << c.contentWidth;
        EXPECT_EQ (draws, c.halo ? 2 : 1) << c.contentWidth; // the sharp content is always drawn
    }

    int draws = 0;
    auto image = blankImage (10, 10);
    juce::Graphics g (image);
    // A width this large does not fit an int, yet the sharp content must still be drawn, once and
    // without a halo.
    drawGlow (g, { 0.0f, 0.0f, 1.0e30f, 4.0f }, 1, [&draws] (juce::Graphics&) { ++draws; });
    EXPECT_EQ (draws, 1);
}

TEST (GlowRenderer, CacheIsReusedForEqualKeysAndRebuiltOtherwise)
{
    auto image = blankImage (100, 100, juce::Colours::black);
    juce::Graphics g (image);
    GlowCache entry;
    CountingContent content;

    drawCachedGlow (g, entry, 7, content.bounds, 1, content.function());
    // A rebuild costs two draws, one into the layers and one for the sharp content; a reuse costs
    // just the sharp one. The expected totals below follow from that: 2, 3, 5, 7, 9, and 10 for
    // the skipped glow.
    EXPECT_EQ (content.draws, 2);
    EXPECT_EQ (entry.key, 7u);
    // The content spans 40 to 60, and the margin of 12 on each side makes that 28 to 72, which is
    // 44 wide.
    EXPECT_EQ (entry.area, juce::Rectangle<int> (28, 28, 44, 44));
    EXPECT_FLOAT_EQ (entry.scale, 1.0f);
    const auto* firstPixels = entry.tight.getPixelData();

    drawCachedGlow (g, entry, 7, content.bounds, 1, content.function());
    EXPECT_EQ (content.draws, 3);
    // The same pixel pointer shows that the layer was kept and not rendered again into new memory.
    EXPECT_EQ (entry.tight.getPixelData(), firstPixels);

    drawCachedGlow (g, entry, 8, content.bounds, 1, content.function()); // new key
    EXPECT_EQ (content.draws, 5);

    drawCachedGlow (g, entry, 8, content.bounds.translated (1.0f, 0.0f), 1, content.function()); // new area
    EXPECT_EQ (content.draws, 7);

    drawCachedGlow (g, entry, 8, content.bounds.translated (1.0f, 0.0f), 2, content.function()); // new margin
    EXPECT_EQ (content.draws, 9);
    // Strength 2 has a margin of 20, so the content moved to x = 41 gives x = 21, y = 20 and a
    // side of 20 + 40 = 60.
    EXPECT_EQ (entry.area, juce::Rectangle<int> (21, 20, 60, 60));

    // A skipped glow leaves the entry as it was.
    drawCachedGlow (g, entry, 9, { 0.0f, 0.0f, 5000.0f, 1.0f }, 1, content.function());
    EXPECT_EQ (content.draws, 10);
    EXPECT_EQ (entry.key, 8u);
}

TEST (GlowRenderer, ACachedHaloRedrawnInPlaceMatchesAFreshOne)
{
    // A cached halo whose content changes under the same area is blurred
    // again only near the change; its layers, and what it blends into a
    // window drawn at the design size or scaled, must be exactly those of
    // a halo rendered from scratch. Steps: an arc growing and shrinking a
    // little (as the dial's arcs do), a dot appearing at the area's edge,
    // one pixel's change of colour, everything gone, then back.
    struct Step
    {
        float arcEnd;
        bool edgeDot;
        juce::Colour colour;
    };
    const juce::Colour amber (0xffffb000);
    // The step with an arc end of -1 and no dot draws nothing at all, so the old halo must
    // disappear completely from the layers.
    const std::vector<Step> steps = { { 0.4f, false, amber }, { 0.45f, false, amber }, { 1.9f, false, amber }, { 1.85f, true, amber }, { 1.85f, true, amber.withAlpha (0.99f) }, { -1.0f, false, amber }, { 0.4f, true, amber } };
    const auto contentOf = [] (const Step& step, juce::Rectangle<float> box) {
        return GlowDrawFunction ([step, box] (juce::Graphics& g) {
            g.setColour (step.colour);
            if (step.arcEnd > 0.0f)
            {
                // The arc's radius is 0.4 of the box and its stroke adds 3.5, so for an 80 wide
                // box it reaches 35.5 from the centre and stays inside the 40 available.
                juce::Path arc;
                arc.addCentredArc (box.getCentreX(), box.getCentreY(), box.getWidth() * 0.4f, box.getHeight() * 0.4f,
                                   0.0f, -2.0f, step.arcEnd, true);
                g.strokePath (arc, juce::PathStrokeType (7.0f));
            }
            if (step.edgeDot)
                g.fillEllipse (box.getX(), box.getY(), 3.0f, 3.0f);
        });
    };

    // With margins the small box covers 104 x 94 = 9776 pixels, under the half scale limit, and
    // the large one 280 x 270 = 75600, well over it.
    struct Case
    {
        juce::Rectangle<float> box; // the content's bounds
        int strength;
        float windowScale;
    };
    // Small enough for full scale, and large enough for half scale.
    for (const auto& c : { Case { { 20.0f, 20.0f, 80.0f, 70.0f }, 1, 1.0f },
                           Case { { 20.0f, 20.0f, 80.0f, 70.0f }, 1, 1.3f },
                           Case { { 20.0f, 20.0f, 80.0f, 70.0f }, 1, 2.0f },
                           Case { { 31.0f, 33.0f, 220.0f, 210.0f }, 3, 1.0f },
                           Case { { 31.0f, 33.0f, 220.0f, 210.0f }, 3, 1.795f },
                           Case { { 31.0f, 33.0f, 220.0f, 210.0f }, 3, 2.0f } })
    {
        const auto sigmas = glowSigmasForStrength (c.strength);
        const auto size = (int) std::ceil (320.0f * c.windowScale);
        auto kept = blankImage (size, size, juce::Colours::black);
        GlowCache entry;
        for (size_t i = 0; i < steps.size(); ++i)
        {
            const auto content = contentOf (steps[i], c.box);
            const auto where = "strength " + std::to_string (c.strength) + " at " + std::to_string (c.windowScale)
                + ", step " + std::to_string (i);
            {
                juce::Graphics g (kept);
                g.addTransform (juce::AffineTransform::scale (c.windowScale));
                // The step number serves as the key, so the key changes on each step while the
                // area stays the same. That combination is what leads to a redraw in place.
                drawCachedGlow (g, entry, i, c.box, c.strength, content);
            }
            // Rendering over the entry's own area gives layers of the same size and alignment,
            // which the exact comparison needs.
            const auto fresh = renderGlowImage (entry.area, sigmas.wide, sigmas.tight, content);
            ASSERT_TRUE (samePixels (entry.wide, fresh.wide)) << where;
            ASSERT_TRUE (samePixels (entry.tight, fresh.tight)) << where;

            // What the window shows: a fresh cache drawn over the same
            // window as it was before this step.
            auto window = blankImage (size, size, juce::Colours::black);
            {
                juce::Graphics g (window);
                g.addTransform (juce::AffineTransform::scale (c.windowScale));
                GlowCache first;
                // The kept window is not cleared between steps, so halos blend over earlier ones.
                // All steps up to this one are therefore replayed on a black window.
                for (size_t j = 0; j <= i; ++j)
                {
                    // Emptying the cache before each draw forces a whole render, so nothing from
                    // the previous step can be patched and carried over.
                    first = {};
                    drawCachedGlow (g, first, j, c.box, c.strength, contentOf (steps[j], c.box));
                }
            }
            ASSERT_TRUE (samePixels (kept, window)) << where;
        }
    }
}

TEST (GlowRenderer, AHaloRemadeInWindowPixelsEachTimeMatchesOneDrawnStraightIntoTheWindow)
{
    // A ring whose end, and with it the halo's area, moves on every draw (as
    // the clip ring's does): at whole-number window scales its window-pixel
    // layers are made anew and blended; the window must show what drawing
    // the halo straight into it shows. Odd and even areas, both layer scales.
    const auto ringTo = [] (float endAngle) {
        return GlowDrawFunction ([endAngle] (juce::Graphics& g) {
            juce::Path ring;
            ring.addCentredArc (150.0f, 150.0f, 84.0f, 84.0f, 0.0f, -2.356f, endAngle, true);
            g.setColour (juce::Colour (0xffffd27a));
            g.strokePath (ring, juce::PathStrokeType (8.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        });
    };
    const auto boundsTo = [] (float endAngle) {
        juce::Path ring;
        ring.addCentredArc (150.0f, 150.0f, 84.0f, 84.0f, 0.0f, -2.356f, endAngle, true);
        // The path's bounds cover only its centre line. Half the stroke and the rounded ends add
        // 4, so 8 leaves room to spare.
        return ring.getBounds().expanded (8.0f);
    };

    for (const float scale : { 2.0f, 3.0f })
    {
        const auto size = (int) (300.0f * scale);
        auto remade = blankImage (size, size, juce::Colours::black);
        auto straight = blankImage (size, size, juce::Colours::black);
        GlowCache entry;
        // This has to be set before the first draw, as it selects the route under test.
        entry.windowPixels = GlowCache::WindowPixels::remadeAtWholeScales;
        std::uint64_t key = 0;
        // The ring grows and then shrinks. Short arcs have small areas at full scale; the longest,
        // about 208 x 184 with margins, is rendered at half scale. Neither window is cleared, so
        // an early difference would remain visible in later comparisons.
        for (const float endAngle : { -1.9f, -1.2f, -0.31f, 0.0f, 0.77f, 1.6f, 2.356f, 0.5f, -2.0f })
        {
            {
                juce::Graphics g (remade);
                g.addTransform (juce::AffineTransform::scale (scale));
                // A new key on every draw rules out reuse, even if two areas happened to be equal.
                drawCachedGlow (g, entry, ++key, boundsTo (endAngle), 1, ringTo (endAngle));
            }
            {
                juce::Graphics g (straight);
                g.addTransform (juce::AffineTransform::scale (scale));
                drawGlow (g, boundsTo (endAngle), 1, ringTo (endAngle));
            }
            ASSERT_TRUE (samePixels (remade, straight)) << "scale " << scale << ", end " << endAngle;
        }
        // Matching pixels alone would not prove that the window-pixel route ran, since the
        // ordinary route should give the same picture.
        ASSERT_TRUE (entry.deviceWide.isValid()) << "the window-pixel layers were used";
    }
}

TEST (GlowRenderer, GlowTextKeyFollowsTextColourAndPosition)
{
    PhosphorTheme theme;
    auto image = blankImage (200, 60);
    juce::Graphics g (image);
    // The font must be set on the context before drawing text, because its height becomes part of
    // the key.
    g.setFont (theme.getFont (12.0f));
    const auto colour = theme.colourForLevel (0.7f);
    GlowCache entry;

    drawGlowText (g, entry, "DRIVE", 20.0f, 30.0f, 1.0f, colour, juce::Justification::left);
    const auto key = entry.key;
    const auto* pixels = entry.tight.getPixelData();
    ASSERT_NE (pixels, nullptr);

    drawGlowText (g, entry, "DRIVE", 20.0f, 30.0f, 1.0f, colour, juce::Justification::left);
    EXPECT_EQ (entry.key, key);
    EXPECT_EQ (entry.tight.getPixelData(), pixels);

    // A quarter of a pixel is enough to change the key, since glyph edges are antialiased
    // differently at fractional positions.
    drawGlowText (g, entry, "DRIVE", 20.25f, 30.0f, 1.0f, colour, juce::Justification::left);
    EXPECT_NE (entry.key, key);
    const auto movedKey = entry.key;

    drawGlowText (g, entry, "DRIVE", 20.25f, 30.0f, 1.0f, theme.colourForLevel (0.85f), juce::Justification::left);
    EXPECT_NE (entry.key, movedKey);

    // Tracking is not part of the key: it changes the area instead.
    const auto colourKey = entry.key;
    drawGlowText (g, entry, "DRIVE", 20.25f, 30.0f, 3.0f, theme.colourForLevel (0.85f), juce::Justification::left);
    EXPECT_EQ (entry.key, colourKey);

    // The key as the widgets rely on it: text hash, colour, x, baseline, height.
    const auto bits = [] (float f) { juce::uint32 b; std::memcpy (&b, &f, 4); return (std::uint64_t) b; };
    const std::uint64_t p = 0x100000001b3ull;
    std::uint64_t k = (std::uint64_t) juce::String ("DRIVE").hashCode64() ^ (std::uint64_t) colour.getARGB();
    // Each value is mixed in with XOR and followed by a multiplication that wraps at 64 bits, so
    // order counts: swapping x and baseline gives a different key. Multiplication binds tighter
    // than XOR, which is why the baseline needs no parentheses of its own.
    k = (((((k * p) ^ bits (20.0f)) * p ^ bits (30.0f)) * p) ^ bits (theme.getFont (12.0f).getHeight())) * p;
    EXPECT_EQ (key, k);
}

// Covers the cached and the uncached call. The entry must keep its initial key, all bits set, and
// have no layers, so an empty text leaves no trace in the cache.
TEST (GlowRenderer, EmptyGlowTextDrawsNothing)
{
    PhosphorTheme theme;
    auto image = blankImage (80, 40);
    const auto before = image.createCopy();
    {
        juce::Graphics g (image);
        g.setFont (theme.getFont (12.0f));
        GlowCache entry;
        drawGlowText (g, entry, {}, 10.0f, 20.0f, 1.0f, theme.colourForLevel (0.7f), 0);
        drawGlowText (g, {}, 10.0f, 20.0f, 1.0f, theme.colourForLevel (0.7f), 0);
        EXPECT_FALSE (entry.tight.isValid());
        EXPECT_EQ (entry.key, ~std::uint64_t { 0 });
    }
    EXPECT_TRUE (samePixels (image, before));
}

TEST (GlowRenderer, GlowTextDrawsSharpGlyphsOverAHalo)
{
    PhosphorTheme theme;
    const auto background = theme.getBackgroundColour();
    const auto colour = theme.colourForLevel (0.7f);
    auto image = blankImage (260, 70, background);
    {
        juce::Graphics g (image);
        g.setFont (theme.getFont (20.0f));
        GlowCache entry;
        drawGlowText (g, entry, "K48 VORL", 20.0f, 45.0f, 4.0f, colour, juce::Justification::left);
    }
    writeArtifact (image, "glow-text.png");

    // Glyph pixels in the text colour, a halo that fades with distance.
    const juce::Rectangle<int> textArea (20, 18, 200, 30);
    EXPECT_GT (countNear (image, textArea, colour, 10), 60);
    // The text starts at x = 20, so the pixel at 14 can be lit by the halo alone. The one at 3
    // lies further out and must be darker.
    EXPECT_GT (brightness (image.getPixelAt (14, 35)), brightness (background) + 6);
    EXPECT_GT (brightness (image.getPixelAt (14, 35)), brightness (image.getPixelAt (3, 35)));
    EXPECT_EQ (countDifferent (image, { 0, 0, 4, 4 }, background, 2), 0);
}

TEST (GlowRenderer, GlowPathAndDotAreDrawnInTheirColour)
{
    PhosphorTheme theme;
    const auto background = theme.getBackgroundColour();
    const auto colour = theme.colourForLevel (0.95f);
    auto image = blankImage (200, 120, background);
    {
        juce::Graphics g (image);
        juce::Path arc;
        arc.addCentredArc (70.0f, 60.0f, 40.0f, 40.0f, 0.0f, -2.3f, 2.3f, true);
        GlowCache entry;
        drawGlowPath (g, entry, 42, arc, colour, 8.0f, 3);
        // The key combines the caller's number with the colour and leaves out the path's shape. A
        // caller whose path changes within the same area must therefore pass another number, or
        // the old halo is reused.
        EXPECT_EQ (entry.key, (42u ^ (std::uint64_t) colour.getARGB()) * 0x100000001b3ull);
        drawGlowDot (g, { 160.0f, 60.0f }, 6.0f, theme.colourForLevel (0.85f), 2);
    }
    writeArtifact (image, "glow-path-and-dot.png");

    EXPECT_TRUE (near (image.getPixelAt (70, 20), colour, 8)); // the arc's top
    EXPECT_TRUE (near (image.getPixelAt (160, 60), theme.colourForLevel (0.85f), 8));
    // The arc has radius 40 around (70, 60) and a stroke of 8, so at the top its inner edge is at
    // y = 24. The pixel at y = 34 is 10 inside it and shows halo only; the centre is 36 away and
    // must be darker.
    EXPECT_GT (brightness (image.getPixelAt (70, 34)), brightness (background) + 6); // halo inside the arc
    EXPECT_GT (brightness (image.getPixelAt (70, 34)), brightness (image.getPixelAt (70, 60)));
    EXPECT_FALSE (near (image.getPixelAt (70, 34), colour, 40));
}
