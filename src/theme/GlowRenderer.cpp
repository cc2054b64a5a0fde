#include "theme/GlowRenderer.h"

#include "theme/TrackedText.h"

#include <cmath>
#include <cstring>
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

// One running-sum box blur of radius r along a line of n pixels that are
// `stride` bytes apart; scratch holds at least n pixels.
void blurLine (juce::uint8* first, int n, int stride, int r, std::vector<juce::uint8>& scratch)
{
    for (int i = 0; i < n; ++i)
        std::memcpy (&scratch[(size_t) i * 4], first + (ptrdiff_t) i * stride, 4);

    unsigned int sums[4] = { 0, 0, 0, 0 };
    for (int i = 0; i <= r && i < n; ++i)
        for (int c = 0; c < 4; ++c)
            sums[c] += scratch[(size_t) i * 4 + (size_t) c];

    const unsigned int divisor = (unsigned int) (2 * r + 1);
    for (int x = 0; x < n; ++x)
    {
        auto* pixel = first + (ptrdiff_t) x * stride;
        for (int c = 0; c < 4; ++c)
            pixel[c] = (juce::uint8) (sums[c] / divisor);

        if (x + r + 1 < n)
            for (int c = 0; c < 4; ++c)
                sums[c] += scratch[(size_t) (x + r + 1) * 4 + (size_t) c];
        if (x - r >= 0)
            for (int c = 0; c < 4; ++c)
                sums[c] -= scratch[(size_t) (x - r) * 4 + (size_t) c];
    }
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
    std::vector<juce::uint8> scratch ((size_t) juce::jmax (w, h) * 4);

    for (const int width : glowBoxBlurWidths (sigma))
    {
        const int r = (width - 1) / 2;
        if (r < 1)
            continue;

        if (w >= 2)
            for (int y = 0; y < h; ++y)
                blurLine (pixels.getLinePointer (y), w, pixels.pixelStride, r, scratch);
        if (h >= 2)
            for (int x = 0; x < w; ++x)
                blurLine (pixels.getPixelPointer (x, 0), h, pixels.lineStride, r, scratch);
    }
}

GlowLayers renderGlowImage (juce::Rectangle<int> area, float wideSigma, float tightSigma, const GlowDrawFunction& draw)
{
    GlowLayers layers;
    const auto pixelCount = (juce::int64) area.getWidth() * (juce::int64) area.getHeight();
    layers.scale = pixelCount <= fullScalePixelLimit ? 1.0f : 0.5f;

    const int w = juce::jmax (1, (int) std::ceil ((float) area.getWidth() * layers.scale));
    const int h = juce::jmax (1, (int) std::ceil ((float) area.getHeight() * layers.scale));
    juce::Image image (juce::Image::ARGB, w, h, true, juce::NativeImageType());
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY())
                            .scaled (layers.scale));
        if (draw)
            draw (g);
    }

    layers.tight = image;
    layers.wide = image.createCopy();
    blurGlowImage (layers.wide, wideSigma * layers.scale);
    blurGlowImage (layers.tight, tightSigma * layers.scale);
    return layers;
}

void compositeGlowLayers (juce::Graphics& g, const GlowLayers& layers, juce::Rectangle<int> area)
{
    compositeLayer (g, layers.wide, wideOpacity, layers.scale, area);
    compositeLayer (g, layers.tight, tightOpacity, layers.scale, area);
    g.setOpacity (1.0f);
}

void drawCachedGlow (juce::Graphics& g, GlowCache& entry, std::uint64_t key,
                     juce::Rectangle<float> contentBounds, int strength, const GlowDrawFunction& draw)
{
    const auto sigmas = glowSigmasForStrength (strength);
    const auto area = glowAreaFor (contentBounds, sigmas.margin);

    if (! area.isEmpty())
    {
        const bool reusable = entry.key == key && entry.area == area && entry.tight.isValid();
        if (! reusable)
        {
            auto layers = renderGlowImage (area, sigmas.wide, sigmas.tight, draw);
            entry.wide = std::move (layers.wide);
            entry.tight = std::move (layers.tight);
            entry.scale = layers.scale;
            entry.key = key;
            entry.area = area;
        }
        compositeGlowLayers (g, { entry.wide, entry.tight, entry.scale }, area);
    }

    if (draw)
        draw (g);
}

void drawGlow (juce::Graphics& g, juce::Rectangle<float> contentBounds, int strength, const GlowDrawFunction& draw)
{
    const auto sigmas = glowSigmasForStrength (strength);
    const auto area = glowAreaFor (contentBounds, sigmas.margin);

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

void drawGlowDot (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, int strength)
{
    const juce::Rectangle<float> bounds (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
    drawGlow (g, bounds, strength, [bounds, colour] (juce::Graphics& target) {
        target.setColour (colour);
        target.fillEllipse (bounds);
    });
}
