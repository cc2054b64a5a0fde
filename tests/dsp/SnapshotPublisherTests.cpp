/*
 * Runs writers and readers side by side to check that meter readings cross threads whole. The
 * first test publishes records whose fields all carry one number, so the reader can recognise a
 * mix of two publications from the record alone. The second drives the metering engine from the
 * test's own thread while two others poll its readings and switch its match parameter. In both, an
 * atomic flag ends the loops, and the threads are joined before the final checks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "MeteringTestSignals.h"
#include "dsp/MeterSnapshot.h"
#include "dsp/MeteringEngine.h"
#include "dsp/SnapshotPublisher.h"

using namespace MeteringTestSignals;

namespace
{
// Encodes the publication number exactly: a float holds whole numbers up to 2^24, and the test
// stops at 200000. The flag carries the parity, so 7 gives true and 8 gives false.
MeterSnapshot uniform (int k)
{
    const auto v = static_cast<float> (k);
    MeterSnapshot s;
    s.inputPeakDb = s.clipDepthDb = s.signalLevelDb = s.clipActivityDb = s.clipPercent = v;
    s.truePeakDb = s.truePeakMaxDb = s.integratedLufs = s.loudnessRange = s.lfePeakDb = v;
    s.clipShareFront = s.clipShareSurround = s.clipShareHeight = v;
    s.loudnessValid = (k % 2) == 1;
    return s;
}

bool isUniform (const MeterSnapshot& s)
{
    const auto v = s.inputPeakDb;
    const float fields[] = { s.clipDepthDb, s.signalLevelDb, s.clipActivityDb, s.clipPercent, s.truePeakDb,
                             s.truePeakMaxDb, s.integratedLufs, s.loudnessRange, s.lfePeakDb, s.clipShareFront,
                             s.clipShareSurround, s.clipShareHeight };
    for (const auto f : fields)
        if (f != v)
            return false;
    return s.loudnessValid == ((static_cast<int> (v) % 2) == 1);
}
} // namespace

TEST (SnapshotPublisher, ReaderNeverSeesATornRecord)
{
    // The starting record is uniform too, so a read before the first publish passes. It counts as
    // a publication, hence 200001 at the end.
    SnapshotPublisher<MeterSnapshot> publisher (uniform (0));
    constexpr int publications = 200000;
    std::atomic<bool> done { false }, readerRunning { false };
    int torn = 0, reads = 0, backwards = 0;

    std::thread reader ([&] {
        float last = 0.0f;
        readerRunning.store (true);
        // Testing the flag last guarantees at least one read, even if the writer has already
        // finished.
        do
        {
            const auto s = publisher.read();
            ++reads;
            torn += isUniform (s) ? 0 : 1;
            backwards += s.inputPeakDb < last ? 1 : 0;
            last = s.inputPeakDb;
        } while (! done.load());
    });

    // The writer starts only once the reader runs, so the two really overlap
    // even on a loaded machine.
    while (! readerRunning.load())
        std::this_thread::yield();

    for (int k = 1; k <= publications; ++k)
        publisher.publish (uniform (k));
    done.store (true);
    reader.join();

    EXPECT_EQ (torn, 0);
    EXPECT_EQ (backwards, 0);
    EXPECT_GT (reads, 0);
    EXPECT_EQ (publisher.read().inputPeakDb, static_cast<float> (publications));
    EXPECT_EQ (publisher.getPublicationCount(), static_cast<uint64_t> (publications + 1));
}

// The audio thread meters and publishes, a parameter thread switches MATCH,
// and the editor's thread reads everything it shows, all at once.
TEST (SnapshotPublisher, MeteringEngineIsReadWhileItMeasures)
{
    MeteringEngine engine;
    prepareFront (engine, 48000.0, 2);
    std::atomic<bool> done { false };

    std::thread editor ([&] {
        int cancelled = 0;
        while (! done.load())
        {
            const auto s = engine.readSnapshot();
            EXPECT_TRUE (s.integratedLufs >= -100.0f);
            const auto difference = engine.getLoudnessDifference();
            const auto drift = engine.getMatchDrift();
            // NaN needs its own test, as the comparison alone would be false for it.
            EXPECT_TRUE (std::isnan (difference) || std::abs (difference) < 200.0f);
            EXPECT_TRUE (std::isnan (drift) || std::abs (drift) < 400.0f);
            EXPECT_GE (engine.getInputShortTermLufs(), -100.0f);
            EXPECT_GE (engine.getOutputShortTermLufs(), -100.0f);
            cancelled += engine.takeMatchCancelled() ? 1 : 0;
        }
    });

    std::thread parameters ([&] {
        for (int i = 0; ! done.load(); ++i)
        {
            engine.matchParameterChanged ((i % 2) == 0 ? 1.0f : 0.0f);
            std::this_thread::yield();
        }
    });

    ClipStatistics stats;
    stats.inputPeak = 0.5;
    stats.blockLength = 8 * 480;
    int blocks = 0;
    generateSine (48000.0, 2, { { -20.0, 6.0 } }, 480, [&] (const juce::AudioBuffer<double>& b, int n) {
        juce::AudioBuffer<double> work;
        work.makeCopyOf (b);
        engine.processInputBlock (work, n);
        engine.updateMeterSnapshot (work, n, stats);
        engine.applyMatchGain (work, n, 2, false);
        // With blocks of 480 samples this resets the engine every 3 s while the other threads keep
        // calling it.
        if (++blocks % 300 == 0)
            engine.reset (false);
    });

    // Both loops run until this is set, so it must precede the joins, which in turn must precede
    // the engine's destruction.
    done.store (true);
    editor.join();
    parameters.join();
    EXPECT_TRUE (engine.readSnapshot().loudnessValid);
}
