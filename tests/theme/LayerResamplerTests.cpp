/*
 * Compares LayerResampler::draw with juce::Graphics byte by byte on random images, and checks
 * which transforms handles() accepts. A round makes a source, a transform and a target, and goes
 * on only if handles() agrees. It then draws into separate copies of the target: the framework's
 * result is the reference for the resampler's whole drawing and, cut to a column range, for its
 * partial one. One seeded generator supplies all random values, so the order of the calls decides
 * the cases and the same build repeats them.
 */
#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <cstring>

#include "theme/LayerResampler.h"

namespace
{
// A premultiplied image with soft blobs, hard edges and wide transparent
// stretches, like a halo layer.
juce::Image haloLikeImage (int width, int height, juce::Random& random)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const bool hollow = random.nextBool();
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const float dx = (float) x - (float) width * 0.5f, dy = (float) y - (float) height * 0.5f;
            // The hole is a circle whose squared radius is 6% of the area: a 40 x 40 image gives
            // 96, a radius of about 9.8 pixels.
            const bool inHole = hollow && dx * dx + dy * dy < (float) (width * height) * 0.06f;
            // Skipped pixels stay transparent because the image was created cleared.
            if (inHole || random.nextInt (5) == 0)
                continue;
            const auto alpha = (juce::uint8) random.nextInt (256);
            // Colour channels are drawn from 0 to alpha, as premultiplied pixels require.
            // setPixelColour premultiplies again when it stores, so it must be handed the
            // unpremultiplied form.
            pixels.setPixelColour (x, y, juce::PixelARGB (alpha, (juce::uint8) random.nextInt (alpha + 1), (juce::uint8) random.nextInt (alpha + 1), (juce::uint8) random.nextInt (alpha + 1)).getUnpremultiplied());
        }
    }
    return image;
}

juce::Image noiseTarget (int width, int height, juce::Random& random, bool transparent)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    if (! transparent)
    {
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.setPixelColour (x, y, juce::Colour ((juce::uint32) random.nextInt()).withAlpha ((juce::uint8) random.nextInt (256)));
    }
    return image;
}

// The first pixel (x, y) in which the two images differ, or (-1, -1).
juce::Point<int> firstDifference (const juce::Image& a, const juce::Image& b)
{
    // Only the size of a bounds the loops, so b must be at least as large, and both must use four
    // bytes per pixel.
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pa.height; ++y)
        for (int x = 0; x < pa.width; ++x)
            if (std::memcmp (pa.getPixelPointer (x, y), pb.getPixelPointer (x, y), 4) != 0)
                return { x, y };
    return { -1, -1 };
}
} // namespace

// Many layouts of layer, scale, offset, clip and target: the resampler gives
// the framework's own pixels byte for byte, over the whole clip and when it
// writes only some columns (which must come out as in the whole drawing,
// the others untouched).
TEST (LayerResampler, DrawsExactlyWhatTheFrameworkDraws)
{
    juce::Random random (20270101);
    const float scales[] = { 0.35f, 0.62f, 0.89f, 1.114f, 1.78f, 2.0f, 2.2286f, 3.0f, 4.0f, 4.457f, 7.5f };

    int checked = 0;
    for (int round = 0; round < 400; ++round)
    {
        const auto source = haloLikeImage (1 + random.nextInt (40), 1 + random.nextInt (40), random);
        const float scaleX = scales[random.nextInt ((int) std::size (scales))];
        const float scaleY = random.nextBool() ? scaleX : scales[random.nextInt ((int) std::size (scales))];
        // Scaling comes first, so the offset is in target pixels, from -20 up to 40, and the layer
        // may begin outside the target.
        const auto transform = juce::AffineTransform::scale (scaleX, scaleY)
                                   .translated (random.nextFloat() * 60.0f - 20.0f, random.nextFloat() * 60.0f - 20.0f);
        if (! LayerResampler::handles (transform))
            continue;

        const int width = 20 + random.nextInt (140), height = 20 + random.nextInt (140);
        const auto before = noiseTarget (width, height, random, random.nextBool());
        // The clip can be empty or hang over any edge: at width 20 its left side is -10 to 9 and
        // its width 0 to 39.
        const juce::Rectangle<int> clip (random.nextInt (width) - 10, random.nextInt (height) - 10,
                                         random.nextInt (width + 20), random.nextInt (height + 20));

        // Copying a juce::Image shares its pixels, so every drawing needs its own createCopy.
        auto expected = before.createCopy();
        {
            juce::Graphics g (expected);
            g.reduceClipRegion (clip);
            g.drawImageTransformed (source, transform);
        }

        auto whole = before.createCopy();
        // Targets are at most 159 pixels wide, so this range leaves no column out.
        LayerResampler::draw (whole, clip, source, transform, { -1000, 1000 });
        const auto wrong = firstDifference (whole, expected);
        ASSERT_EQ (wrong, juce::Point<int> (-1, -1))
            << "round " << round << ": scale " << scaleX << " x " << scaleY << ", offset " << transform.mat02 << ", "
            << transform.mat12 << ", source " << source.getWidth() << " x " << source.getHeight();

        const int from = random.nextInt (width);
        // The end is exclusive and at most the width: with width 100 and from 90 it is 91 to 100,
        // so at least one column is drawn.
        const juce::Range<int> columns (from, from + 1 + random.nextInt (width - from));
        auto piece = before.createCopy();
        LayerResampler::draw (piece, clip, source, transform, columns);
        auto pieceExpected = before.createCopy();
        {
            // The reference takes the chosen columns from the framework's drawing and the rest
            // from the untouched target, so a write outside the range shows up as a difference.
            const juce::Image::BitmapData drawn (expected, juce::Image::BitmapData::readOnly);
            juce::Image::BitmapData kept (pieceExpected, juce::Image::BitmapData::readWrite);
            for (int y = 0; y < height; ++y)
                std::memcpy (kept.getPixelPointer (columns.getStart(), y), drawn.getPixelPointer (columns.getStart(), y),
                             (size_t) (juce::jmin (columns.getEnd(), width) - columns.getStart()) * 4);
        }
        ASSERT_EQ (firstDifference (piece, pieceExpected), juce::Point<int> (-1, -1)) << "round " << round << ", columns "
                                                                                      << columns.getStart() << "-" << columns.getEnd();

        ++checked;
    }
    // Rounds refused by handles() are not counted; without this check the test could pass while
    // comparing hardly anything.
    EXPECT_GT (checked, 300);
}

TEST (LayerResampler, LeavesTranslationsRotationsAndMirrorsToTheFramework)
{
    EXPECT_FALSE (LayerResampler::handles (juce::AffineTransform::translation (3.5f, 2.25f)));
    // A scale of 1.001 is close enough to 1 to be refused like a plain translation.
    EXPECT_FALSE (LayerResampler::handles (juce::AffineTransform::scale (1.001f).translated (0.5f, 0.0f)));
    EXPECT_FALSE (LayerResampler::handles (juce::AffineTransform::rotation (0.3f).scaled (2.0f)));
    EXPECT_FALSE (LayerResampler::handles (juce::AffineTransform::scale (-2.0f, 2.0f)));
    // Only the scale's sign matters for mirroring; a negative offset is accepted.
    EXPECT_TRUE (LayerResampler::handles (juce::AffineTransform::scale (2.0f).translated (-7.0f, 3.0f)));
}
