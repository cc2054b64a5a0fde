#include "theme/GlowRenderer.h"

#include "theme/LayerResampler.h"
#include "theme/TrackedText.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace
{
constexpr std::uint64_t hashPrime = 0x100000001b3ull;
constexpr int maxGlowSide = 4096;
constexpr int fullScalePixelLimit = 20000;
constexpr float wideOpacity = 0.65f;
constexpr float tightOpacity = 0.8f;

std::uint64_t floatBits (float value) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// The glow area of some content, or an empty rectangle when it gets no halo.
juce::Rectangle<int> glowAreaFor (juce::Rectangle<float> contentBounds, int margin)
{
    // Far beyond the largest glow, and out of int range for what follows.
    constexpr float farOut = 1.0e8f;
    for (const float edge : { contentBounds.getX(), contentBounds.getY(),
                              contentBounds.getRight(), contentBounds.getBottom() })
        if (! (std::abs (edge) < farOut))
            return {};

    const int x0 = (int) std::floor (contentBounds.getX());
    const int y0 = (int) std::floor (contentBounds.getY());
    const int x1 = (int) std::ceil (contentBounds.getRight());
    const int y1 = (int) std::ceil (contentBounds.getBottom());

    const juce::Rectangle<int> area (x0 - margin, y0 - margin,
                                     juce::jmax (x1 - x0 + 2 * margin, 0),
                                     juce::jmax (y1 - y0 + 2 * margin, 0));

    const bool drawable = area.getWidth() >= 1 && area.getHeight() >= 1
        && area.getWidth() <= maxGlowSide && area.getHeight() <= maxGlowSide;
    return drawable ? area : juce::Rectangle<int>();
}

// Integer division of the blur's running sums by the box width, done as a
// multiply and shift: for sums of at most 255 * width and widths below 256
// it gives exactly the quotient that division gives.
class BoxDivider
{
public:
    explicit BoxDivider (int boxWidth) noexcept
        : width ((unsigned int) boxWidth), factor ((1u << 24) / (unsigned int) boxWidth + 1u) {}

    juce::uint8 operator() (unsigned int sum) const noexcept
    {
        return (juce::uint8) (width < 256u ? (sum * factor) >> 24 : sum / width);
    }

private:
    unsigned int width;
    unsigned int factor;
};

// One running-sum box blur of radius r along a row of n four-channel pixels,
// in place; scratch holds at least n pixels.
void blurRow (juce::uint8* row, int n, int r, std::vector<juce::uint8>& scratch)
{
    std::memcpy (scratch.data(), row, (size_t) n * 4);
    const auto* source = scratch.data();

    unsigned int sums[4] = { 0, 0, 0, 0 };
    for (int i = 0; i <= r && i < n; ++i)
        for (int c = 0; c < 4; ++c)
            sums[c] += source[i * 4 + c];

    const BoxDivider divide (2 * r + 1);
    for (int x = 0; x < n; ++x)
    {
        for (int c = 0; c < 4; ++c)
            row[x * 4 + c] = divide (sums[c]);

        if (x + r + 1 < n)
            for (int c = 0; c < 4; ++c)
                sums[c] += source[(x + r + 1) * 4 + c];
        if (x - r >= 0)
            for (int c = 0; c < 4; ++c)
                sums[c] -= source[(x - r) * 4 + c];
    }
}

// The same blur down every column of the image at once, row by row (the
// running sums of all columns side by side), reading the original pixels
// from a copy of the image.
void blurColumns (juce::Image::BitmapData& pixels, int r, std::vector<juce::uint8>& copy,
                  std::vector<unsigned int>& sums)
{
    const int w = pixels.width;
    const int h = pixels.height;
    const size_t rowBytes = (size_t) w * 4;

    copy.resize (rowBytes * (size_t) h);
    for (int y = 0; y < h; ++y)
        std::memcpy (copy.data() + rowBytes * (size_t) y, pixels.getLinePointer (y), rowBytes);
    const auto sourceRow = [&copy, rowBytes] (int y) { return copy.data() + rowBytes * (size_t) y; };

    sums.assign (rowBytes, 0u);
    for (int y = 0; y <= r && y < h; ++y)
    {
        const auto* source = sourceRow (y);
        for (size_t i = 0; i < rowBytes; ++i)
            sums[i] += source[i];
    }

    const BoxDivider divide (2 * r + 1);
    for (int y = 0; y < h; ++y)
    {
        auto* target = pixels.getLinePointer (y);
        for (size_t i = 0; i < rowBytes; ++i)
            target[i] = divide (sums[i]);

        if (y + r + 1 < h)
        {
            const auto* entering = sourceRow (y + r + 1);
            for (size_t i = 0; i < rowBytes; ++i)
                sums[i] += entering[i];
        }
        if (y - r >= 0)
        {
            const auto* leaving = sourceRow (y - r);
            for (size_t i = 0; i < rowBytes; ++i)
                sums[i] -= leaving[i];
        }
    }
}

// True when the glow area, which holds the content with a wide margin, lies
// outside the clip (a repaint of another part of the widget): nothing needs
// drawing or rendering. A glow without halo is always drawn.
bool outsideClip (const juce::Graphics& g, juce::Rectangle<int> area)
{
    return ! area.isEmpty() && ! g.clipRegionIntersects (area);
}

void compositeLayer (juce::Graphics& g, const juce::Image& layer, float opacity, float scale,
                     juce::Rectangle<int> area)
{
    if (! layer.isValid())
        return;

    g.setOpacity (opacity);
    if (scale < 1.0f)
        g.drawImage (layer, area.toFloat(), juce::RectanglePlacement::stretchToFit);
    else
        g.drawImageAt (layer, area.getX(), area.getY());
}
} // namespace

GlowSigmas glowSigmasForStrength (int strength) noexcept
{
    switch (strength)
    {
        case 2: return { 8.0f, 3.0f, 20 };
        case 3: return { 12.0f, 4.5f, 30 };
        default: return { 4.5f, 1.5f, 12 };
    }
}

std::array<int, 3> glowBoxBlurWidths (float sigma) noexcept
{
    const float wIdeal = std::sqrt (12.0f * sigma * sigma / 3.0f + 1.0f);
    int wl = (int) std::floor (wIdeal);
    if (wl % 2 == 0)
        --wl;
    const int wu = wl + 2;
    const float mIdeal = (12.0f * sigma * sigma - 3.0f * (float) (wl * wl) - 12.0f * (float) wl - 9.0f)
        / (-4.0f * (float) wl - 4.0f);
    const int m = (int) std::round (mIdeal);

    std::array<int, 3> widths {};
    for (int i = 0; i < 3; ++i)
        widths[(size_t) i] = i < m ? wl : wu;
    return widths;
}

void blurGlowImage (juce::Image& image, float sigma)
{
    if (! (sigma >= 0.5f) || ! image.isValid())
        return;

    if (image.getFormat() != juce::Image::ARGB)
        image = image.convertedToFormat (juce::Image::ARGB);

    const int w = image.getWidth();
    const int h = image.getHeight();
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    jassert (pixels.pixelStride == 4);
    std::vector<juce::uint8> scratch ((size_t) w * 4);
    std::vector<juce::uint8> copy;
    std::vector<unsigned int> sums;

    for (const int width : glowBoxBlurWidths (sigma))
    {
        const int r = (width - 1) / 2;
        if (r < 1)
            continue;

        if (w >= 2)
            for (int y = 0; y < h; ++y)
                blurRow (pixels.getLinePointer (y), w, r, scratch);
        if (h >= 2)
            blurColumns (pixels, r, copy, sums);
    }
}

namespace
{
float layerScaleFor (juce::Rectangle<int> area) noexcept
{
    const auto pixelCount = (juce::int64) area.getWidth() * (juce::int64) area.getHeight();
    return pixelCount <= fullScalePixelLimit ? 1.0f : 0.5f;
}

// The content of a glow drawn unblurred into an image of `area` at `scale`.
juce::Image drawGlowContent (juce::Rectangle<int> area, float scale, const GlowDrawFunction& draw)
{
    const int w = juce::jmax (1, (int) std::ceil ((float) area.getWidth() * scale));
    const int h = juce::jmax (1, (int) std::ceil ((float) area.getHeight() * scale));
    juce::Image image (juce::Image::ARGB, w, h, true, juce::NativeImageType());
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY())
                            .scaled (scale));
        if (draw)
            draw (g);
    }
    return image;
}

GlowLayers blurredLayers (const juce::Image& content, float scale, float wideSigma, float tightSigma)
{
    GlowLayers layers;
    layers.scale = scale;
    layers.tight = content.createCopy();
    layers.wide = content.createCopy();
    blurGlowImage (layers.wide, wideSigma * scale);
    blurGlowImage (layers.tight, tightSigma * scale);
    return layers;
}
} // namespace

GlowLayers renderGlowImage (juce::Rectangle<int> area, float wideSigma, float tightSigma, const GlowDrawFunction& draw)
{
    const float scale = layerScaleFor (area);
    return blurredLayers (drawGlowContent (area, scale, draw), scale, wideSigma, tightSigma);
}

void compositeGlowLayers (juce::Graphics& g, const GlowLayers& layers, juce::Rectangle<int> area)
{
    compositeLayer (g, layers.wide, wideOpacity, layers.scale, area);
    compositeLayer (g, layers.tight, tightOpacity, layers.scale, area);
    g.setOpacity (1.0f);
}

namespace
{
// From the first to the last pixel in which two rows of `width` pixels
// differ (empty when they are alike).
juce::Range<int> differingRun (const juce::uint8* a, const juce::uint8* b, int width, size_t stride)
{
    if (std::memcmp (a, b, (size_t) width * stride) == 0)
        return {};

    int first = 0;
    while (std::memcmp (a + (size_t) first * stride, b + (size_t) first * stride, stride) == 0)
        ++first;
    int end = width;
    while (std::memcmp (a + (size_t) (end - 1) * stride, b + (size_t) (end - 1) * stride, stride) == 0)
        --end;
    return { first, end };
}

// The smallest rectangle holding every pixel in which two images of the same
// size differ (empty when they are alike).
juce::Rectangle<int> differingPixels (const juce::Image& before, const juce::Image& after)
{
    const juce::Image::BitmapData a (before, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (after, juce::Image::BitmapData::readOnly);
    int top = -1, bottom = -1, left = a.width, right = 0;
    for (int y = 0; y < a.height; ++y)
    {
        const auto run = differingRun (a.getLinePointer (y), b.getLinePointer (y), a.width, (size_t) a.pixelStride);
        if (run.isEmpty())
            continue;

        if (top < 0)
            top = y;
        bottom = y + 1;
        left = juce::jmin (left, run.getStart());
        right = juce::jmax (right, run.getEnd());
    }
    return top < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left, bottom - top);
}

// How far the blur of `sigma` carries a pixel along a row or a column.
int blurReachOf (float sigma) noexcept
{
    if (! (sigma >= 0.5f))
        return 0;

    int reach = 0;
    for (const int width : glowBoxBlurWidths (sigma))
        reach += juce::jmax (0, (width - 1) / 2);
    return reach;
}

// Brings a layer blurred from the cache's old content up to date with new
// content that differs from it only in `changedContent`. Only pixels within
// the blur's reach of that rectangle can change; they are blurred again from
// a piece of the content wide enough that its cut edges (where the blur sees
// nothing beyond) lie out of their reach, so every pixel comes out exactly as
// blurring the whole content gives it. Returns the pixels that changed (the
// smallest rectangle holding them).
juce::Rectangle<int> reblurLayer (juce::Image& layer, const juce::Image& content, juce::Rectangle<int> changedContent,
                                  float sigma)
{
    const int reach = blurReachOf (sigma);
    const auto bounds = content.getBounds();
    const auto affected = changedContent.expanded (reach).getIntersection (bounds);
    const auto source = affected.expanded (reach).getIntersection (bounds);

    juce::Image piece (juce::Image::ARGB, source.getWidth(), source.getHeight(), false);
    {
        const juce::Image::BitmapData from (content, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData to (piece, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < source.getHeight(); ++y)
            std::memcpy (to.getLinePointer (y), from.getPixelPointer (source.getX(), source.getY() + y),
                         (size_t) source.getWidth() * (size_t) from.pixelStride);
    }
    blurGlowImage (piece, sigma);

    const juce::Image::BitmapData from (piece, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (layer, juce::Image::BitmapData::readWrite);
    const auto stride = (size_t) to.pixelStride;
    int top = -1, bottom = -1, left = affected.getRight(), right = affected.getX();
    for (int y = affected.getY(); y < affected.getBottom(); ++y)
    {
        auto* target = to.getPixelPointer (affected.getX(), y);
        const auto* blurred = from.getPixelPointer (affected.getX() - source.getX(), y - source.getY());
        const auto run = differingRun (target, blurred, affected.getWidth(), stride);
        if (run.isEmpty())
            continue;

        left = juce::jmin (left, affected.getX() + run.getStart());
        right = juce::jmax (right, affected.getX() + run.getEnd());

        std::memcpy (target, blurred, (size_t) affected.getWidth() * stride);
        if (top < 0)
            top = y;
        bottom = y + 1;
    }
    return top < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left, bottom - top);
}

// The pixels of each layer that differ from those its window-pixel image was
// made from.
struct ChangedPixels
{
    juce::Rectangle<int> wide;
    juce::Rectangle<int> tight;
};

// The transform under which a layer lands on its window-pixel image: the
// one a context scaled to the window and moved to the image's corner gives
// when the layer is drawn as compositeLayer draws it, composed the same way.
juce::AffineTransform layerToDevice (const juce::Image& layer, const GlowCache& entry)
{
    const auto toDevice = juce::AffineTransform::scale (entry.deviceScale)
                              .translated ((float) -entry.deviceArea.getX(), (float) -entry.deviceArea.getY())
                              .translated (0.0f, 0.0f);
    const auto placement = entry.scale < 1.0f
        ? juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
              .getTransformToFit (layer.getBounds().toFloat(), entry.area.toFloat())
        : juce::AffineTransform::translation ((float) entry.area.getX(), (float) entry.area.getY());
    return placement.followedBy (toDevice);
}

// Resamples part of a layer into its window-pixel image exactly as drawing
// the layer into the window would (same transform, whole rows as the runs
// whose ends fix the sample positions), on a transparent background.
void resamplePixels (juce::Image& target, const juce::Image& layer, const GlowCache& entry,
                     juce::Rectangle<int> pixels)
{
    if (! layer.isValid())
        return;

    const juce::Rectangle<int> band (0, pixels.getY(), target.getWidth(), pixels.getHeight());
    const auto transform = layerToDevice (layer, entry);
    if (LayerResampler::handles (transform))
    {
        target.clear (pixels);
        LayerResampler::draw (target, band, layer, transform, pixels.getHorizontalRange());
        return;
    }

    target.clear (band);
    juce::Graphics g (target);
    g.reduceClipRegion (band);
    g.addTransform (juce::AffineTransform::scale (entry.deviceScale)
                        .translated ((float) -entry.deviceArea.getX(), (float) -entry.deviceArea.getY()));
    compositeLayer (g, layer, 1.0f, entry.scale, entry.area);
}

// True when a window-pixel layer lands on whole window pixels, so that it
// can be blended in pieces: a whole-number scale of whole-number component
// positions. Under other scales a component may sit at a fraction of a
// pixel, where the context resamples the layer along each row from where the
// drawn piece starts; there it is blended whole, as one piece. So is a glow
// whose window-pixel layers are remade each time.
bool isWholeScale (float deviceScale) noexcept
{
    return deviceScale == std::round (deviceScale);
}

bool blendsInPieces (const GlowCache& entry, float deviceScale) noexcept
{
    return entry.windowPixels == GlowCache::WindowPixels::keptAndTrimmed && isWholeScale (deviceScale);
}

// Finds the spans of `rows` of a window-pixel layer that are not fully
// transparent (all four bytes zero).
void measureRowSpans (std::vector<GlowRowSpan>& spans, const juce::Image& image, juce::Range<int> rows)
{
    spans.resize ((size_t) image.getHeight());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    jassert (pixels.pixelStride == 4);
    const int w = pixels.width;
    const auto isClear = [] (const juce::uint8* pixel) {
        return (pixel[0] | pixel[1] | pixel[2] | pixel[3]) == 0;
    };
    for (int y = rows.getStart(); y < rows.getEnd(); ++y)
    {
        const auto* row = pixels.getLinePointer (y);
        GlowRowSpan span;
        int x = 0;
        while (x < w && isClear (row + x * 4))
            ++x;
        if (x < w)
        {
            span.left = x;
            int lastSet = x;
            for (++x; x < w; ++x)
            {
                if (isClear (row + x * 4))
                    continue;
                if (x - lastSet - 1 > span.gapEnd - span.gapStart)
                {
                    span.gapStart = lastSet + 1;
                    span.gapEnd = x;
                }
                lastSet = x;
            }
            span.right = lastSet + 1;
        }
        spans[(size_t) y] = span;
    }
}

// Brings the window-pixel layers up to date with the layers; `changed` are
// the layer pixels that differ from those the images were made from, or
// nothing when all of them need making.
void updateDeviceLayers (GlowCache& entry, float deviceScale, std::optional<ChangedPixels> changed)
{
    const auto deviceArea = (entry.area.toFloat() * deviceScale).getSmallestIntegerContainer().expanded (1);
    const bool reusable = changed.has_value() && entry.deviceScale == deviceScale && entry.deviceArea == deviceArea
        && entry.deviceTight.isValid();

    const juce::Rectangle<int> allPixels (0, 0, deviceArea.getWidth(), deviceArea.getHeight());
    // Layer pixels to window pixels, with a layer pixel of resampling reach
    // on either side and a window pixel of rounding.
    const auto toDevice = [&] (int layerPixel, int areaStart, int deviceStart) {
        return deviceScale * ((float) areaStart + (float) layerPixel / entry.scale) - (float) deviceStart;
    };
    const auto devicePixels = [&] (juce::Rectangle<int> layerPixels) {
        if (layerPixels.isEmpty())
            return juce::Rectangle<int>();
        const int left = (int) std::floor (toDevice (layerPixels.getX() - 1, entry.area.getX(), deviceArea.getX())) - 1;
        const int right = (int) std::ceil (toDevice (layerPixels.getRight() + 1, entry.area.getX(), deviceArea.getX())) + 1;
        const int top = (int) std::floor (toDevice (layerPixels.getY() - 1, entry.area.getY(), deviceArea.getY())) - 1;
        const int bottom = (int) std::ceil (toDevice (layerPixels.getBottom() + 1, entry.area.getY(), deviceArea.getY())) + 1;
        return juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom).getIntersection (allPixels);
    };

    auto widePixels = allPixels, tightPixels = allPixels;
    if (reusable)
    {
        widePixels = devicePixels (changed->wide);
        tightPixels = devicePixels (changed->tight);
    }
    else
    {
        entry.deviceWide = juce::Image (juce::Image::ARGB, deviceArea.getWidth(), deviceArea.getHeight(), true);
        entry.deviceTight = juce::Image (juce::Image::ARGB, deviceArea.getWidth(), deviceArea.getHeight(), true);
        entry.deviceScale = deviceScale;
        entry.deviceArea = deviceArea;
    }

    // Each layer's image only where that layer changed: the tight halo
    // reaches far less far from a change than the wide one.
    if (! widePixels.isEmpty())
    {
        resamplePixels (entry.deviceWide, entry.wide, entry, widePixels);
        if (blendsInPieces (entry, deviceScale))
            measureRowSpans (entry.deviceWideSpans, entry.deviceWide, widePixels.getVerticalRange());
    }
    if (! tightPixels.isEmpty())
    {
        resamplePixels (entry.deviceTight, entry.tight, entry, tightPixels);
        if (blendsInPieces (entry, deviceScale))
            measureRowSpans (entry.deviceTightSpans, entry.deviceTight, tightPixels.getVerticalRange());
    }
}

void compositeDevicePiece (juce::Graphics& g, const juce::Image& layer, juce::Rectangle<int> piece,
                           const GlowCache& entry)
{
    // Back from window pixels to the caller's units: the context then maps
    // the image onto whole window pixels and blends it without resampling.
    // It does so for offsets within an eighth of a pixel above a whole one
    // (rounding to it), so the offset aims a 64th above, clear of the float
    // error that could land it just below.
    constexpr float aboveWholePixel = 1.0f / 64.0f;
    const auto origin = entry.deviceArea.getPosition() + piece.getPosition();
    g.drawImageTransformed (layer.getClippedImage (piece),
                            juce::AffineTransform::translation ((float) origin.x + aboveWholePixel,
                                                                (float) origin.y + aboveWholePixel)
                                .scaled (1.0f / entry.deviceScale));
}

// Blends only the parts of the layer that are not fully transparent, in
// bands of rows: each band's pieces are the union of its rows' spans, less
// the transparent gap all of them share.
void compositeDeviceLayer (juce::Graphics& g, const juce::Image& layer, const std::vector<GlowRowSpan>& spans,
                           float opacity, const GlowCache& entry)
{
    constexpr int bandRows = 8;
    g.setOpacity (opacity);
    if (! blendsInPieces (entry, entry.deviceScale))
    {
        compositeDevicePiece (g, layer, layer.getBounds(), entry);
        return;
    }

    const int h = juce::jmin (layer.getHeight(), (int) spans.size());
    for (int top = 0; top < h; top += bandRows)
    {
        const int bottom = juce::jmin (h, top + bandRows);
        int left = layer.getWidth(), right = 0;
        int gapStart = 0, gapEnd = layer.getWidth();
        for (int y = top; y < bottom; ++y)
        {
            const auto& span = spans[(size_t) y];
            if (span.right <= span.left)
                continue;
            left = juce::jmin (left, span.left);
            right = juce::jmax (right, span.right);
            gapStart = juce::jmax (gapStart, span.gapStart);
            gapEnd = juce::jmin (gapEnd, span.gapEnd);
        }
        if (right <= left)
            continue;

        if (gapEnd - gapStart > 0 && gapStart > left && gapEnd < right)
        {
            compositeDevicePiece (g, layer, { left, top, gapStart - left, bottom - top }, entry);
            compositeDevicePiece (g, layer, { gapEnd, top, right - gapEnd, bottom - top }, entry);
        }
        else
        {
            compositeDevicePiece (g, layer, { left, top, right - left, bottom - top }, entry);
        }
    }
}

// The context's scale to window pixels when it is one the entry's
// window-pixel layers serve: neither 1 (layers are blended unscaled
// already) nor absurd, and a whole number for layers remade each time.
std::optional<float> deviceScaleOf (juce::Graphics& g, const GlowCache& entry)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (! (scale > 0.05f && scale < 16.0f) || std::abs (scale - 1.0f) < 1.0e-4f)
        return std::nullopt;
    if (entry.windowPixels == GlowCache::WindowPixels::remadeAtWholeScales && ! isWholeScale (scale))
        return std::nullopt;
    return scale;
}
} // namespace

void drawCachedGlow (juce::Graphics& g, GlowCache& entry, std::uint64_t key,
                     juce::Rectangle<float> contentBounds, int strength, const GlowDrawFunction& draw)
{
    const auto sigmas = glowSigmasForStrength (strength);
    const auto area = glowAreaFor (contentBounds, sigmas.margin);
    if (outsideClip (g, area))
        return;

    if (! area.isEmpty())
    {
        const auto deviceScale = deviceScaleOf (g, entry);
        const bool reusable = entry.key == key && entry.area == area && entry.tight.isValid();
        std::optional<ChangedPixels> changed;
        if (reusable)
        {
            changed = ChangedPixels();
        }
        else
        {
            const float scale = layerScaleFor (area);
            auto content = drawGlowContent (area, scale, draw);
            // Same area and scale: the layers are blurred again only where the
            // content changed, and only the pixels that differ need resampling.
            if (entry.area == area && entry.scale == scale && entry.tight.isValid() && entry.content.isValid()
                && entry.content.getBounds() == content.getBounds())
            {
                changed = ChangedPixels();
                const auto changedContent = differingPixels (entry.content, content);
                if (! changedContent.isEmpty())
                    changed = ChangedPixels { reblurLayer (entry.wide, content, changedContent, sigmas.wide * scale),
                                              reblurLayer (entry.tight, content, changedContent, sigmas.tight * scale) };
            }
            else
            {
                auto layers = blurredLayers (content, scale, sigmas.wide, sigmas.tight);
                entry.wide = std::move (layers.wide);
                entry.tight = std::move (layers.tight);
            }
            entry.content = std::move (content);
            entry.scale = scale;
            entry.key = key;
            entry.area = area;
        }

        if (deviceScale.has_value())
        {
            updateDeviceLayers (entry, *deviceScale, changed);
            compositeDeviceLayer (g, entry.deviceWide, entry.deviceWideSpans, wideOpacity, entry);
            compositeDeviceLayer (g, entry.deviceTight, entry.deviceTightSpans, tightOpacity, entry);
            g.setOpacity (1.0f);
        }
        else
        {
            compositeGlowLayers (g, { entry.wide, entry.tight, entry.scale }, area);
        }
    }

    if (draw)
        draw (g);
}

void drawGlow (juce::Graphics& g, juce::Rectangle<float> contentBounds, int strength, const GlowDrawFunction& draw)
{
    const auto sigmas = glowSigmasForStrength (strength);
    const auto area = glowAreaFor (contentBounds, sigmas.margin);
    if (outsideClip (g, area))
        return;

    if (! area.isEmpty())
        compositeGlowLayers (g, renderGlowImage (area, sigmas.wide, sigmas.tight, draw), area);

    if (draw)
        draw (g);
}

namespace
{
struct GlowTextPlacement
{
    juce::Rectangle<float> bounds;
    float height;
};

GlowTextPlacement placeGlowText (const juce::Font& font, const juce::String& text, float x, float baselineY,
                                 float tracking, int justification)
{
    const float w = measureTrackedWidth (font, text, tracking);
    const float h = font.getHeight();
    float left = x;
    if ((justification & juce::Justification::horizontallyCentred) != 0)
        left = x - w / 2.0f;
    else if ((justification & juce::Justification::right) != 0)
        left = x - w;
    return { { left - 2.0f, baselineY - h, w + 4.0f, h * 1.35f }, h };
}

GlowDrawFunction trackedTextDrawer (const juce::Font& font, juce::Colour colour, const juce::String& text,
                                    float x, float baselineY, float tracking, int justification)
{
    return [=] (juce::Graphics& target) {
        target.setFont (font);
        target.setColour (colour);
        drawTrackedText (target, text, x, baselineY, tracking, justification);
    };
}
} // namespace

void drawGlowText (juce::Graphics& g, GlowCache& entry, const juce::String& text, float x, float baselineY,
                   float tracking, juce::Colour colour, int justification)
{
    if (text.isEmpty())
        return;

    const auto font = g.getCurrentFont();
    const auto placement = placeGlowText (font, text, x, baselineY, tracking, justification);

    std::uint64_t k = (std::uint64_t) text.hashCode64() ^ (std::uint64_t) colour.getARGB();
    k *= hashPrime;
    k ^= floatBits (x);
    k *= hashPrime;
    k ^= floatBits (baselineY);
    k *= hashPrime;
    k ^= floatBits (placement.height);
    k *= hashPrime;

    drawCachedGlow (g, entry, k, placement.bounds, 1,
                    trackedTextDrawer (font, colour, text, x, baselineY, tracking, justification));
}

void drawGlowText (juce::Graphics& g, const juce::String& text, float x, float baselineY,
                   float tracking, juce::Colour colour, int justification)
{
    if (text.isEmpty())
        return;

    const auto font = g.getCurrentFont();
    const auto placement = placeGlowText (font, text, x, baselineY, tracking, justification);
    drawGlow (g, placement.bounds, 1, trackedTextDrawer (font, colour, text, x, baselineY, tracking, justification));
}

void drawGlowPath (juce::Graphics& g, GlowCache& entry, std::uint64_t key, const juce::Path& path,
                   juce::Colour colour, float thickness, int strength)
{
    const auto b = path.getBounds();
    const float t = thickness;
    const juce::Rectangle<float> contentBounds (b.getX() - t, b.getY() - t,
                                                juce::jmax (0.0f, b.getWidth() + 2.0f * t),
                                                juce::jmax (0.0f, b.getHeight() + 2.0f * t));
    const std::uint64_t pathKey = (key ^ (std::uint64_t) colour.getARGB()) * hashPrime;

    drawCachedGlow (g, entry, pathKey, contentBounds, strength, [&path, colour, thickness] (juce::Graphics& target) {
        target.setColour (colour);
        target.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    });
}

namespace
{
juce::Rectangle<float> dotBounds (juce::Point<float> centre, float radius)
{
    return { centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius };
}

GlowDrawFunction dotDrawer (juce::Rectangle<float> bounds, juce::Colour colour)
{
    return [bounds, colour] (juce::Graphics& target) {
        target.setColour (colour);
        target.fillEllipse (bounds);
    };
}
} // namespace

void drawGlowDot (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, int strength)
{
    const auto bounds = dotBounds (centre, radius);
    drawGlow (g, bounds, strength, dotDrawer (bounds, colour));
}

void drawGlowDot (juce::Graphics& g, GlowCache& entry, juce::Point<float> centre, float radius, juce::Colour colour,
                  int strength)
{
    const auto bounds = dotBounds (centre, radius);
    std::uint64_t k = (std::uint64_t) colour.getARGB() * hashPrime;
    for (const float value : { centre.x, centre.y, radius })
    {
        k ^= floatBits (value);
        k *= hashPrime;
    }
    drawCachedGlow (g, entry, k, bounds, strength, dotDrawer (bounds, colour));
}

//==============================================================================
juce::Rectangle<int> glowAreaOf (juce::Rectangle<float> contentBounds, int strength)
{
    return glowAreaFor (contentBounds, glowSigmasForStrength (strength).margin);
}

juce::Rectangle<int> glowTextArea (const juce::Font& font, const juce::String& text, float x, float baselineY,
                                   float tracking, int justification)
{
    if (text.isEmpty())
        return {};

    const auto placement = placeGlowText (font, text, x, baselineY, tracking, justification);
    const auto area = glowAreaOf (placement.bounds, 1);
    // Without a halo (too large an area) the text alone still draws.
    return area.isEmpty() ? placement.bounds.getSmallestIntegerContainer() : area;
}

int glowReach (int strength) noexcept
{
    const auto sigmas = glowSigmasForStrength (strength);
    float reach = 0.0f;
    for (const float scale : { 1.0f, 0.5f })
    {
        for (const float sigma : { sigmas.wide, sigmas.tight })
        {
            int radii = 0;
            for (const int width : glowBoxBlurWidths (sigma * scale))
                radii += (width - 1) / 2;
            reach = juce::jmax (reach, ((float) radii + 2.0f) / scale);
        }
    }
    return (int) std::ceil (reach);
}
