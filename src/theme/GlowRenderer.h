#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The phosphor glow: content drawn a second time into an off-screen image,
// blurred into a wide and a tight halo, laid under the content, then the
// content itself drawn sharply on top. Glows that repaint often keep their
// halos in a GlowCache entry and render again only when key or area change.

// Where a row of a window-pixel layer is not fully transparent: from `left`
// to `right`, except for its widest fully transparent run `gapStart` to
// `gapEnd` between them (empty when there is none). Blending a pixel whose
// four bytes are zero leaves the target as it is, so only these spans need
// blending. Kept where the layers land on whole window pixels.
struct GlowRowSpan
{
    int left = 0, right = 0;
    int gapStart = 0, gapEnd = 0;
};

// One cached glow, owned by the widget that draws it.
struct GlowCache
{
    juce::Image wide;
    juce::Image tight;
    juce::Image content; // what the layers were blurred from, at their scale
    float scale = 1.0f;
    juce::Rectangle<int> area;
    std::uint64_t key = ~std::uint64_t { 0 };

    // Under a scaled context (the editor drawn larger or smaller than its
    // design size) the two layers are also kept resampled to the window's
    // pixels, so that each repaint blends them instead of resampling them
    // again; pixels are resampled again only where the layers changed, and
    // at whole-number scales the layers are blended only where they are not
    // transparent (found row by row as they change).
    // A glow whose area moves with nearly every repaint (the clip ring) makes
    // its window-pixel layers anew each time, only at whole-number scales,
    // and blends them whole: finding their rows would cost about as much as
    // blending, and at other scales it draws its halo straight into the
    // window as before.
    enum class WindowPixels
    {
        keptAndTrimmed,
        remadeAtWholeScales,
    };
    WindowPixels windowPixels = WindowPixels::keptAndTrimmed;
    juce::Image deviceWide;
    juce::Image deviceTight;
    std::vector<GlowRowSpan> deviceWideSpans; // one per row of deviceWide
    std::vector<GlowRowSpan> deviceTightSpans;
    float deviceScale = 0.0f;
    juce::Rectangle<int> deviceArea; // in window pixels, the context's own offset left out
};

using GlowDrawFunction = std::function<void (juce::Graphics&)>;

// The halo of any content: `draw` paints it in the caller's coordinates,
// `contentBounds` is where it lies. The sharp content is always drawn last.
void drawCachedGlow (juce::Graphics& g, GlowCache& entry, std::uint64_t key,
                     juce::Rectangle<float> contentBounds, int strength, const GlowDrawFunction& draw);
void drawGlow (juce::Graphics& g, juce::Rectangle<float> contentBounds, int strength, const GlowDrawFunction& draw);

// Tracked text with a halo of strength 1, in the context's current font.
// Justification: bit 4 centred, bit 2 right, otherwise left.
void drawGlowText (juce::Graphics& g, GlowCache& entry, const juce::String& text, float x, float baselineY,
                   float tracking, juce::Colour colour, int justification);
void drawGlowText (juce::Graphics& g, const juce::String& text, float x, float baselineY,
                   float tracking, juce::Colour colour, int justification);

// A stroked path (curved joints, rounded ends) with a cached halo.
void drawGlowPath (juce::Graphics& g, GlowCache& entry, std::uint64_t key, const juce::Path& path,
                   juce::Colour colour, float thickness, int strength);

// A filled circle with a halo rendered on every call, or with a cached one.
void drawGlowDot (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour, int strength);
void drawGlowDot (juce::Graphics& g, GlowCache& entry, juce::Point<float> centre, float radius, juce::Colour colour,
                  int strength);

//==============================================================================
// Where glows draw, for widgets that repaint only what changed.

// The area a glow of this content covers, halo and content (empty when it
// gets no halo).
juce::Rectangle<int> glowAreaOf (juce::Rectangle<float> contentBounds, int strength);

// The area drawGlowText covers with this font and text (empty for no text).
juce::Rectangle<int> glowTextArea (const juce::Font& font, const juce::String& text, float x, float baselineY,
                                   float tracking, int justification);

// How far a change of the content can change its halo's pixels, in the
// caller's units: the reach of the blur at either scale plus a pixel of
// anti-aliasing and one of the half-scale layer's resampling.
int glowReach (int strength) noexcept;

//==============================================================================
// The renderer's steps, shared with the tests.

struct GlowSigmas
{
    float wide;
    float tight;
    int margin; // ceil (2.5 * wide)
};

// Strength 2 and 3 have their own radii; every other strength uses those of 1.
GlowSigmas glowSigmasForStrength (int strength) noexcept;

struct GlowLayers
{
    juce::Image wide;
    juce::Image tight;
    float scale = 1.0f;
};

// Both halo layers of `area` (caller's coordinates), at full scale up to
// 20000 pixels of area and at half scale above.
GlowLayers renderGlowImage (juce::Rectangle<int> area, float wideSigma, float tightSigma, const GlowDrawFunction& draw);

// The widths of the three box passes that approximate a Gaussian of `sigma`.
std::array<int, 3> glowBoxBlurWidths (float sigma) noexcept;

// Three box blurs in place on all four premultiplied channels; sigma below
// 0.5 or a null image leaves it unchanged.
void blurGlowImage (juce::Image& image, float sigma);

// The wide layer at 0.65 and the tight at 0.8 opacity over `area`.
void compositeGlowLayers (juce::Graphics& g, const GlowLayers& layers, juce::Rectangle<int> area);
