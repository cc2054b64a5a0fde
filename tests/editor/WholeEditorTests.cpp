// The whole window on a running engine: the editor painted after driven
// program material went through the processor (stereo and 7.1.4, two window
// sizes), and the editor in a real window while a second thread plays the
// host's audio thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "editor/MeterRefresh.h"
#include "editor/PluginEditorTestSupport.h"
#include "support/HostBlocks.h"
#include "support/PinkNoise.h"
#include "theme/ThemeTestSupport.h"

using namespace EditorTestSupport;
using namespace ThemeTestSupport;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double pi = juce::MathConstants<double>::pi;

//==============================================================================
// Program material, music-like: a pink-noise bed (a different one on every
// channel) in quarter-second phrases alternating between full level and
// about a third of it, a kick drum on every beat at 120 bpm on every main
// channel, and a 45 Hz tone on the LFE channel. The beats fall so that a
// program of whole seconds ends 150 ms after one.
struct Program
{
    std::vector<std::vector<float>> channels;
    int length = 0;
};

struct ProgramShape
{
    float bedPeak;
    float kickPeak;
};

float kickAt (double secondsSinceBeat)
{
    if (secondsSinceBeat < 0.0 || secondsSinceBeat > 0.2)
        return 0.0f;
    // A 120 Hz thump falling to 50 Hz, dying away in tens of milliseconds.
    const double t = secondsSinceBeat;
    const double phase = 2.0 * pi * (50.0 * t + 70.0 * 0.02 * (1.0 - std::exp (-t / 0.02)));
    return (float) (std::exp (-t / 0.03) * std::sin (phase));
}

Program makeProgram (const juce::AudioChannelSet& layout, double seconds, ProgramShape shape, unsigned seed)
{
    Program program;
    program.length = (int) (seconds * sampleRate);
    const int lfe = layout.getChannelIndexForType (juce::AudioChannelSet::LFE);
    const int phraseLength = (int) (0.25 * sampleRate);
    constexpr double beat = 0.5, firstBeat = 0.35;

    for (int c = 0; c < layout.size(); ++c)
    {
        std::vector<float> samples ((size_t) program.length);
        if (c == lfe)
        {
            for (int n = 0; n < program.length; ++n)
                samples[(size_t) n] = (float) (0.25 * std::sin (2.0 * pi * 45.0 * n / sampleRate));
        }
        else
        {
            const auto noise = pinkNoise ((size_t) program.length, seed + (unsigned) c);
            double largest = 0.0;
            for (const auto x : noise)
                largest = std::max (largest, std::abs (x));
            for (int n = 0; n < program.length; ++n)
            {
                const double envelope = (n / phraseLength) % 2 == 0 ? 1.0 : 0.35;
                const double time = n / sampleRate;
                const double sinceBeat = time < firstBeat ? -1.0 : std::fmod (time - firstBeat, beat);
                samples[(size_t) n] = (float) (noise[(size_t) n] / largest * (double) shape.bedPeak * envelope)
                    + shape.kickPeak * kickAt (sinceBeat);
            }
        }
        program.channels.push_back (std::move (samples));
    }
    return program;
}

// Copies one block of the program, from `position` on and wrapping round.
void fillBlock (juce::AudioBuffer<float>& block, const Program& program, int position)
{
    for (int c = 0; c < block.getNumChannels(); ++c)
    {
        auto* out = block.getWritePointer (c);
        const auto& in = program.channels[(size_t) juce::jmin (c, (int) program.channels.size() - 1)];
        for (int n = 0; n < block.getNumSamples(); ++n)
            out[n] = in[(size_t) ((position + n) % program.length)];
    }
}

// The program's whole blocks, once through.
void play (PluginProcessor& processor, const Program& program)
{
    juce::AudioBuffer<float> audio (processor.getTotalNumInputChannels(), program.length / blockSize * blockSize);
    fillBlock (audio, program, 0);
    processInHostBlocks (processor, audio, blockSize);
}

//==============================================================================
// Pixels of the window at design coordinates: the editor draws its 700 x 518
// design area scaled by width / 700.
struct WindowImage
{
    juce::Image image;
    float scale = 1.0f;

    WindowImage (juce::Image i, int windowWidth)
        : image (std::move (i)), scale ((float) windowWidth / (float) EditorSizing::designWidth) {}

    juce::Colour at (juce::Point<float> design) const
    {
        return image.getPixelAt (juce::roundToInt (design.x * scale), juce::roundToInt (design.y * scale));
    }

    juce::Rectangle<int> area (juce::Rectangle<float> design) const
    {
        return design.transformedBy (juce::AffineTransform::scale (scale)).getSmallestIntegerContainer().getIntersection (image.getBounds());
    }

    // The bluest pixel of an area: among the theme's levels only 0.95 (the
    // alarm level) has much blue in it.
    int maxBlueIn (juce::Rectangle<float> design) const
    {
        const auto pixels = area (design);
        int best = 0;
        for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
            for (int x = pixels.getX(); x < pixels.getRight(); ++x)
                best = juce::jmax (best, (int) image.getPixelAt (x, y).getBlue());
        return best;
    }

    int inkIn (juce::Rectangle<float> design, juce::Colour background) const
    {
        return countDifferent (image, area (design), background, 24);
    }
};

int pixelsThatDiffer (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! near (a.getPixelAt (x, y), b.getPixelAt (x, y), 24))
                ++count;
    return count;
}

juce::Point<float> signalSegmentMiddle (int segment)
{
    return DriveDial::pointAt (DriveDial::signalSegmentWidth * ((float) segment + 0.5f) - 150.0f, 122.0f);
}

// The signal arc as the dial's level puts it: whole segments from the first
// to the last before the end angle in the arc's own colours (short of the
// 0 dBFS mark), the track dark beyond the end.
void expectSignalArc (const WindowImage& window, float levelDb, const juce::String& where)
{
    const auto end = DriveDial::signalArcEndAngle (levelDb);
    ASSERT_TRUE (end.has_value()) << where << ": no arc at " << levelDb << " dBFS";

    const int wholeSegments = juce::jmin (38, (int) std::floor ((*end + 150.0f) / DriveDial::signalSegmentWidth));
    ASSERT_GE (wholeSegments, 2) << where;
    for (const int segment : { 0, wholeSegments / 2, wholeSegments - 1 })
    {
        const auto expected = DriveDial::signalArcColour (((float) segment + 0.5f) / 40.0f);
        const auto lit = window.at (signalSegmentMiddle (segment));
        EXPECT_TRUE (near (lit, expected, 10)) << where << ": segment " << segment << " " << lit.toString()
                                               << ", expected " << expected.toString();
    }

    const float beyond = juce::jmin (*end + 20.0f, 145.0f);
    if (beyond > *end + 7.0f)
    {
        EXPECT_LT (window.at (DriveDial::pointAt (beyond, 122.0f)).getRed(), 0x40) << where << ": lit at " << beyond;
    }
}

// The clip ring: lit at level 0.95 from -135 degrees to its end, dark beyond.
void expectClipRing (const WindowImage& window, const PhosphorTheme& theme, float activityDb, const juce::String& where)
{
    const auto end = DriveDial::clipRingEndAngle (activityDb);
    if (! end.has_value())
    {
        EXPECT_LT (window.at (DriveDial::pointAt (-120.0f, 84.0f)).getRed(), 0x40) << where << ": ring lit";
        return;
    }

    ASSERT_GT (*end, -115.0f) << where << ": ring too short to look at";
    const auto lit = window.at (DriveDial::pointAt ((-135.0f + *end) / 2.0f, 84.0f));
    EXPECT_TRUE (near (lit, theme.colourForLevel (0.95f), 10)) << where << ": " << lit.toString();
    if (*end + 20.0f < 135.0f)
    {
        EXPECT_LT (window.at (DriveDial::pointAt (*end + 20.0f, 84.0f)).getRed(), 0x40) << where;
    }
}

void expectLitFlavour (const WindowImage& window, const PhosphorTheme& theme, int lit, const juce::String& where)
{
    for (int i = 0; i < 3; ++i)
    {
        const auto centre = window.at ({ (float) FlavorSelector::zones[i].x, FlavorSelector::ringCentreY });
        const auto expected = i == lit ? theme.colourForLevel (0.55f) : theme.getBackgroundColour();
        EXPECT_TRUE (near (centre, expected, 10)) << where << ": flavour " << i << " " << centre.toString();
    }
}

// Value areas of the readout panel's alarm rows (right-aligned at x 645).
struct AlarmRow
{
    int row;
    const char* name;
    juce::Rectangle<float> value;
};
const AlarmRow alarmRows[] = {
    { 4, "CLIP DEPTH", { 580.0f, 143.0f, 66.0f, 16.0f } },
    { 8, "TP MAX", { 580.0f, 250.0f, 66.0f, 16.0f } },
    { 9, "LUFS-I", { 590.0f, 291.0f, 56.0f, 20.0f } },
};

// What the alarms of a snapshot are, from the measurements themselves.
bool alarmExpected (int row, const ReadoutSnapshot& r)
{
    if (! r.loudnessValid)
        return false;
    switch (row)
    {
        case 4: return r.clipDepthDb > 3.0f;
        case 8: return r.truePeakMaxDb > 0.0f;
        case 9: return r.integratedLufs > -8.0f;
        default: return false;
    }
}

// The alarm rows drawn at the alarm level exactly when their readout is past
// its limit, and the lamp lit with any of them; returns how many are on.
int expectAlarms (const WindowImage& window, const ReadoutSnapshot& shown, const PhosphorTheme& theme,
                  const juce::String& where)
{
    int on = 0;
    for (const auto& alarm : alarmRows)
    {
        const bool expected = alarmExpected (alarm.row, shown);
        on += expected ? 1 : 0;
        const int blue = window.maxBlueIn (alarm.value);
        EXPECT_EQ (blue > 150, expected) << where << ": " << alarm.name << (expected ? " should" : " should not")
                                         << " be at the alarm level (blue " << blue << ")";
    }

    // PK IN never raises an alarm.
    EXPECT_LT (window.maxBlueIn ({ 580.0f, 122.0f, 66.0f, 16.0f }), 120) << where;
    const auto lamp = window.at ({ 520.0f, 97.0f });
    EXPECT_TRUE (near (lamp, theme.colourForLevel (on > 0 ? 0.7f : 0.3f), 16)) << where << ": lamp " << lamp.toString();
    return on;
}

// The values the readout panel shows of a measurement, as it formats them.
juce::StringArray displayedValues (const ReadoutSnapshot& r)
{
    return { ReadoutPanel::formatSignedPeak (r.inputPeakDb), ReadoutPanel::formatDecibels (r.clipDepthDb),
             ReadoutPanel::formatPercent (r.clipPercent), ReadoutPanel::formatDecibels (r.trimDb),
             ReadoutPanel::formatTruePeak (r.truePeakDb), ReadoutPanel::formatTruePeak (r.truePeakMaxDb),
             ReadoutPanel::formatLoudness (r.integratedLufs), ReadoutPanel::formatRange (r.loudnessRange),
             ReadoutPanel::formatDecibels (r.lfePeakDb), juce::String (r.clipShareFront, 1),
             juce::String (r.clipShareSurround, 1), juce::String (r.clipShareHeight, 1),
             juce::String (r.loudnessValid ? "valid" : "no measurement") };
}

// The readouts of the processor's last measurement and its TRIM, taken
// straight from the engine (the MATCH value aside).
ReadoutSnapshot measuredReadouts (PluginProcessor& processor)
{
    return MeterRefresh::makeReadoutSnapshot (MeterRefresh::read (processor), false);
}

//==============================================================================
// The set is made when a test runs: test parameters live as long as the test
// framework's registry, past the framework's leak checks at exit.
struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet (*makeSet)();
    const char* formatName;

    juce::AudioChannelSet set() const { return makeSet(); }
};

void PrintTo (const LayoutCase& layout, std::ostream* out) { *out << layout.name; }

void setLayout (PluginProcessor& processor, const juce::AudioChannelSet& set)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    ASSERT_TRUE (processor.setBusesLayout (layout)) << set.getDescription();
}

struct WholeEditorRendering : EditorFixture,
                              ::testing::WithParamInterface<LayoutCase>
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE (setLayout (*processor, GetParam().set()));
        setParameter (*processor, driveParamId, 12.0f);
        processor->prepareToPlay (sampleRate, blockSize);
        play (*processor, makeProgram (GetParam().set(), 4.0, { 0.12f, 0.5f }, 11));
    }
};
} // namespace

TEST_P (WholeEditorRendering, LiveReadoutsAppearWhereTheStripsDrawThem)
{
    const auto& layout = GetParam();
    const bool multichannel = layout.set().size() > 2;
    auto& e = openEditor();

    // Two meter ticks: the dial takes the readouts on each, the panel on the second.
    e.timerCallback (PluginEditor::meterTimerId);
    e.timerCallback (PluginEditor::meterTimerId);

    const auto measured = processor->getMeterSnapshot();
    const auto shown = e.readoutPanel.getReadouts();
    EXPECT_EQ (e.driveDial.getSignalLevel(), measured.signalLevelDb);
    EXPECT_EQ (e.driveDial.getClipActivity(), measured.clipActivityDb);
    EXPECT_EQ (displayedValues (shown), displayedValues (measuredReadouts (*processor)));
    EXPECT_EQ (e.topStrip.getChannelFormat(), layout.formatName);

    // The material drives the clipper hard on every channel group.
    ASSERT_TRUE (shown.loudnessValid);
    EXPECT_TRUE (alarmExpected (4, shown)) << "clip depth " << shown.clipDepthDb;
    EXPECT_GT (measured.clipActivityDb, 0.5f);
    EXPECT_GT (shown.clipPercent, 0.0f);
    if (multichannel)
    {
        EXPECT_GT (shown.clipShareSurround, 0.0f);
        EXPECT_GT (shown.clipShareHeight, 0.0f);
        EXPECT_NEAR (shown.lfePeakDb, juce::Decibels::gainToDecibels (0.25f), 0.5f); // the dry 45 Hz tone
    }

    const auto background = e.theme.getBackgroundColour();
    for (const int width : { EditorSizing::defaultWidth, 1400 })
    {
        e.setSize (width, EditorSizing::heightForWidth (width));
        ASSERT_EQ (e.getWidth(), width);
        const auto where = juce::String (layout.name) + " at " + juce::String (width);

        const WindowImage window (paintComponent (e), width);
        writeArtifact (window.image, "editor-whole/" + juce::String (layout.name) + "_" + juce::String (width) + ".png");

        expectSignalArc (window, e.driveDial.getSignalLevel(), where);
        expectClipRing (window, e.theme, e.driveDial.getClipActivity(), where);
        expectLitFlavour (window, e.theme, 1, where);
        for (const auto& alarm : alarmRows)
            EXPECT_EQ (e.readoutPanel.rowAlarmActive (alarm.row), alarmExpected (alarm.row, shown))
                << where << ": " << alarm.name;
        const int alarmsOn = expectAlarms (window, shown, e.theme, where);
        EXPECT_GE (alarmsOn, 1) << where;
        EXPECT_LT (alarmsOn, 3) << where << ": the material should leave an alarm off";

        // The layout section: LFE PEAK with its dot, the rule and CLIP BAL
        // with a height share only for the surround layout.
        EXPECT_EQ (window.inkIn ({ 452.0f, 358.0f, 230.0f, 2.0f }, background) > 0, multichannel) << where;
        EXPECT_EQ (window.inkIn ({ 455.0f, 364.0f, 70.0f, 16.0f }, background) > 0, multichannel) << where;
        EXPECT_EQ (near (window.at ({ 534.0f, 373.0f }), e.theme.colourForLevel (0.95f), 24), multichannel) << where;
        EXPECT_EQ (window.inkIn ({ 455.0f, 386.0f, 60.0f, 16.0f }, background) > 0, multichannel) << where;
        EXPECT_EQ (window.inkIn ({ 606.0f, 386.0f, 40.0f, 15.0f }, background) > 0, multichannel) << where;

        // Another flavour selected by the host: the lit ring follows it.
        setParameter (*processor, flavorParamId, 2.0f);
        const WindowImage sharp (paintComponent (e), width);
        writeArtifact (sharp.image, "editor-whole/" + juce::String (layout.name) + "_" + juce::String (width) + "_sharp.png");
        expectLitFlavour (sharp, e.theme, 2, where + " SHARP");
        setParameter (*processor, flavorParamId, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (Layouts, WholeEditorRendering,
                          ::testing::Values (LayoutCase { "stereo", &juce::AudioChannelSet::stereo, "STEREO" },
                                             LayoutCase { "7.1.4", &juce::AudioChannelSet::create7point1point4, "7.1.4" }),
                          [] (const auto& test) {
                              return std::string (test.param.set().size() > 2 ? "SevenOneFour" : "Stereo");
                          });

//==============================================================================
namespace
{
// Plays the host's audio thread: 512-sample blocks of one of two programs at
// real-time pace, until stopped. The message thread can pause it between
// blocks (to compare what the window shows with what was measured) and
// switch the program; everything it shares with the message thread is
// atomic.
class HostAudioThread
{
public:
    HostAudioThread (PluginProcessor& p, const Program& quietProgram, const Program& loudProgram)
        : processor (p), quiet (quietProgram), loud (loudProgram),
          block (p.getTotalNumInputChannels(), blockSize)
    {
        thread = std::thread ([this] { run(); });
    }

    ~HostAudioThread() { stop(); }

    void stop()
    {
        stopRequested.store (true);
        if (thread.joinable())
            thread.join();
    }

    void playLoud (bool shouldBeLoud) { loudSelected.store (shouldBeLoud); }
    int blocksProcessed() const { return blocks.load(); }

    // Message thread: waits (running the editor's timers) until no block is
    // being processed and none will be until resume.
    bool pause (int timeoutMs)
    {
        int expected = running;
        state.compare_exchange_strong (expected, pauseRequested);
        return pumpUntil ([this] { return state.load() == paused; }, timeoutMs);
    }

    void resume()
    {
        int expected = paused;
        state.compare_exchange_strong (expected, running);
    }

private:
    enum State
    {
        running,
        pauseRequested,
        paused
    };

    void run()
    {
        using Clock = std::chrono::steady_clock;
        const auto blockDuration = std::chrono::duration_cast<Clock::duration> (
            std::chrono::duration<double> ((double) blockSize / sampleRate));
        auto deadline = Clock::now();
        int position = 0;

        while (! stopRequested.load())
        {
            int current = state.load();
            if (current == pauseRequested && state.compare_exchange_strong (current, paused))
                continue;
            if (current != running)
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
                deadline = Clock::now();
                continue;
            }

            fillBlock (block, loudSelected.load() ? loud : quiet, position);
            position += blockSize; // both programs wrap round in fillBlock
            processor.processBlock (block, midi);
            blocks.fetch_add (1);

            deadline += blockDuration;
            std::this_thread::sleep_until (deadline);
        }
    }

    PluginProcessor& processor;
    const Program& quiet;
    const Program& loud;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;

    std::atomic<int> state { running };
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> loudSelected { false };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

// One look at the window with the audio thread paused.
struct Moment
{
    juce::Image image;
    MeterSnapshot measured;
    ReadoutSnapshot shown;
    float dialSignalDb = 0.0f;
    float dialClipDb = 0.0f;
};

// The window shows a measurement when the dial is within its repaint
// tolerances of it and the panel shows every value as the measurement
// formats.
bool windowShows (PluginEditor& e, PluginProcessor& processor)
{
    const auto measured = processor.getMeterSnapshot();
    return std::abs (e.driveDial.getSignalLevel() - measured.signalLevelDb) <= 0.02f
        && std::abs (e.driveDial.getClipActivity() - measured.clipActivityDb) <= 0.01f
        && displayedValues (e.readoutPanel.getReadouts()) == displayedValues (measuredReadouts (processor));
}

struct WholeEditorLive : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
    }

    // Pauses the audio, lets the editor's own timers catch up with the last
    // measurement, takes a snapshot of the window, then lets the audio go on.
    Moment look (HostAudioThread& audio, const juce::String& artifact)
    {
        Moment moment;
        EXPECT_TRUE (audio.pause (10000)) << "the audio thread did not pause";
        const bool caughtUp = pumpUntil ([this] { return windowShows (*editor, *processor); }, 10000);
        moment.measured = processor->getMeterSnapshot();
        moment.shown = editor->readoutPanel.getReadouts();
        moment.dialSignalDb = editor->driveDial.getSignalLevel();
        moment.dialClipDb = editor->driveDial.getClipActivity();
        moment.image = editor->createComponentSnapshot (editor->getLocalBounds());
        writeArtifact (moment.image, "editor-whole/" + artifact);

        EXPECT_TRUE (caughtUp) << artifact << ": the window shows "
                               << displayedValues (moment.shown).joinIntoString (", ") << ", signal "
                               << moment.dialSignalDb << ", clip " << moment.dialClipDb << "; measured "
                               << displayedValues (measuredReadouts (*processor)).joinIntoString (", ")
                               << ", signal " << moment.measured.signalLevelDb << ", clip "
                               << moment.measured.clipActivityDb;
        audio.resume();
        return moment;
    }
};
} // namespace

TEST_F (WholeEditorLive, AWindowFollowsTheEngineWhileAnAudioThreadPlays)
{
    const auto layout = juce::AudioChannelSet::stereo();
    const auto quietProgram = makeProgram (layout, 2.0, { 0.15f, 0.0f }, 21);
    const auto loudProgram = makeProgram (layout, 2.0, { 0.12f, 0.5f }, 31);

    setParameter (*processor, driveParamId, 0.0f);
    processor->prepareToPlay (sampleRate, blockSize);

    auto& e = openEditor();
    e.setTopLeftPosition (20, 20);
    e.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    e.setVisible (true);
    ASSERT_TRUE (pumpUntil ([&e] { return e.isShowing() && e.getPeer() != nullptr; }, 10000));
    const int blocksPerSecond = (int) (sampleRate / blockSize);

    Moment quiet, driven;
    {
        HostAudioThread audio (*processor, quietProgram, loudProgram);

        // Quiet program without drive: the arc follows it while it plays.
        EXPECT_TRUE (pumpUntil ([&] { return audio.blocksProcessed() >= 3 * blocksPerSecond / 2
                                          && e.driveDial.getSignalLevel() > -40.0f; },
                                30000));
        quiet = look (audio, "live_1_quiet.png");

        // The host raises DRIVE and the program gets loud.
        setParameter (*processor, driveParamId, 12.0f);
        audio.playLoud (true);
        const int before = audio.blocksProcessed();
        EXPECT_TRUE (pumpUntil ([&] { return audio.blocksProcessed() >= before + 5 * blocksPerSecond / 2
                                          && e.driveDial.getSignalLevel() > -8.0f
                                          && e.driveDial.getClipActivity() > 0.5f; },
                                30000));
        driven = look (audio, "live_2_driven.png");

        audio.stop();
    }

    // What the processor measured differs between the two moments.
    EXPECT_LT (quiet.measured.signalLevelDb, -12.0f);
    EXPECT_EQ (quiet.measured.clipDepthDb, 0.0f);
    EXPECT_GT (driven.measured.signalLevelDb, quiet.measured.signalLevelDb + 4.0f);
    EXPECT_GT (driven.measured.clipDepthDb, 0.5f);
    EXPECT_GT (driven.dialClipDb, 0.0f);
    EXPECT_NE (displayedValues (quiet.shown), displayedValues (driven.shown));

    // Each screenshot draws its own measurement.
    const int width = e.getWidth();
    const WindowImage quietWindow (quiet.image, width), drivenWindow (driven.image, width);
    expectSignalArc (quietWindow, quiet.dialSignalDb, "quiet");
    expectClipRing (quietWindow, e.theme, quiet.dialClipDb, "quiet");
    expectSignalArc (drivenWindow, driven.dialSignalDb, "driven");
    expectClipRing (drivenWindow, e.theme, driven.dialClipDb, "driven");
    EXPECT_EQ (expectAlarms (quietWindow, quiet.shown, e.theme, "quiet"), 0);
    expectAlarms (drivenWindow, driven.shown, e.theme, "driven");

    // The arcs and the readout values moved between the screenshots.
    EXPECT_GT (pixelsThatDiffer (quiet.image, driven.image, drivenWindow.area ({ 99.0f, 113.0f, 274.0f, 274.0f })), 500);
    EXPECT_GT (pixelsThatDiffer (quiet.image, driven.image, drivenWindow.area ({ 560.0f, 120.0f, 90.0f, 200.0f })), 100);

    e.removeFromDesktop();
}
