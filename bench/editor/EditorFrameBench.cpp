// The editor's 16 ms meter frame as the message thread runs it with live
// audio: every tick feeds a fresh meter record (the signal arc and clip ring
// move, the readouts change, MATCH is switched on every 4 s so its 2-second
// hold flickers), then paints.
//
// - `EditorFrame/whole/<width>`: the whole editor painted on every tick, as a
//   window that is fully exposed would be;
// - `EditorFrame/live/<width>`: only the regions the tick asked to repaint,
//   clipped the way the window's peer clips them.
//
// The time per iteration is the time per tick. The counters give each
// strip's share of the painting time (in percent) and the share of the
// window's pixels repainted.

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cmath>
#include <memory>

#include "editor/EditorSizing.h"
#include "editor/MeterRefresh.h"
#include "editor/PluginEditor.h"
#include "processor/Identifiers.h"
#include "processor/PluginProcessor.h"
#include "support/BenchmarkMain.h"

namespace
{
// A stand-in for program material at DRIVE 12: peaks that wander by a few
// dB from tick to tick, the clipper working 1 to 4 dB deep, loudness values
// that drift slowly, and the true-peak maximum that grows now and then.
class LiveMeters
{
public:
    MeterReadings next()
    {
        ++tick;
        const float wobble = 2.0f * std::sin ((float) tick * 0.07f);

        MeterReadings r;
        auto& s = r.snapshot;
        s.signalLevelDb = -2.5f + wobble + noise (1.5f);
        s.clipActivityDb = juce::jmax (0.0f, 2.2f + 0.8f * wobble + noise (0.8f));
        s.inputPeakDb = s.signalLevelDb + noise (0.3f);
        s.clipDepthDb = juce::jmax (0.0f, s.clipActivityDb + noise (0.4f));
        s.clipPercent = juce::jmax (0.0f, 1.2f + 0.3f * wobble + noise (0.2f));
        s.truePeakDb = -1.4f + 0.3f * wobble + noise (0.2f);
        truePeakMax = juce::jmax (truePeakMax, s.truePeakDb);
        s.truePeakMaxDb = truePeakMax;
        s.integratedLufs = -11.0f + 0.3f * std::sin ((float) tick * 0.002f);
        s.loudnessRange = 4.0f + 0.2f * std::sin ((float) tick * 0.003f);
        s.lfePeakDb = -140.0f;
        s.loudnessValid = true;
        r.trimValue = 3.0f;
        r.inputShortTermLufs = -14.0f + 0.5f * wobble;
        r.outputShortTermLufs = -11.0f + 0.4f * wobble + noise (0.05f);
        r.capturedDifferenceDb = -3.0f;
        return r;
    }

private:
    unsigned int state = 12345u;
    int tick = 0;
    float truePeakMax = -140.0f;

    float noise (float amount)
    {
        state = state * 1664525u + 1013904223u;
        return amount * ((float) (state >> 8) / (float) (1u << 24) * 2.0f - 1.0f);
    }
};

// Collects what the editor asks to repaint, the way a window's peer does.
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

constexpr int matchPeriodTicks = 250; // 4 s: MATCH on, 2 s hold, then off again

struct EditorFrame
{
    PluginProcessor processor;
    std::unique_ptr<PluginEditor> editor;
    RepaintRecorder* recorder = nullptr;
    LiveMeters meters;
    juce::Image image;
    double clockMs = 0.0;
    int tick = 0;

    explicit EditorFrame (int width)
    {
        processor.prepareToPlay (48000.0, 512);
        auto* drive = processor.valueTreeState.getParameter (driveParamId);
        drive->setValueNotifyingHost (drive->convertTo0to1 (12.0f));

        editor = std::make_unique<PluginEditor> (processor);
        editor->stopTimer (PluginEditor::meterTimerId);
        editor->stopTimer (PluginEditor::viewTimerId);
        editor->readMeters = [this] { return meters.next(); };
        editor->takeMatchCancelled = [] { return false; };
        editor->readoutPanel.clock = [this] { return clockMs; };
        editor->setSize (width, EditorSizing::heightForWidth (width));
        editor->setVisible (true); // an invisible component asks for no repaints

        auto owned = std::make_unique<RepaintRecorder> (*editor);
        recorder = owned.get();
        editor->setCachedComponentImage (owned.release());

        image = juce::Image (juce::Image::RGB, editor->getWidth(), editor->getHeight(), true);
        for (int i = 0; i < 4; ++i)
            step();
        paint (editor->getLocalBounds(), nullptr);
    }

    ~EditorFrame() { editor->setCachedComponentImage (nullptr); }

    // One meter tick.
    juce::RectangleList<int> step()
    {
        clockMs += 16.0;
        ++tick;
        auto* match = processor.valueTreeState.getParameter (matchParamId);
        if (tick % matchPeriodTicks == 0)
            match->setValueNotifyingHost (1.0f);
        else if (tick % matchPeriodTicks == matchPeriodTicks / 2 + 10)
            match->setValueNotifyingHost (0.0f);

        editor->refreshMeters();
        return recorder->take();
    }

    // Paints the regions as the peer would (the editor, then each visible
    // strip in its transform), adding each strip's time to `times`.
    void paint (const juce::RectangleList<int>& regions, std::array<double, 9>* times)
    {
        juce::LowLevelGraphicsSoftwareRenderer context (image, {}, regions);
        juce::Graphics g (context);

        auto started = juce::Time::getHighResolutionTicks();
        const auto lap = [&] (int slot) {
            const auto now = juce::Time::getHighResolutionTicks();
            if (times != nullptr)
                (*times)[(size_t) slot] += juce::Time::highResolutionTicksToSeconds (now - started);
            started = now;
        };

        editor->paint (g);
        lap (0);

        for (int i = 0; i < editor->getNumChildComponents(); ++i)
        {
            auto& child = *editor->getChildComponent (i);
            if (child.isVisible())
            {
                const juce::Graphics::ScopedSaveState saved (g);
                g.addTransform (child.getTransform());
                if (g.reduceClipRegion (child.getBounds()))
                {
                    g.setOrigin (child.getPosition());
                    child.paintEntireComponent (g, false);
                }
            }
            lap (juce::jmin (i + 1, 8));
        }
    }
};

const char* const stripNames[] = { "editor", "top", "dial", "flavour", "readout", "utility", "tooltip", "about", "browser" };

void runFrames (benchmark::State& state, bool whole)
{
    EditorFrame frame ((int) state.range (0));
    std::array<double, 9> times {};
    double repaintedPixels = 0.0;
    const double windowPixels = (double) frame.editor->getWidth() * (double) frame.editor->getHeight();

    for (auto _ : state)
    {
        auto regions = frame.step();
        if (whole)
            regions = juce::RectangleList<int> (frame.editor->getLocalBounds());

        for (const auto& r : regions)
            repaintedPixels += (double) r.getWidth() * (double) r.getHeight();

        if (! regions.isEmpty())
            frame.paint (regions, &times);
        benchmark::ClobberMemory();
    }

    double total = 0.0;
    for (const auto t : times)
        total += t;
    for (size_t i = 0; i < times.size(); ++i)
        if (times[i] > 0.0001 * total)
            state.counters[stripNames[i] + std::string ("_%")] = 100.0 * times[i] / juce::jmax (total, 1.0e-12);

    state.counters["repainted_%"] = 100.0 * repaintedPixels / (windowPixels * (double) state.iterations());
}

void wholeFrames (benchmark::State& state) { runFrames (state, true); }
void liveFrames (benchmark::State& state) { runFrames (state, false); }
} // namespace

// 780 is the default width; 1400 about the largest a 1920 x 1200 display allows.
BENCHMARK (wholeFrames)->Name ("EditorFrame/whole")->Arg (EditorSizing::defaultWidth)->Arg (1400)->Unit (benchmark::kMillisecond)->MinTime (3.0);
BENCHMARK (liveFrames)->Name ("EditorFrame/live")->Arg (EditorSizing::defaultWidth)->Arg (1400)->Unit (benchmark::kMillisecond)->MinTime (3.0);

void registerBenchmarks() {}
