/*
 * Tests the clipper engine by three means: fixed values for its curves, levels and counts, a slow
 * one-sample-at-a-time model of the same steps, and a second engine held to the plain loop. The
 * model takes its coefficients from its own table, so an error in the engine cannot hide in both.
 * Most tests share one pattern: prepare, set drive and flavour, feed a channel, then read its
 * state and the block statistics. The replaced allocation operators serve the last test, which
 * demands that the whole signal path stay off the heap once prepared.
 */
#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <memory>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "dsp/ClipperEngine.h"
#include "dsp/DryDelayLine.h"
#include "dsp/Oversampler.h"
#include "support/PinkNoise.h"
#include "support/WideKernelTestSupport.h"

//==============================================================================
// Counts the allocations of the calling thread while a test asks for it; every
// other thread and every other test allocate as usual.
namespace
{
// The operators below run on every thread, so each thread has its own flag; setting it here leaves
// the others uncounted.
thread_local bool countAllocations = false;
std::atomic<long> allocationCount { 0 };

// All replaced forms of new end here. It must not allocate with new itself, or it would call
// itself without end.
void* allocate (std::size_t size)
{
    // Counted before the request is made, so a failed attempt counts too.
    if (countAllocations)
        ++allocationCount;
    // malloc may answer a request for zero bytes with null, which would read as out of memory, so
    // one byte is asked for instead.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    // These forms of new may not return null; callers use the pointer unchecked.
    throw std::bad_alloc();
}

// Counts for as long as it lives. The total is shared and set to zero by each new counter, so two
// of them must not overlap.
struct AllocationCounter
{
    // The total is cleared before counting is switched on, so it starts at zero for the first
    // allocation after this.
    AllocationCounter()
    {
        allocationCount = 0;
        countAllocations = true;
    }
    ~AllocationCounter() { countAllocations = false; }
    long count() const { return allocationCount.load(); }
};
} // namespace

// These replace the operators for the whole test program, not just this file. The count covers
// what passes through them; direct malloc calls and new for over-aligned types take other routes.
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// Memory from the operators above came from malloc, so each form of delete has to hand it to free;
// the sized forms have no use for the size.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

//==============================================================================
namespace
{
// The engine runs at eight times the host rate: 8 x 48000 and 8 x 44100.
constexpr double rate48 = 384000.0;
constexpr double rate44 = 352800.0;
// Indexed by flavour. The tests compare with exact equality, so these must be the very same
// doubles the engine holds.
const double ceilings[] = { 0.96605, 0.97724, 0.97724 };

// The parameters are set after prepare, and the engine is returned by value, so references to its
// channel states have to be taken from the caller's own object.
ClipperEngine preparedEngine (int flavour, float driveDb = 0.0f, int channels = 1, double rate = rate48)
{
    ClipperEngine engine;
    engine.prepare (rate, 512, channels);
    engine.setParameters (driveDb, flavour);
    return engine;
}

// Runs one value through channel 0 `count` times; returns the last output.
double feed (ClipperEngine& engine, double value, int count = 1)
{
    double out = 0.0;
    for (int i = 0; i < count; ++i)
    {
        // Processing is in place, so the value is put back each time; otherwise the second pass
        // would clip the first one's output. The channel state carries over between these
        // one-sample calls.
        out = value;
        engine.processChannel (&out, 1, engine.getChannelStates()[0], 0);
    }
    return out;
}

// Pink noise scaled to about unit peak.
std::vector<double> unitPinkNoise (size_t length, unsigned seed)
{
    auto signal = pinkNoise (length, seed);
    for (auto& s : signal)
        s /= 4.0;
    return signal;
}

// A driven test signal: pink noise in loud bursts with quiet gaps, so that
// the detector switches on and off and the fade runs both ways.
std::vector<double> burstSignal (size_t length, double rate, unsigned seed)
{
    auto signal = unitPinkNoise (length, seed);
    // At 384 kHz a burst is about 23040 samples and a gap about 9600, much longer than the 768
    // samples of a fade, so a fade can finish inside either. In a gap a unit peak at 12 dB of
    // drive reaches only 3.98 x 0.05, about 0.2, well below the 0.66834 at which the detector lets
    // go.
    const auto burst = static_cast<size_t> (0.060 * rate);
    const auto gap = static_cast<size_t> (0.025 * rate);
    for (size_t i = 0; i < length; ++i)
        signal[i] *= (i % (burst + gap)) < burst ? 1.0 : 0.05;
    return signal;
}

//==============================================================================
// The clipper's coefficients worked out from its flavour table and formulas,
// apart from the engine, so that a coefficient the engine gets wrong shows up
// in the comparison with the plain steps below.
struct PlainCoefficients
{
    // The attack and release values are used in different ways: envAttack is the share of the
    // remaining distance covered in a sample, envRelease the factor that is kept.
    double followW2, followDamping, targetWeight, envAttack, envRelease, transientAmount, transientRelease;
    int windowLength, controlInterval;
    double controlDt, fadeStep;
    BiquadCoefficients vintageFilter, sharpFilter;

    // RBJ peaking equaliser.
    static BiquadCoefficients peaking (double rate, double f0, double gainDb, double q)
    {
        // At the centre frequency the gain is A squared, hence the division by 40 and not 20. At 0
        // Hz both coefficient sums come to (2 - 2 cos w0) / a0, so the gain there is exactly 0 dB.
        const double w0 = juce::MathConstants<double>::twoPi * f0 / rate;
        const double A = std::pow (10.0, gainDb / 40.0);
        const double alpha = std::sin (w0) / (2.0 * q);
        const double a0 = 1.0 + alpha / A;
        return { (1.0 + alpha * A) / a0, -2.0 * std::cos (w0) / a0, (1.0 - alpha * A) / a0, -2.0 * std::cos (w0) / a0, (1.0 - alpha / A) / a0 };
    }

    // The flavour indexes the table without a check, so it must be 0, 1 or 2.
    PlainCoefficients (double rate, int flavour)
    {
        struct Row
        {
            double responseMs, targetWeight, transientAmount, windowMs;
        };
        constexpr Row rows[] = { { 160.0, 40.0, 0.3, 40.0 }, { 65.0, 60.0, 0.75, 15.0 }, { 100.0, 50.0, 0.55, 25.0 } };
        const auto& r = rows[flavour];

        // The response time becomes the angular frequency of a damped spring: 65 ms gives about
        // 96.7 rad/s, so followW2 is about 9344. The factor 1.8 is twice a damping ratio of 0.9.
        const double w = juce::MathConstants<double>::twoPi / std::max (0.0001, r.responseMs * 0.001);
        followW2 = w * w;
        followDamping = 1.8 * w;
        targetWeight = r.targetWeight;
        // One millisecond of attack: at 384 kHz this is 1 - exp(-1/384), so about 0.26 % of the
        // gap to the input closes with each sample.
        envAttack = 1.0 - std::exp (-1.0 / (rate * 0.001));
        envRelease = std::exp (-1.0 / (r.responseMs * 0.001 * rate));
        // The cast cuts off fractions, and the floor of 1 keeps the ring from being empty, since
        // its length is used as a divisor. For flavour 1, 15 ms at 384 kHz gives 5760.
        windowLength = std::max (1, static_cast<int> (r.windowMs * 0.001 * rate));
        transientAmount = r.transientAmount;
        // A stronger transient amount releases faster: 0.75 gives 0.25 x 8 + 2 = 4 ms, while 0.3
        // gives 7.6 ms.
        transientRelease = std::exp (-1.0 / (((1.0 - r.transientAmount) * 8.0 + 2.0) * 0.001 * rate));
        // 352800 / 1000 is 352.8 and becomes 352. The time step below is therefore taken from the
        // whole-number interval, about 0.998 ms, so that the follower advances by the time that
        // really passes between updates.
        controlInterval = std::max (static_cast<int> (rate / 1000.0), 1);
        controlDt = controlInterval / rate;
        // Steps for a 2 ms fade: 1/768 at 384 kHz, and 1/705 at 352.8 kHz, where 705.6 is cut
        // down.
        fadeStep = 1.0 / std::max (static_cast<int> (rate * 0.002), 1);
        vintageFilter = peaking (rate, 18000.0, 0.5, 0.7);
        sharpFilter = peaking (rate, 4678.5, 1.0, 1.2);
    }
};

//==============================================================================
// The clipper exactly as its steps read, one sample at a time.
struct PlainClipper
{
    double rate;
    // Must stay declared ahead of the window: members are built in declaration order, and the
    // window takes its size from here.
    PlainCoefficients c;
    int flavour;
    double drive;

    // g and transient are reductions in dB, positive meaning quieter; v is the speed of g in dB
    // per second. fade is the share of the reduction that is applied, from 0 to 1.
    double g = 0, v = 0, transient = 0, envelope = 0, fade = 0, previous = 0;
    bool active = false;
    // count grows only while the dynamics run and tells when the window is full; counter grows
    // with every sample and sets the phase of the control updates.
    int64_t count = 0, counter = 0;
    int index = 0;
    std::vector<double> window;
    BiquadHistory vintageHistory, sharpHistory;
    // The comparison test sets the peaks back to zero for each block but lets clipped run on,
    // taking differences instead.
    double inputPeak = 0, outputPeak = 0;
    int64_t clipped = 0;

    PlainClipper (double sampleRate, int f, double driveDb)
        : rate (sampleRate), c (sampleRate, f), flavour (f), drive (std::pow (10.0, driveDb / 20.0)),
          window (static_cast<size_t> (c.windowLength), 0.0) {}

    // Straight up to the knee k, then a bend that fills the remaining room w = 1 - k and levels
    // off at 1. For flavour 1 an input of 0.97 gives u = 0.01501 / 0.04501 = 0.333, and 0.95499 +
    // 0.04501 x tanh(0.333) is about 0.96947.
    static double shape (double y, int flavour)
    {
        const double m = std::abs (y);
        const double sign = y < 0 ? -1.0 : 1.0;
        // Only flavour 0 has different knees for the two signs; the negative side bends earlier.
        double k = flavour == 0 ? (y >= 0 ? 0.89125 : 0.8414) : (flavour == 1 ? 0.95499 : 0.94406);
        const double w = 1.0 - k;
        double r;
        if (m <= k)
            r = y;
        else if (flavour == 2)
        {
            const double u = (m - k) / w;
            // The subtracted term starts with the cube of u, so the slope at the knee stays 1, and
            // its exponential makes it vanish for large u, so the curve still ends at 1.
            r = sign * (k + w * (std::tanh (u) - std::exp (-u * u) * 0.5 * u * u * u));
        }
        else
            r = sign * (k + w * std::tanh ((m - k) / w));
        return std::clamp (r, -1.0, 1.0);
    }

    static double biquad (const BiquadCoefficients& f, BiquadHistory& h, double in)
    {
        // The coefficients are already divided by a0. The older history values must be overwritten
        // first, as x2 and y2 take what x1 and y1 hold now.
        const double out = f.b0 * in + f.b1 * h.x1 + f.b2 * h.x2 - f.a1 * h.y1 - f.a2 * h.y2;
        h.x2 = h.x1;
        h.x1 = in;
        h.y2 = h.y1;
        h.y1 = out;
        return out;
    }

    // The order matters: the detector and dynamics read the driven input, the gain is applied
    // next, flavour 2 filters before the curve and flavour 0 after it, and the clamp to the
    // ceiling comes last.
    double process (double in)
    {
        const double ceiling = ceilings[flavour];
        const double x = in * drive;
        const double a = std::abs (x);

        // Two levels keep the detector from chattering: it wakes at 0.70795 or more and lets go
        // only below 0.66834. Exactly 0.66834 keeps it awake; 0.7 leaves it in whichever state it
        // had.
        if (active && a < 0.66834)
            active = false;
        else if (! active && a >= 0.70795)
            active = true;

        bool run = true;
        if (active)
        {
            if (fade < 1)
                fade = std::min (1.0, fade + c.fadeStep);
        }
        else if (fade > 0)
        {
            // While fading out the dynamics keep running. The sample that brings the fade to zero
            // clears them and skips its own update, so the next burst starts from rest.
            fade -= c.fadeStep;
            if (fade <= 0)
            {
                // The window, its index and both counters are deliberately not in this list: old
                // magnitudes stay in the ring.
                fade = g = v = transient = envelope = 0;
                run = false;
            }
        }
        else
            run = false;

        if (run)
        {
            // The release shrinks the envelope towards zero and not towards the input, so it can
            // dip just under a steady level, after which the attack lifts it again.
            if (a > envelope)
                envelope += (a - envelope) * c.envAttack;
            else
                envelope *= c.envRelease;
            // The floor of 1e-12, or -240 dB, keeps the logarithm finite when the envelope is
            // zero.
            const double envDb = 20 * std::log10 (std::max (envelope, 1e-12));

            const int length = c.windowLength;
            window[static_cast<size_t> (index)] = a;
            // Once advanced, the index points at the oldest entry, the one the next sample will
            // overwrite. With a length of 5760 that is the magnitude from 5759 samples ago.
            index = (index + 1) % length;
            count += 1;
            double boost = 0;
            // Until the ring has been filled once, the slot at the index holds its initial zero
            // and not a real magnitude, which would look like a huge rise.
            if (count >= length)
            {
                const double old = window[static_cast<size_t> (index)];
                const double d = a - old;
                // a - d is the old magnitude, so the boost is the rise across the window in dB, at
                // most 6. From 0.5 to 0.8 it is 20 log10(1.6), about 4.1 dB. The floors avoid
                // dividing by zero after silence.
                if (d > 0 && a > 0.353975)
                    boost = std::min (6.0, 20 * std::log10 (std::max (a, 1e-9) / std::max (a - d, 1e-9)));
            }

            double t = 0;
            // Multiplying by the rate only affects the test of the sign; the size comes from the
            // rise in dB over one sample. With flavour 1, going from 0.8 to 0.804 is 0.0433 dB,
            // and (43.3 - 1) x 0.75 x 0.05 is about 1.59 dB. A jump from silence hits the cap of
            // 3.
            if (a > 0.353975 && (a - previous) * rate > 0)
                t = std::min (3.0, std::max (0.0, 20 * std::log10 (std::max (a, 1e-9) / std::max (previous, 1e-9)) * 1000 - 1) * c.transientAmount * 0.05);
            // A larger value is taken at once; a smaller one is approached at the release rate. As
            // neither can exceed 3, the transient term stays between 0 and 3 dB.
            if (! (t > transient))
                t = t + (transient - t) * c.transientRelease;
            transient = t;

            // The follower moves once per interval, and not at all while the envelope is at -40 dB
            // or less, which also holds back the update on the first sample after a start from
            // silence at ordinary levels.
            if (counter % c.controlInterval == 0 && envDb > -40)
            {
                // An envelope below full scale asks for no reduction, as its negative dB value is
                // raised to 0; only the boost can then lift the target.
                const double target = std::max (envDb, 0.0) + boost;
                // Two springs and a damper: one pulls g towards the transient term, the other,
                // much weaker, towards the target. For flavour 1 the weights are about 9344 and
                // 60.
                const double acceleration = (t - g) * c.followW2 - c.followDamping * v + (target - g) * c.targetWeight;
                // The speed is updated first and the position then uses the new speed; swapping
                // the two lines would give different numbers from the engine's.
                v = v + acceleration * c.controlDt;
                g = g + v * c.controlDt;
                // The reduction never turns into a boost. The downward speed is dropped as well,
                // or g would stay pinned at zero until the speed had worked itself off.
                if (g < 0)
                {
                    g = 0;
                    if (v < 0)
                        v = 0;
                }
            }
        }

        const double G = std::pow (10.0, -g / 20) * std::pow (10.0, -transient / 20);
        // With fade at 0 the factor is exactly 1 and the input passes bit for bit; with fade at 1
        // it is G.
        double y = ((G - 1) * fade + 1) * x;
        if (flavour == 2)
            y = biquad (c.sharpFilter, sharpHistory, y);

        // The input peak and clip count are taken after the gain and the flavour 2 filter but
        // before the curve. A magnitude equal to the ceiling does not count as clipped.
        const double m = std::abs (y);
        inputPeak = std::max (inputPeak, m);
        if (m > ceiling)
            ++clipped;

        double z = shape (y, flavour);
        if (flavour == 0)
            z = biquad (c.vintageFilter, vintageHistory, z);
        // The flavour 0 filter lifts high frequencies after the curve and can push a sample back
        // over the ceiling, so the clamp has to follow it.
        const double out = z < -ceiling ? -ceiling : std::min (ceiling, z);
        outputPeak = std::max (outputPeak, std::abs (out));
        // Both this and the remembered magnitude are updated while idle too: the control phase
        // keeps to the samples since the start, and the first loud sample is compared with its
        // true predecessor.
        counter += 1;
        previous = a;
        return out;
    }
};
} // namespace

//==============================================================================
TEST (ClipperEngine, ConstructorDefaults)
{
    ClipperEngine engine;
    EXPECT_EQ (engine.getSampleRate(), 384000.0);
    EXPECT_EQ (engine.getNumChannels(), 0);
    EXPECT_EQ (engine.getFlavour(), 1);
    EXPECT_EQ (engine.getCeiling(), 0.97724);
    EXPECT_EQ (engine.getWindowLength(), 1);
    EXPECT_EQ (engine.statistics.ceiling, 1.0);
    EXPECT_EQ (engine.statistics.totalSamples, 0);

    // Before prepare a channel is clipped at unit drive by the curve and the
    // clamp alone: the dynamics have no coefficients yet and do nothing.
    ClipperChannelState state;
    // A peak of 1.5 lies above the detector's level, the knee and the ceiling, so all three come
    // into play.
    std::vector<double> samples (3000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 1.5 * std::sin (0.003 * static_cast<double> (i));
    auto processed = samples;
    engine.processChannel (processed.data(), static_cast<int> (processed.size()), state, 0);
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ (processed[i], std::clamp (engine.shapeSample (samples[i]), -ceilings[1], ceilings[1])) << i;
    // 0.9 wakes the detector but lies under flavour 1's knee of 0.95499, so it must come back
    // exactly. The fade stays at 0 because its step is still zero.
    double loud = 0.9;
    engine.processChannel (&loud, 1, state, 0);
    EXPECT_EQ (loud, 0.9);
    EXPECT_TRUE (state.active);
    EXPECT_EQ (state.fade, 0.0);
    EXPECT_EQ (state.window.size(), 1u);

    // A host that reports no rate leaves the time constants at the previous one.
    engine.prepare (0.0, 512, 2);
    EXPECT_EQ (engine.getSampleRate(), 384000.0);
    EXPECT_EQ (engine.getWindowLength(), 5760);
    EXPECT_EQ (engine.getChannelStates().size(), 2u);
    // A negative channel count is taken as none, and the window shrinks with the rate: 15 ms at
    // 352.8 kHz is 5292.
    engine.prepare (8 * 44100.0, 512, -3);
    EXPECT_EQ (engine.getNumChannels(), 0);
    EXPECT_EQ (engine.getSampleRate(), 352800.0);
    EXPECT_EQ (engine.getWindowLength(), 5292);
}

// The time constants themselves are held to their formulas by the comparison
// with the plain steps; these are the counts that the formulas give.
TEST (ClipperEngine, ControlIntervalFadeAndWindowsAtBothHostRates)
{
    struct Case
    {
        double rate;
        // The windows are listed by flavour, for lengths of 40, 15 and 25 ms.
        int interval, fadeLength, windows[3];
    };
    const Case cases[] = {
        { rate48, 384, 768, { 15360, 5760, 9600 } },
        { rate44, 352, 705, { 14112, 5292, 8820 } },
    };

    for (const auto& c : cases)
        for (int flavour = 0; flavour < 3; ++flavour)
        {
            SCOPED_TRACE (testing::Message() << c.rate << " Hz, flavour " << flavour);
            auto engine = preparedEngine (flavour, 0.0f, 2, c.rate);
            EXPECT_EQ (engine.getWindowLength(), c.windows[flavour]);
            EXPECT_EQ (engine.getChannelStates()[1].window.size(), static_cast<size_t> (c.windows[flavour]));

            // A loud steady level: the fade rises by 1 / fadeLength a sample,
            // and the follower moves only on multiples of the interval.
            const auto& state = engine.getChannelStates()[0];
            feed (engine, 1.5);
            EXPECT_DOUBLE_EQ (state.fade, 1.0 / c.fadeLength);
            // One sample was fed above, so this brings the total to one short of the full fade.
            feed (engine, 1.5, c.fadeLength - 2);
            EXPECT_LT (state.fade, 1.0);
            // One sample to finish and one to spare, as the rounded sum of 705 equal steps may end
            // a hair below 1.
            feed (engine, 1.5, 2);
            EXPECT_EQ (state.fade, 1.0);

            // Puts the sample counter back to zero so that the loop index equals the control
            // phase.
            engine.reset();
            std::vector<int> updates;
            for (int i = 0; i < 3 * c.interval + 1; ++i)
            {
                const double velocity = state.gainVelocity;
                feed (engine, 1.5);
                if (state.gainVelocity != velocity)
                    updates.push_back (i);
            }
            // Sample 0 is a multiple of the interval too, but is absent: after one attack step the
            // envelope is only 1.5 x 0.0026 = 0.0039, about -48 dB, under the -40 dB the follower
            // needs.
            EXPECT_EQ (updates, (std::vector<int> { c.interval, 2 * c.interval, 3 * c.interval }));
        }
}

// Below the knees and the detector's level the output is the input through
// the flavour's filter alone; its response is read off quiet sines.
TEST (ClipperEngine, FlavourFiltersArePeaksOfTheirGainAtTheirFrequency)
{
    struct Case
    {
        int flavour;
        double f0, gainDb;
    };
    for (const auto& c : { Case { 0, 18000.0, 0.5 }, Case { 2, 4678.5, 1.0 } })
    {
        SCOPED_TRACE (testing::Message() << "flavour " << c.flavour);
        auto responseDb = [&] (double frequency) {
            // The first 8192 samples let the filter's start-up ring die away and are left out of
            // the fit.
            constexpr int settle = 8192, length = 8192;
            auto engine = preparedEngine (c.flavour);
            const double step = juce::MathConstants<double>::twoPi * frequency / rate48;
            std::vector<double> samples (settle + length);
            // At 0.5 even 1 dB of lift gives only 0.56, below every knee, so the path stays
            // linear.
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = 0.5 * std::cos (step * static_cast<double> (i));
            engine.processChannel (samples.data(), static_cast<int> (samples.size()), engine.getChannelStates()[0], 0);

            // Least-squares fit of a cos and a sin at the frequency; at 0 Hz
            // the level is the mean.
            if (frequency == 0.0)
                return 20.0 * std::log10 (samples.back() / 0.5);
            double cc = 0, ss = 0, cs = 0, yc = 0, ys = 0;
            for (int i = settle; i < settle + length; ++i)
            {
                const double co = std::cos (step * i), si = std::sin (step * i), y = samples[static_cast<size_t> (i)];
                cc += co * co;
                ss += si * si;
                cs += co * si;
                yc += y * co;
                ys += y * si;
            }
            // The determinant of the two normal equations. At 0 Hz the sine column is all zeros
            // and this would be zero, hence the separate return above.
            const double det = cc * ss - cs * cs;
            const double p = (yc * ss - ys * cs) / det, q = (ys * cc - yc * cs) / det;
            return 20.0 * std::log10 (std::hypot (p, q) / 0.5);
        };
        EXPECT_NEAR (responseDb (c.f0), c.gainDb, 1e-9);
        EXPECT_NEAR (responseDb (0.0), 0.0, 1e-9);
        // 0.8 and 1.25 are reciprocals, so both sides are probed at the same distance on a
        // logarithmic scale.
        EXPECT_LT (responseDb (c.f0 * 0.8), c.gainDb);
        EXPECT_LT (responseDb (c.f0 * 1.25), c.gainDb);
    }
}

TEST (ClipperEngine, SoftClipCurves)
{
    struct Knee
    {
        int flavour;
        double knee; // signed: the side of the curve it belongs to
    };
    const Knee knees[] = { { 0, 0.89125 }, { 0, -0.8414 }, { 1, 0.95499 }, { 1, -0.95499 }, { 2, 0.94406 }, { 2, -0.94406 } };

    for (const auto& k : knees)
    {
        SCOPED_TRACE (testing::Message() << "flavour " << k.flavour << " knee " << k.knee);
        const double sign = k.knee < 0 ? -1.0 : 1.0;
        // Takes a magnitude and applies the side's sign, so one set of checks serves both halves
        // of the curve; multiplying the result by the sign makes it positive again.
        auto curve = [&] (double magnitude) { return ClipperEngine::shapeSample (sign * magnitude, k.flavour); };
        const double knee = std::abs (k.knee);

        // Unchanged up to the knee, slope 1 just above it, continuous.
        EXPECT_EQ (curve (knee), sign * knee);
        EXPECT_EQ (curve (knee * 0.5), sign * knee * 0.5);
        const double h = 1e-6;
        // On the negative side the difference is negative, and the sign turns the slope back to
        // +1.
        EXPECT_NEAR ((curve (knee + h) - curve (knee)) / h * sign, 1.0, 1e-4);
        EXPECT_LT (std::abs (curve (knee + 0.01)), knee + 0.01);

        // Rising towards 1.0 and never beyond it, with the input's sign.
        double last = knee;
        // Steps of 5 % cover the bend closely and still reach 20 in few rounds.
        for (double m = knee + 0.01; m < 20.0; m *= 1.05)
        {
            const double out = curve (m) * sign;
            // The slack admits rounding where the curve is nearly flat.
            EXPECT_GE (out, last - 1e-15) << m;
            EXPECT_LE (out, 1.0);
            last = out;
        }
        EXPECT_NEAR (curve (2.0) * sign, 1.0, 1e-3);
        // Here tanh rounds to exactly 1.
        EXPECT_EQ (curve (1e6) * sign, 1.0);
    }

    // VINTAGE is asymmetric: -0.87 is shaped, +0.87 passes.
    EXPECT_EQ (ClipperEngine::shapeSample (0.87, 0), 0.87);
    EXPECT_GT (ClipperEngine::shapeSample (-0.87, 0), -0.87);
    EXPECT_EQ (ClipperEngine::shapeSample (0.87, 1), 0.87);

    const auto engine = preparedEngine (2);
    EXPECT_EQ (engine.shapeSample (0.96), ClipperEngine::shapeSample (0.96, 2));
}

TEST (ClipperEngine, QuietSineAtZeroDrivePassesUnchanged)
{
    // Flavour 1 is the one without a filter, so an untouched signal can be demanded bit for bit.
    auto engine = preparedEngine (1);
    std::vector<double> samples (20000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5 * std::sin (0.01 * static_cast<double> (i));
    auto processed = samples;

    // processChannel adds to the statistics, so a test that calls it directly has to clear them
    // first; processBlock starts each block afresh.
    engine.resetStatistics (static_cast<int> (processed.size()));
    engine.processChannel (processed.data(), static_cast<int> (processed.size()), engine.getChannelStates()[0], 0);

    EXPECT_EQ (processed, samples);
    EXPECT_FALSE (engine.getChannelStates()[0].active);
    EXPECT_EQ (engine.getChannelStates()[0].fade, 0.0);
    EXPECT_EQ (engine.statistics.clippedSamples, 0);
    // Steps of 0.01 rad can miss a crest by 0.005 rad, reading 6e-6 low, but over some 32 periods
    // one sample falls close enough for this tolerance.
    EXPECT_NEAR (engine.statistics.inputPeak, 0.5, 1e-6);
    EXPECT_EQ (engine.statistics.outputPeak, engine.statistics.inputPeak);
}

TEST (ClipperEngine, LargeSampleIsClampedToTheCeilingWithItsSign)
{
    for (int flavour = 0; flavour < 3; ++flavour)
        for (double sign : { 1.0, -1.0 })
        {
            SCOPED_TRACE (testing::Message() << "flavour " << flavour << " sign " << sign);
            auto engine = preparedEngine (flavour, 6.0f);
            engine.resetStatistics (1);
            // 1.0 at +6 dB of drive reaches the curve near 2.0 on an idle channel.
            EXPECT_EQ (feed (engine, sign), sign * ceilings[flavour]);
            EXPECT_EQ (engine.getCeiling(), ceilings[flavour]);
            EXPECT_EQ (engine.statistics.clippedSamples, 1);
            EXPECT_EQ (engine.statistics.clippedPerChannel[0], 1);
            EXPECT_EQ (engine.statistics.outputPeak, ceilings[flavour]);
            // The first sample's fade is only 1/768, so even a 3 dB transient term takes off under
            // 0.04 %: with flavour 1 about 1.9945 is left of 1.9953.
            EXPECT_GT (engine.statistics.inputPeak, 1.9);
        }
}

TEST (ClipperEngine, MagnitudeExactlyAtTheCeilingIsNotClipped)
{
    // A settled, fully faded-in channel whose gain reduction is zero lets a
    // steady level through the gain stage unchanged.
    auto engine = preparedEngine (1);
    const double ceiling = ceilings[1];
    // nextafter gives the smallest double above the ceiling, which pins the comparison down to a
    // strict one.
    for (double level : { ceiling, std::nextafter (ceiling, 2.0) })
    {
        auto& state = engine.getChannelStates()[0];
        state.reset (engine.getWindowLength());
        state.active = true;
        state.fade = 1.0;
        // With the envelope below 0 dB the target is zero, and an equal previous magnitude means
        // no rise and so no transient. The gain is then exactly 1 and the level reaches the
        // counter unaltered.
        state.envelope = level;
        state.previousMagnitude = level;

        engine.resetStatistics (1);
        feed (engine, level);
        EXPECT_EQ (engine.statistics.inputPeak, level);
        EXPECT_EQ (engine.statistics.clippedSamples, level > ceiling ? 1 : 0) << level;
    }
}

TEST (ClipperEngine, DetectorHysteresisAndTwoMillisecondFade)
{
    auto engine = preparedEngine (1);
    auto& state = engine.getChannelStates()[0];

    struct Step
    {
        double level;
        bool active;
    };
    // The order is part of the test, as each step starts from the state the last one left: 0.69
    // keeps an awake detector awake, while 0.7 fails to wake one that has let go.
    const Step steps[] = {
        { 0.70794, false },
        { 0.70795, true },
        { 0.69, true },
        { 0.66834, true },
        { 0.66833, false },
        { 0.7, false },
    };
    for (const auto& s : steps)
    {
        feed (engine, s.level);
        EXPECT_EQ (state.active, s.active) << s.level;
    }

    // Fade in: 768 samples at 384 kHz.
    engine.reset();
    feed (engine, 0.8, 767);
    EXPECT_LT (state.fade, 1.0);
    feed (engine, 0.8);
    EXPECT_EQ (state.fade, 1.0);
    EXPECT_GT (state.envelope, 0.0);
    // An envelope of at most 0.8 asks for no reduction; it is the transient from the jump out of
    // silence, still decaying at the update on sample 384, that pulls the gain up.
    EXPECT_GT (state.gainDb, 0.0);

    // Fade out: 768 samples, then the dynamics are zeroed; the window keeps
    // its contents and position.
    feed (engine, 0.5, 767);
    EXPECT_GT (state.fade, 0.0);
    EXPECT_GT (state.envelope, 0.0);
    feed (engine, 0.5);
    EXPECT_EQ (state.fade, 0.0);
    EXPECT_EQ (state.gainDb, 0.0);
    EXPECT_EQ (state.gainVelocity, 0.0);
    EXPECT_EQ (state.transientDb, 0.0);
    EXPECT_EQ (state.envelope, 0.0);

    const auto window = state.window;
    const int index = state.windowIndex;
    // 768 samples were written during the fade in and 767 during the fade out; the one that ended
    // the fade skipped the window.
    EXPECT_EQ (index, 768 + 767);
    // Idle samples advance only the sample counter, not the ring.
    feed (engine, 0.5, 100);
    EXPECT_EQ (state.window, window);
    EXPECT_EQ (state.windowIndex, index);
    EXPECT_EQ (state.window[0], 0.8);
    EXPECT_EQ (state.sampleCounter, 768 + 768 + 100); // counted since the reset
}

TEST (ClipperEngine, SetParametersClampsDriveAndFlavour)
{
    struct Case
    {
        float driveDb;
        int flavourIndex;
        double gain;
        int flavour;
    };
    // Drive is limited to 0 to 18 dB, and 10^(18/20) is 7.943. A drive that is not a number counts
    // as 0 dB, and flavours outside 0 to 2 go to the nearest end.
    const Case cases[] = {
        { 25.0f, 5, 7.943282347242815, 2 },
        { -3.0f, -1, 1.0, 0 },
        { 6.0f, 1, 1.9952623149688795, 1 },
        { std::nanf (""), 1, 1.0, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.driveDb << " dB, flavour " << c.flavourIndex);
        ClipperEngine engine;
        engine.prepare (rate48, 512, 1);
        engine.setParameters (c.driveDb, c.flavourIndex);
        EXPECT_EQ (engine.getFlavour(), c.flavour);
        EXPECT_EQ (engine.getCeiling(), ceilings[c.flavour]);

        // A quiet signal comes out as the same flavour at 0 dB gives it
        // raised by the expected gain: the drive is a plain factor there.
        auto reference = preparedEngine (c.flavour);
        std::vector<double> driven (256), raised (256);
        for (size_t i = 0; i < driven.size(); ++i)
        {
            // Even at the largest gain the peak is 0.05 x 7.94, about 0.4, below the detector and
            // the knees. Only the drive and a linear filter act, so scaling before or after gives
            // the same result.
            driven[i] = 0.05 * std::sin (0.05 * static_cast<double> (i));
            raised[i] = driven[i] * c.gain;
        }
        engine.processChannel (driven.data(), 256, engine.getChannelStates()[0], 0);
        reference.processChannel (raised.data(), 256, reference.getChannelStates()[0], 0);
        for (size_t i = 0; i < driven.size(); ++i)
            ASSERT_NEAR (driven[i], raised[i], 1e-14) << i;
    }
}

TEST (ClipperEngine, FlavourChangeResetsStatesAndTheSameFlavourDoesNot)
{
    auto engine = preparedEngine (1, 12.0f, 2);
    // Held across the calls to setParameters below, which must therefore not reallocate the
    // states.
    auto& state = engine.getChannelStates()[1];
    juce::AudioBuffer<double> buffer (2, 4096);
    const auto signal = unitPinkNoise (4096, 1);
    for (int c = 0; c < 2; ++c)
        std::copy (signal.begin(), signal.end(), buffer.getWritePointer (c));
    engine.processBlock (buffer, -1, 4096);

    ASSERT_GT (state.gainDb, 0.0);
    const double gain = state.gainDb;
    // The window is about to grow from 5760 to 15360 entries. The same address afterwards means
    // prepare had already reserved room for the longer one.
    const auto* storage = state.window.data();

    engine.setParameters (12.0f, 1);
    EXPECT_EQ (state.gainDb, gain);
    EXPECT_EQ (state.sampleCounter, 4096);

    engine.setParameters (12.0f, 0);
    for (const auto& s : engine.getChannelStates())
    {
        EXPECT_EQ (s.gainDb, 0.0);
        EXPECT_EQ (s.envelope, 0.0);
        EXPECT_EQ (s.fade, 0.0);
        EXPECT_FALSE (s.active);
        EXPECT_EQ (s.previousMagnitude, 0.0);
        EXPECT_EQ (s.sampleCounter, 0);
        EXPECT_EQ (s.windowCount, 0);
        EXPECT_EQ (s.sharpHistory.y1, 0.0);
        EXPECT_EQ (s.window.size(), static_cast<size_t> (engine.getWindowLength()));
        EXPECT_EQ (*std::max_element (s.window.begin(), s.window.end()), 0.0);
    }
    EXPECT_EQ (engine.getWindowLength(), 15360);
    EXPECT_EQ (state.window.data(), storage); // refilled in place
}

TEST (ClipperEngine, ProcessBlockSkipsOneChannelAndStopsWhenStatesRunOut)
{
    // Four channels, channel 1 skipped (an LFE), two states: channels 0 and 2
    // are clipped, 1 and 3 pass untouched.
    auto engine = preparedEngine (1, 18.0f, 2);
    juce::AudioBuffer<double> buffer (4, 64);
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (c, i, 0.9);
    // More samples are asked for than the buffer holds, so the engine must stop at its 64. After
    // the drive 0.9 becomes about 7.15, and with the fade at most 64/768 along, the reduction
    // cannot bring it near the ceiling.
    engine.processBlock (buffer, 1, 1000);

    EXPECT_EQ (engine.statistics.blockLength, 64);
    EXPECT_EQ (engine.statistics.totalSamples, 128);
    EXPECT_EQ (engine.statistics.clippedSamples, 128);
    EXPECT_EQ (engine.statistics.clippedPerChannel, (std::vector<int64_t> { 64, 64 }));
    EXPECT_EQ (engine.statistics.ceiling, ceilings[1]);
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ (buffer.getSample (0, i), ceilings[1]);
        EXPECT_EQ (buffer.getSample (1, i), 0.9);
        EXPECT_EQ (buffer.getSample (2, i), ceilings[1]);
        EXPECT_EQ (buffer.getSample (3, i), 0.9);
    }

    // An empty block still clears the statistics, so no old peaks or counts linger.
    engine.processBlock (buffer, -1, 0);
    EXPECT_EQ (engine.statistics.totalSamples, 0);
    EXPECT_EQ (engine.statistics.outputPeak, 0.0);
}

// The engine computes the follower's logarithms only on its updates and the
// gains through cached exponentials; sample for sample it must stay with the
// plain reading of the steps.
TEST (ClipperEngine, MatchesThePlainStepsOnALongDrivenSignal)
{
    for (const double rate : { rate48, rate44 })
        for (int flavour = 0; flavour < 3; ++flavour)
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, flavour " << flavour);
            constexpr float driveDb = 12.0f;
            auto engine = preparedEngine (flavour, driveDb, 1, rate);
            PlainClipper plain (rate, flavour, driveDb);
            EXPECT_EQ (engine.getWindowLength(), plain.c.windowLength);

            const auto signal = burstSignal (static_cast<size_t> (0.6 * rate), rate, 20u + static_cast<unsigned> (flavour));
            std::mt19937 random (9);
            // Block lengths are drawn from a fixed seed. The model knows no blocks, so any
            // dependence of the engine on where a block ends would show as a difference.
            std::uniform_int_distribution<int> sizes (1, 4096);
            juce::AudioBuffer<double> buffer (1, 4096);

            double worst = 0.0;
            int64_t clipped = 0, plainClipped = 0;
            bool wasActive = false, wasIdleAfterActive = false;
            for (size_t start = 0; start < signal.size();)
            {
                const int n = static_cast<int> (std::min<size_t> (static_cast<size_t> (sizes (random)), signal.size() - start));
                std::copy (signal.begin() + static_cast<long> (start), signal.begin() + static_cast<long> (start) + n, buffer.getWritePointer (0));
                engine.processBlock (buffer, -1, n);
                clipped += engine.statistics.clippedSamples;

                // The engine's clip count covers one block while the model's runs on, so the
                // model's share is the difference.
                const int64_t clippedBefore = plain.clipped;
                plain.inputPeak = plain.outputPeak = 0;
                for (int i = 0; i < n; ++i)
                    worst = std::max (worst, std::abs (buffer.getSample (0, i) - plain.process (signal[start + static_cast<size_t> (i)])));
                plainClipped += plain.clipped - clippedBefore;

                EXPECT_NEAR (engine.statistics.inputPeak, plain.inputPeak, 1e-12);
                EXPECT_NEAR (engine.statistics.outputPeak, plain.outputPeak, 1e-12);
                // Idle is noted only after a full fade in, so the silence at the start cannot pass
                // for a finished fade out.
                wasActive = wasActive || engine.getChannelStates()[0].fade == 1.0;
                wasIdleAfterActive = wasIdleAfterActive || (wasActive && engine.getChannelStates()[0].fade == 0.0);
                start += static_cast<size_t> (n);
            }

            EXPECT_LE (worst, 1e-12);
            EXPECT_EQ (clipped, plainClipped);
            EXPECT_GT (clipped, 1000);
            EXPECT_TRUE (wasIdleAfterActive); // the signal exercised both fades
        }
}

//==============================================================================
namespace
{
// 8x material as the clipper sees it: host-rate pink noise through the
// oversampler. Channels 0 to 2 and 5 carry one hot noise (peaks near -6 dBFS
// before the drive, so the gain reduction works much of the time), channel 3
// loud bursts with quiet gaps (the detector switches off and the fades run
// out), channel 4 a quiet noise that never wakes the detector.
juce::AudioBuffer<double> hotVariedMaterial (double hostRate, int hostSamples)
{
    constexpr int channels = 6;
    juce::AudioBuffer<double> host (channels, hostSamples);
    const auto hot = pinkNoise (static_cast<size_t> (hostSamples), 31u);
    const auto bursts = burstSignal (static_cast<size_t> (hostSamples), hostRate, 32u);
    const auto quiet = pinkNoise (static_cast<size_t> (hostSamples), 33u);
    for (int i = 0; i < hostSamples; ++i)
    {
        const auto n = static_cast<size_t> (i);
        // The raw noise peaks near 4, so 0.125 brings it to about 0.5.
        for (int c : { 0, 1, 2, 5 })
            host.setSample (c, i, 0.125 * hot[n]);
        host.setSample (3, i, 0.5 * bursts[n]);
        // Peaks near 0.04 reach only about 0.32 at the strongest drive of 18 dB, below the
        // detector's 0.70795.
        host.setSample (4, i, 0.01 * quiet[n]);
    }

    constexpr int block = 512;
    Oversampler oversampler;
    oversampler.prepare (hostRate, block, channels);
    // One host sample becomes Oversampler::factor samples, so both the size and the write position
    // below are scaled by it.
    juce::AudioBuffer<double> high (channels, Oversampler::factor * hostSamples);
    juce::AudioBuffer<double> piece (channels, block);
    for (int start = 0; start < hostSamples; start += block)
    {
        // The last piece may be shorter than a block.
        const int n = std::min (block, hostSamples - start);
        for (int c = 0; c < channels; ++c)
            piece.copyFrom (c, 0, host, c, start, n);
        const int highN = oversampler.processUp (piece, n);
        for (int c = 0; c < channels; ++c)
            high.copyFrom (c, Oversampler::factor * start, oversampler.getOversampledBuffer(), c, 0, highN);
    }
    return high;
}

// The fields the gain reduction's recursion carries, bit for bit.
void expectSameRecursionStates (const ClipperEngine& wide, const ClipperEngine& plain)
{
    // The filter histories are not compared: they hold samples already touched by the vector
    // exponential's rounding.
    const auto& a = wide.getChannelStates();
    const auto& b = plain.getChannelStates();
    // A failed ASSERT leaves only this function; the calling test checks for failures itself.
    ASSERT_EQ (a.size(), b.size());
    for (size_t k = 0; k < a.size(); ++k)
    {
        SCOPED_TRACE (testing::Message() << "channel state " << k);
        EXPECT_EQ (a[k].gainDb, b[k].gainDb);
        EXPECT_EQ (a[k].gainVelocity, b[k].gainVelocity);
        EXPECT_EQ (a[k].transientDb, b[k].transientDb);
        EXPECT_EQ (a[k].envelope, b[k].envelope);
        EXPECT_EQ (a[k].active, b[k].active);
        EXPECT_EQ (a[k].fade, b[k].fade);
        EXPECT_EQ (a[k].previousMagnitude, b[k].previousMagnitude);
        EXPECT_EQ (a[k].windowBoostDb, b[k].windowBoostDb);
        EXPECT_EQ (a[k].windowCount, b[k].windowCount);
        EXPECT_EQ (a[k].windowIndex, b[k].windowIndex);
        EXPECT_EQ (a[k].sampleCounter, b[k].sampleCounter);
        // Compared as a plain condition, so a mismatch does not try to print thousands of entries.
        EXPECT_TRUE (a[k].window == b[k].window);
    }
}
} // namespace

// The wide path against the plain loop on hot, varied material, in blocks of
// odd lengths around the active stretches and the follower's control points,
// through flavour and drive changes, a channel restarted on its own (so its
// control phase differs from the others) and a state outside the range that
// processing reaches. The dB recursion runs the plain steps: every channel
// state stays bit for bit the plain engine's. Only the linear transient gain
// comes from the vector exponential; it moves samples by a few units of
// 1e-16 (more through SHARP's resonant input filter, up to the signal path's
// bound) and could change a clip count only for a sample within a few ulp of
// the ceiling, which this material does not hold.
TEST (ClipperEngine, WidePathRunsThePlainRecursionOnHotVariedMaterial)
{
    if (! WideKernelTestSupport::wideKernelsAvailable())
        GTEST_SKIP() << "no wide kernels on this processor";

    struct Segment
    {
        // Segments must be in rising order, as the loop only ever steps forward to the next one.
        double from; // share of the material
        int flavour;
        float driveDb;
    };
    // The first three changes switch flavour and so reset every state; the last changes only the
    // drive and keeps them.
    const Segment segments[] = { { 0.0, 1, 12.0f }, { 0.3, 0, 12.0f }, { 0.5, 2, 18.0f }, { 0.7, 1, 9.0f }, { 0.85, 1, 15.0f } };
    const double bounds[] = { 1.0e-14, 1.0e-14, 5.0e-13 }; // VINTAGE, MODERN, SHARP
    // One round takes 13204 samples, so the 192000 samples at 48 kHz pass through the list more
    // than fourteen times, with its lengths falling on ever different positions.
    constexpr int blockLengths[] = { 1, 2, 3, 7, 31, 255, 256, 257, 383, 384, 385, 1000, 2047, 4096, 4097 };
    constexpr int channels = 6;

    for (const double hostRate : { 48000.0, 44100.0 })
    {
        SCOPED_TRACE (testing::Message() << hostRate << " Hz");
        const auto input = hotVariedMaterial (hostRate, static_cast<int> (0.5 * hostRate));
        const int length = input.getNumSamples();

        ClipperEngine wide, plain;
        wide.prepare (8.0 * hostRate, 4097, channels);
        {
            // The kernel is chosen in prepare, so the limit need only last for this call; the
            // engine keeps the plain loop afterwards.
            const KernelChoice::ScopedLimit plainOnly (KernelChoice::Level::plain);
            plain.prepare (8.0 * hostRate, 4097, channels);
        }
        ASSERT_EQ (wide.getKernelLevel(), KernelChoice::Level::avx2);
        ASSERT_EQ (plain.getKernelLevel(), KernelChoice::Level::plain);

        juce::AudioBuffer<double> a (channels, 4097), b (channels, 4097);
        double worst[3] = {};
        int64_t clipped = 0;
        bool fadedIn = false, fadedOutAfterwards = false, restarted = false, outOfRange = false;
        size_t segment = 0;
        for (int start = 0, turn = 0; start < length; ++turn)
        {
            const int n = std::min (blockLengths[turn % static_cast<int> (std::size (blockLengths))], length - start);
            while (segment + 1 < std::size (segments) && start >= segments[segment + 1].from * length)
                ++segment;
            const auto& current = segments[segment];
            wide.setParameters (current.driveDb, current.flavour);
            plain.setParameters (current.driveDb, current.flavour);

            // Done in the first segment, before the flavour change at 0.3 resets all channels and
            // brings their control phases together again.
            if (! restarted && start >= length / 5)
            {
                // As the processor restarts a channel whose output went bad.
                wide.getChannelStates()[5].reset (wide.getWindowLength());
                plain.getChannelStates()[5].reset (plain.getWindowLength());
                restarted = true;
            }
            if (! outOfRange && start >= length / 8)
            {
                // A transient term above its cap, which no processing reaches:
                // the wide engine takes the plain loop for it.
                for (auto* engine : { &wide, &plain })
                {
                    // The cap is 3 dB. Both engines get the same value, so their states must still
                    // agree bit for bit.
                    engine->getChannelStates()[1].transientDb = 4.5;
                    engine->getChannelStates()[1].fade = 0.5;
                }
                outOfRange = true;
            }

            for (int c = 0; c < channels; ++c)
            {
                a.copyFrom (c, 0, input, c, start, n);
                b.copyFrom (c, 0, input, c, start, n);
            }
            wide.processBlock (a, -1, n);
            plain.processBlock (b, -1, n);

            SCOPED_TRACE (testing::Message() << "block at " << start << ", " << n << " samples, flavour " << current.flavour);
            const double bound = bounds[current.flavour];
            for (int c = 0; c < channels; ++c)
                worst[current.flavour] = std::max (worst[current.flavour],
                                                   WideKernelTestSupport::largestDifference (a.getReadPointer (c), b.getReadPointer (c), n));
            EXPECT_EQ (wide.statistics.clippedSamples, plain.statistics.clippedSamples);
            EXPECT_EQ (wide.statistics.clippedPerChannel, plain.statistics.clippedPerChannel);
            // The input peak is read before the curve and can be well above 1, so its tolerance
            // grows with it; the output is bounded by the ceiling.
            const double peakBound = bound * std::max (1.0, plain.statistics.inputPeak);
            EXPECT_NEAR (wide.statistics.inputPeak, plain.statistics.inputPeak, peakBound);
            EXPECT_NEAR (wide.statistics.outputPeak, plain.statistics.outputPeak, bound);
            expectSameRecursionStates (wide, plain);
            // The states are recursive, so after one mismatch every later block would fail as
            // well.
            if (HasFailure())
                return;

            clipped += plain.statistics.clippedSamples;
            const auto& bursts = plain.getChannelStates()[3];
            fadedIn = fadedIn || bursts.fade == 1.0;
            fadedOutAfterwards = fadedOutAfterwards || (fadedIn && bursts.fade == 0.0 && bursts.gainDb == 0.0);
            start += n;
        }

        for (int flavour = 0; flavour < 3; ++flavour)
            EXPECT_LE (worst[flavour], bounds[flavour]) << "flavour " << flavour;
        EXPECT_GT (clipped, 10000);
        EXPECT_TRUE (fadedOutAfterwards); // the bursts ran both fades
    }
}

TEST (ClipperEngine, SignalPathAllocatesNothingAfterPrepare)
{
    constexpr int blockSize = 512;
    Oversampler oversampler;
    ClipperEngine engine;
    DryDelayLine dry;
    oversampler.prepare (48000.0, blockSize, 6);
    // Five states for six channels, since the clipper passes over channel 3.
    engine.prepare (oversampler.getOversampledRate(), blockSize, 5);
    engine.setParameters (12.0f, 1);
    dry.prepare (oversampler.getLatencySamples(), 1, blockSize);

    juce::AudioBuffer<double> buffer (6, blockSize);
    const auto signal = unitPinkNoise (blockSize, 4);
    const std::vector<int> lfe { 3 };

    // Started only now, when the buffers, the signal and the channel list exist, so that just the
    // processing is counted.
    AllocationCounter counter;
    for (int block = 0; block < 40; ++block)
    {
        // The last round left its output in the buffer, so the input is written anew.
        for (int c = 0; c < 6; ++c)
            std::copy (signal.begin(), signal.end(), buffer.getWritePointer (c));
        if (block == 20)
            engine.setParameters (12.0f, 2); // a flavour change refills the windows
        // The dry signal has to be captured first, because processDown overwrites the buffer with
        // the clipped one; the delay line then adds its part at the end.
        dry.capture (buffer, lfe, blockSize);
        const int high = oversampler.processUp (buffer, blockSize);
        engine.processBlock (oversampler.getOversampledBuffer(), 3, high);
        oversampler.processDown (buffer, blockSize);
        dry.process (buffer, lfe, blockSize);
    }
    EXPECT_EQ (counter.count(), 0);
    EXPECT_GT (engine.statistics.clippedSamples, 0);

    // The hook does see this thread's allocations.
    auto probe = std::make_unique<std::vector<double>> (4);
    EXPECT_GE (counter.count(), 2);
}
