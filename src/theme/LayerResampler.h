#pragma once

#include <juce_graphics/juce_graphics.h>

// Draws one premultiplied ARGB image into another under a transform that
// scales and translates, with the same bilinear resampling, edge coverage and
// blending as the framework's software renderer at its default quality and
// full opacity, pixel for pixel, but in less time: the vertical weights are
// applied once per source column instead of once per target pixel, and
// pixels whose four source pixels are all transparent are skipped (they
// leave the target as it is).
//
// The renderer computes the positions of a run of target pixels from the
// run's two ends, so a pixel's value depends on the run it belongs to. Runs
// here are the renderer's own (whole rows of the drawn area within the
// clip), and `columns` only limits which of their pixels are written: a
// piece of a row comes out as it does when the whole row is drawn.
namespace LayerResampler
{
// True for a transform this resampler reproduces: no rotation or shear,
// positive scales, and not so close to a pure translation that the renderer
// would blit the image instead of resampling it.
bool handles (const juce::AffineTransform& transform) noexcept;

// What `juce::Graphics g (target); g.reduceClipRegion (clip);
// g.drawImageTransformed (source, transform);` draws, within the target
// columns `columns` only; the other pixels are left as they are. Both images
// are ARGB; the transform is one `handles` accepts.
void draw (juce::Image& target, juce::Rectangle<int> clip, const juce::Image& source,
           const juce::AffineTransform& transform, juce::Range<int> columns);
} // namespace LayerResampler
