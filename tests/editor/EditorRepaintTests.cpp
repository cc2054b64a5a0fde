// The meter tick repaints only the parts of the window whose look changed.
// A window that paints only what was asked for must end up with exactly the
// pixels of a window painted whole (but for a level of rounding in the pixel
// columns two strips share, as with whole-strip repaints): every tick of a scripted run (the arc
// and ring growing, shrinking, vanishing and meeting NaN, readouts changing,
// alarms switching, the MATCH hold flickering, TRIM moving) is painted both
// ways and compared, at the smallest, the default and a large width.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <limits>
#include <vector>

#include "editor/PluginEditorTestSupport.h"
#include "theme/ThemeTestSupport.h"

using namespace EditorTestSupport;
using namespace ThemeTestSupport;

namespace
{
// Collects what the editor asks to repaint, as its window's peer would.
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    explicit RepaintRecorder (juce::Component& c) : owner (c) {}

    juce::RectangleList<int> take()
    {
        auto taken = regions;
        regions.clear();
        return taken;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        regions.add (owner.getLocalBounds());
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        regions.add (area.getIntersection (owner.getLocalBounds()));
        return true;
    }
    void releaseResources() override {}

private:
    juce::Component& owner;
    juce::RectangleList<int> regions;
};

// Paints the regions of the component into the image, clipped the way a
// window's peer clips its repaints.
void paintRegions (juce::Component& component, juce::Image& image, const juce::RectangleList<int>& regions)
{
    if (regions.isEmpty())
        return;
    juce::LowLevelGraphicsSoftwareRenderer context (image, {}, regions);
    juce::Graphics g (context);
    component.paintEntireComponent (g, true);
}

juce::Image paintWhole (juce::Component& component)
{
    juce::Image image (juce::Image::RGB, component.getWidth(), component.getHeight(), true);
    paintRegions (component, image, juce::RectangleList<int> (component.getLocalBounds()));
    return image;
}

// The pixel columns at the side edges of the strips (two at each edge): the
// framework's clipping of two strips' repaints that meet there (whole-strip
// repaints as much as partial ones) may round a pixel by one level.
std::set<int> seamColumns (const juce::Component& editor)
{
    std::set<int> columns;
    for (auto* child : editor.getChildren())
        if (child->isVisible())
        {
            const auto bounds = child->getBounds().toFloat().transformedBy (child->getTransform());
            for (const float edge : { bounds.getX(), bounds.getRight() })
            {
                columns.insert ((int) std::floor (edge) - 1);
                columns.insert ((int) std::floor (edge));
            }
        }
    return columns;
}

struct Difference
{
    int pixels = 0; // that differ off the seams
    int largest = 0; // difference anywhere
    juce::Point<int> first;
};

Difference compare (const juce::Image& a, const juce::Image& b, const std::set<int>& seams)
{
    Difference d;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);
            const int most = juce::jmax (std::abs ((int) p.getRed() - (int) q.getRed()),
                                         std::abs ((int) p.getGreen() - (int) q.getGreen()),
                                         std::abs ((int) p.getBlue() - (int) q.getBlue()));
            if (most > 0 && seams.count (x) == 0 && d.pixels++ == 0)
                d.first = { x, y };
            d.largest = juce::jmax (d.largest, most);
        }
    return d;
}

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

struct Tick
{
    float signal, clip; // the dial
    float peak, depth, truePeak, truePeakMax, lufs; // a few readouts
    float trim;
    bool match; // the Match switch
    bool valid; // loudness and the 3-second values measured
};

// The scripted run: each line one meter tick.
std::vector<Tick> scriptedTicks()
{
    std::vector<Tick> ticks = {
        { -140.0f, 0.0f, -140.0f, 0.0f, -140.0f, -140.0f, -100.0f, 0.0f, false, false },
        { -20.0f, 0.0f, -21.0f, 0.0f, -20.5f, -20.5f, -100.0f, 0.0f, false, false },
        { -3.0f, 2.0f, -3.1f, 2.1f, -2.0f, -2.0f, -12.0f, 0.0f, false, true },
        { -2.9f, 2.3f, -2.9f, 2.4f, -1.9f, -1.9f, -11.9f, 0.0f, false, true },
        { -8.0f, 1.1f, -8.2f, 3.4f, -7.0f, -1.9f, -11.9f, 0.0f, false, true }, // clip-depth alarm on
        { 1.0f, 6.5f, 1.0f, 6.6f, 0.4f, 0.4f, -7.5f, 0.0f, false, true }, // full arc and ring, three alarms
        { nan, nan, nan, nan, nan, 0.4f, -7.5f, 0.0f, false, true },
        { -25.0f, 0.5f, -25.0f, 0.5f, -24.0f, 0.4f, -9.0f, 3.5f, false, true }, // TRIM moved
        { -28.5f, 0.0f, -28.5f, 0.0f, -27.0f, 0.4f, -9.0f, 3.5f, true, true }, // MATCH on: the hold starts
        { -140.0f, 0.0f, -140.0f, 0.0f, -140.0f, 0.4f, -9.0f, 3.5f, true, false },
    };

    // Then live-like material for a while, the hold running through part of it.
    unsigned int state = 7u;
    const auto noise = [&state] (float amount) {
        state = state * 1664525u + 1013904223u;
        return amount * ((float) (state >> 8) / (float) (1u << 24) * 2.0f - 1.0f);
    };
    for (int i = 0; i < 50; ++i)
    {
        const float wobble = 3.0f * std::sin ((float) i * 0.3f);
        const float signal = -4.0f + wobble + noise (2.0f);
        const float clip = juce::jmax (0.0f, 1.5f + wobble + noise (1.0f));
        ticks.push_back ({ signal, clip, signal, clip, signal + 1.0f, 0.4f, -9.0f + 0.01f * (float) i, 3.5f,
                           i < 30, true });
    }
    return ticks;
}

MeterReadings readingsFor (const Tick& t)
{
    MeterReadings r;
    auto& s = r.snapshot;
    s.signalLevelDb = t.signal;
    s.clipActivityDb = t.clip;
    s.inputPeakDb = t.peak;
    s.clipDepthDb = t.depth;
    s.clipPercent = std::isfinite (t.depth) ? t.depth * 0.5f : 0.0f;
    s.truePeakDb = t.truePeak;
    s.truePeakMaxDb = t.truePeakMax;
    s.integratedLufs = t.lufs;
    s.loudnessRange = 5.0f;
    s.lfePeakDb = t.peak - 6.0f;
    s.clipShareFront = t.clip * 10.0f;
    s.clipShareSurround = t.clip * 5.0f;
    s.clipShareHeight = t.clip * 2.0f;
    s.loudnessValid = t.valid;
    r.trimValue = t.trim;
    r.inputShortTermLufs = t.valid ? -14.0f + 0.1f * t.clip : -100.0f;
    r.outputShortTermLufs = t.valid ? t.lufs : -100.0f;
    r.capturedDifferenceDb = -3.0f;
    return r;
}

struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet (*makeSet)();
};

struct RepaintOnlyWhatChanged : EditorFixture,
                                ::testing::WithParamInterface<LayoutCase>
{
};
} // namespace

TEST_P (RepaintOnlyWhatChanged, GivesThePixelsOfAWholeRepaint)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (GetParam().makeSet());
    layout.outputBuses.add (GetParam().makeSet());
    ASSERT_TRUE (processor->setBusesLayout (layout));
    processor->prepareToPlay (48000.0, 512); // takes the layout's LFE and surround flags
    setParameter (*processor, driveParamId, 12.0f);

    auto& e = openEditor();
    ASSERT_EQ (e.readoutPanel.showsLayoutSection(), GetParam().makeSet().size() > 2);
    e.stopTimer (PluginEditor::meterTimerId);
    e.stopTimer (PluginEditor::viewTimerId);
    e.setVisible (true);

    const auto ticks = scriptedTicks();
    size_t next = 0;
    double clockMs = 1000.0;
    e.readMeters = [&] { return readingsFor (ticks[next]); };
    e.takeMatchCancelled = [] { return false; };
    e.readoutPanel.clock = [&clockMs] { return clockMs; };

    auto* recorder = new RepaintRecorder (e);
    e.setCachedComponentImage (recorder);

    for (const int width : { EditorSizing::minimumWidth, EditorSizing::defaultWidth, 1400 })
    {
        e.setSize (width, EditorSizing::heightForWidth (width));
        auto shown = paintWhole (e);
        recorder->take();

        int partial = 0;
        for (next = 0; next < ticks.size(); ++next)
        {
            clockMs += 16.0;
            setParameter (*processor, matchParamId, ticks[next].match ? 1.0f : 0.0f);
            // Each record reaches the panel: the panel takes it every second tick.
            for (int twice = 0; twice < 2; ++twice)
            {
                e.refreshMeters();
                const auto regions = recorder->take();
                if (! regions.isEmpty() && ! regions.containsRectangle (e.getLocalBounds()))
                    ++partial;
                paintRegions (e, shown, regions);
            }

            const auto whole = paintWhole (e);
            const auto d = compare (shown, whole, seamColumns (e));
            const auto where = juce::String (GetParam().name) + " at " + juce::String (width) + ", tick " + juce::String ((int) next);
            ASSERT_EQ (d.pixels, 0) << where << ": " << d.pixels << " pixels differ, the first at " << d.first.toString();
            ASSERT_LE (d.largest, 1) << where;
        }
        EXPECT_GT (partial, (int) ticks.size()) << "the ticks should mostly repaint parts of the window";
        writeArtifact (shown, "editor-repaint/" + juce::String (GetParam().name) + "_" + juce::String (width) + ".png");
    }

    e.setCachedComponentImage (nullptr);
}

INSTANTIATE_TEST_SUITE_P (Layouts, RepaintOnlyWhatChanged,
                          ::testing::Values (LayoutCase { "stereo", &juce::AudioChannelSet::stereo },
                                             LayoutCase { "7.1.4", &juce::AudioChannelSet::create7point1point4 }),
                          [] (const auto& test) {
                              return std::string (test.param.makeSet().size() > 2 ? "SevenOneFour" : "Stereo");
                          });
