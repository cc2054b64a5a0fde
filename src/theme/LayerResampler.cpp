#include "theme/LayerResampler.h"

#include <cmath>
#include <cstring>

namespace
{
using Byte = juce::uint8;

// The positions of a run of target pixels in the source, in 1/256 pixel:
// the distance between the run's ends spread over its pixels in whole steps,
// the remainder carried from pixel to pixel as a line-drawing DDA carries it,
// which is how the renderer steps them.
class RunPositions
{
public:
    RunPositions (int from, int to, int pixels, int offset) noexcept
        : position (from + offset), count (pixels)
    {
        const int distance = to - from;
        wholeStep = distance / count;
        carryStep = distance % count;
        if (carryStep <= 0)
        {
            carryStep += count;
            --wholeStep;
        }
        carry = carryStep - count;
    }

    int current() const noexcept { return position; }

    void advance() noexcept
    {
        position += wholeStep;
        carry += carryStep;
        if (carry > 0)
        {
            carry -= count;
            ++position;
        }
    }

private:
    int position;
    int count;
    int wholeStep = 0;
    int carryStep = 0;
    int carry = 0;
};

// One premultiplied pixel as its four bytes in memory order.
struct Bytes4
{
    Byte b[4];
};

inline bool isClear (const Byte* pixel) noexcept
{
    juce::uint32 word;
    std::memcpy (&word, pixel, 4);
    return word == 0;
}

// Fills the target as the renderer fills an edge table with a transformed
// image: each callback is one run whose positions come from its own ends.
class RunFiller
{
public:
    RunFiller (juce::Image::BitmapData& targetData, const juce::Image::BitmapData& sourceData,
               const juce::AffineTransform& inverseTransform, juce::Range<int> columnsToWrite) noexcept
        : target (targetData), source (sourceData), inverse (inverseTransform), columns (columnsToWrite),
          maxX (sourceData.width - 1), maxY (sourceData.height - 1)
    {
    }

    void setEdgeTableYPos (int y) noexcept
    {
        row = y;
        line = target.getLinePointer (y);
    }

    void handleEdgeTablePixel (int x, int level) noexcept { run (x, 1, (juce::uint32) level); }
    void handleEdgeTablePixelFull (int x) noexcept { run (x, 1, 256u); }

    void handleEdgeTableLine (int x, int width, int level) noexcept
    {
        // An almost opaque run blends at full strength, as the renderer does.
        run (x, width, level < 0xfe ? (juce::uint32) level : fullStrength);
    }

private:
    static constexpr juce::uint32 fullStrength = 0xffffffffu;

    juce::Image::BitmapData& target;
    const juce::Image::BitmapData& source;
    const juce::AffineTransform inverse;
    const juce::Range<int> columns;
    const int maxX, maxY;
    int row = 0;
    Byte* line = nullptr;

    const Byte* sourcePixel (int x, int y) const noexcept { return source.getPixelPointer (x, y); }

    void put (int x, const Bytes4& value, juce::uint32 strength) noexcept
    {
        juce::PixelARGB pixel;
        pixel.setARGB (value.b[juce::PixelARGB::indexA], value.b[juce::PixelARGB::indexR],
                       value.b[juce::PixelARGB::indexG], value.b[juce::PixelARGB::indexB]);
        auto* dest = reinterpret_cast<juce::PixelARGB*> (line + (size_t) x * (size_t) target.pixelStride);
        if (strength == fullStrength)
            dest->blend (pixel);
        else
            dest->blend (pixel, strength);
    }

    // Bilinear weights of 1/256: the two-pixel averages round at 1/256, the
    // four-pixel average at 1/65536.
    static Bytes4 average2 (const Byte* a, const Byte* b, juce::uint32 weightB) noexcept
    {
        Bytes4 out;
        const juce::uint32 weightA = 256 - weightB;
        for (int c = 0; c < 4; ++c)
            out.b[c] = (Byte) ((128 + weightA * a[c] + weightB * b[c]) >> 8);
        return out;
    }

    Bytes4 sampleAnywhere (int hiX, int hiY) const noexcept
    {
        const int x = hiX >> 8, y = hiY >> 8;
        const auto subX = (juce::uint32) (hiX & 255), subY = (juce::uint32) (hiY & 255);
        const bool insideX = x >= 0 && x < maxX;
        const bool insideY = y >= 0 && y < maxY;

        Bytes4 out;
        if (insideX && insideY)
        {
            const Byte* p00 = sourcePixel (x, y);
            const Byte* p10 = p00 + source.pixelStride;
            const Byte* p01 = p00 + source.lineStride;
            const Byte* p11 = p01 + source.pixelStride;
            for (int c = 0; c < 4; ++c)
            {
                const juce::uint32 left = (256 - subY) * p00[c] + subY * p01[c];
                const juce::uint32 right = (256 - subY) * p10[c] + subY * p11[c];
                out.b[c] = (Byte) ((32768 + (256 - subX) * left + subX * right) >> 16);
            }
            return out;
        }
        if (insideX)
        {
            const Byte* p = sourcePixel (x, y < 0 ? 0 : maxY);
            return average2 (p, p + source.pixelStride, subX);
        }
        if (insideY)
        {
            const Byte* p = sourcePixel (x < 0 ? 0 : maxX, y);
            return average2 (p, p + source.lineStride, subY);
        }

        std::memcpy (out.b, sourcePixel (juce::jlimit (0, juce::jmax (maxX, 0), x), juce::jlimit (0, juce::jmax (maxY, 0), y)), 4);
        return out;
    }

    void run (int x, int width, juce::uint32 strength) noexcept
    {
        const int first = juce::jmax (x, columns.getStart());
        const int end = juce::jmin (x + width, columns.getEnd());
        if (first >= end)
            return;

        // The run's ends at pixel centres, mapped into the source.
        float startX = (float) x + 0.5f, startY = (float) row + 0.5f;
        float endX = startX + (float) width, endY = startY;
        inverse.transformPoints (startX, startY, endX, endY);
        RunPositions xs ((int) (startX * 256.0f), (int) (endX * 256.0f), width, -128);
        RunPositions ys ((int) (startY * 256.0f), (int) (endY * 256.0f), width, -128);

        int px = x;
        for (; px < first; ++px)
        {
            xs.advance();
            ys.advance();
        }

        if ((int) (startY * 256.0f) == (int) (endY * 256.0f))
            runOnOneSourceRow (xs, ys.current(), px, end, strength);
        else
            for (; px < end; ++px, xs.advance(), ys.advance())
                put (px, sampleAnywhere (xs.current(), ys.current()), strength);
    }

    // The common case: every pixel of the run samples the same two source
    // rows, so each source column's vertical blend is made once and reused
    // by the target pixels that fall between the same two columns.
    void runOnOneSourceRow (RunPositions& xs, int hiY, int px, int end, juce::uint32 strength) noexcept
    {
        const int y = hiY >> 8;
        const auto subY = (juce::uint32) (hiY & 255);
        if (! (y >= 0 && y < maxY))
        {
            for (; px < end; ++px, xs.advance())
                put (px, sampleAnywhere (xs.current(), hiY), strength);
            return;
        }

        const Byte* upper = sourcePixel (0, y);
        const Byte* lower = upper + source.lineStride;
        const auto stride = (size_t) source.pixelStride;
        int cachedX = -2;
        juce::uint32 left[4] = {}, right[4] = {};
        bool clear = false;

        for (; px < end; ++px, xs.advance())
        {
            const int hiX = xs.current();
            const int sx = hiX >> 8;
            if (! (sx >= 0 && sx < maxX))
            {
                put (px, sampleAnywhere (hiX, hiY), strength);
                continue;
            }

            if (sx != cachedX)
            {
                const Byte* a = upper + (size_t) sx * stride;
                const Byte* b = lower + (size_t) sx * stride;
                clear = isClear (a) && isClear (a + stride) && isClear (b) && isClear (b + stride);
                if (! clear)
                {
                    for (int c = 0; c < 4; ++c)
                    {
                        left[c] = (256 - subY) * a[c] + subY * b[c];
                        right[c] = (256 - subY) * a[stride + (size_t) c] + subY * b[stride + (size_t) c];
                    }
                }
                cachedX = sx;
            }

            // Four transparent source pixels give a transparent pixel, and
            // blending one leaves the target as it is.
            if (clear)
                continue;

            const auto subX = (juce::uint32) (hiX & 255);
            Bytes4 value;
            for (int c = 0; c < 4; ++c)
                value.b[c] = (Byte) ((32768 + (256 - subX) * left[c] + subX * right[c]) >> 16);
            put (px, value, strength);
        }
    }
};
} // namespace

namespace LayerResampler
{
bool handles (const juce::AffineTransform& t) noexcept
{
    constexpr float nearTranslation = 0.002f;
    const bool scalesOnly = t.mat01 == 0.0f && t.mat10 == 0.0f && t.mat00 > 0.0f && t.mat11 > 0.0f;
    const bool nearlyUnscaled = std::abs (t.mat00 - 1.0f) < nearTranslation && std::abs (t.mat11 - 1.0f) < nearTranslation;
    return scalesOnly && ! nearlyUnscaled && std::isfinite (t.mat02) && std::isfinite (t.mat12);
}

void draw (juce::Image& target, juce::Rectangle<int> clip, const juce::Image& source,
           const juce::AffineTransform& transform, juce::Range<int> columns)
{
    jassert (handles (transform));
    if (! target.isValid() || ! source.isValid())
        return;

    const auto written = columns.getIntersectionWith (target.getBounds().getHorizontalRange());
    juce::RectangleList<int> region (target.getBounds());
    region.clipTo (clip);
    if (region.isEmpty() || written.isEmpty())
        return;

    // The area the image covers, anti-aliased at its edges, within the clip.
    juce::EdgeTable covered (region);
    juce::Path outline;
    outline.addRectangle (source.getBounds());
    covered.clipToEdgeTable (juce::EdgeTable (covered.getMaximumBounds(), outline, transform));
    if (covered.isEmpty())
        return;

    juce::Image::BitmapData to (target, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    jassert (to.pixelFormat == juce::Image::ARGB && from.pixelFormat == juce::Image::ARGB);
    RunFiller filler (to, from, transform.inverted(), written);
    covered.iterate (filler);
}
} // namespace LayerResampler
