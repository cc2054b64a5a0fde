/*
 * Synthesises the demo by adding each drum hit, bass note and chord into one stereo buffer, bar by
 * bar, and scaling the sum at the end. The voices share a Mixer, which adds to what is already
 * there, and the snares and hats share one Noise, whose state moves on with each sample drawn.
 * Reordering the snare and hat calls therefore changes the output, while the final level is set by
 * normalise alone.
 */
#include "DemoSignal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace DemoSignal
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr double beatSeconds = 0.5; // 120 BPM
constexpr double barSeconds = 4.0 * beatSeconds;

// Chords of the four bars (Am, F, C, G) and the bass roots under them, as
// MIDI note numbers.
constexpr std::array<std::array<int, 3>, 4> chordNotes { { { 57, 60, 64 }, { 53, 57, 60 }, { 55, 60, 64 }, { 55, 59, 62 } } };
constexpr std::array<int, 4> bassRoots { 33, 29, 36, 31 };

double noteFrequency (int midiNote)
{
    // Equal temperament around A4, note 69: note 57 is twelve semitones lower and gives 220 Hz.
    // The divisor 12.0 keeps the division from truncating to whole octaves.
    return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0);
}

// A fixed noise sequence (xorshift), so the material never changes.
class Noise
{
public:
    float next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The state must start non-zero, since xorshift maps zero to itself. Dividing by 2^31 and
        // subtracting 1 maps the 32-bit range to about -1 to 1.
        return (float) ((double) state / 2147483648.0 - 1.0);
    }

private:
    std::uint32_t state = 0x2545f491u;
};

struct Mixer
{
    juce::AudioBuffer<float>& out;

    void add (int frame, double left, double right)
    {
        // Frames outside the buffer are dropped, so a voice may ring past the end, as the last
        // bar's pad does. Both channels are written without a check, so the buffer needs at least
        // two.
        if (juce::isPositiveAndBelow (frame, out.getNumSamples()))
        {
            out.addSample (0, frame, (float) left);
            out.addSample (1, frame, (float) right);
        }
    }
};

int toFrame (double seconds)
{
    return (int) std::lround (seconds * sampleRate);
}

void addKick (Mixer& mix, double start)
{
    const auto first = toFrame (start);
    double phase = 0.0;
    for (int i = 0; i < toFrame (0.6); ++i)
    {
        const auto t = i / sampleRate;
        const auto frequency = 45.0 + 110.0 * std::exp (-t / 0.03);
        // The pitch falls from 155 Hz towards 45 Hz, so the phase is summed step by step;
        // computing it as frequency times t would bend the sweep.
        phase += twoPi * frequency / sampleRate;
        // A click of 48 frames, 1 ms at 48 kHz, falls linearly from 0.3 to zero on top of the
        // sine.
        const auto click = i < 48 ? 0.3 * (1.0 - i / 48.0) : 0.0;
        const auto s = (std::sin (phase) * std::exp (-t / 0.22) + click) * 0.9;
        mix.add (first + i, s, s);
    }
}

void addSnare (Mixer& mix, Noise& noise, double start)
{
    const auto first = toFrame (start);
    for (int i = 0; i < toFrame (0.4); ++i)
    {
        const auto t = i / sampleRate;
        const auto body = std::sin (twoPi * 190.0 * t) * std::exp (-t / 0.07);
        // One noise value is drawn per frame, so each snare moves the shared sequence on by 19200
        // values.
        const auto rattle = (double) noise.next() * std::exp (-t / 0.11);
        const auto s = 0.45 * body + 0.5 * rattle;
        mix.add (first + i, s, s * 0.95);
    }
}

void addHat (Mixer& mix, Noise& noise, double start, double level)
{
    const auto first = toFrame (start);
    float previous = 0.0f;
    for (int i = 0; i < toFrame (0.08); ++i)
    {
        const auto t = i / sampleRate;
        const auto white = noise.next();
        const auto bright = (double) (white - previous); // a first difference tilts it towards the top
        previous = white;
        const auto s = level * bright * std::exp (-t / 0.025);
        mix.add (first + i, s * 0.6, s * 0.4);
    }
}

void addBassNote (Mixer& mix, double start, double length, int midiNote)
{
    const auto first = toFrame (start);
    const auto frequency = noteFrequency (midiNote);
    const auto frames = toFrame (length);
    for (int i = 0; i < frames; ++i)
    {
        const auto t = i / sampleRate;
        double wave = 0.0;
        // Higher harmonics fall off roughly with the square of their number: the first has weight
        // 1, the second 1 / 3.1, or about 0.32.
        for (int harmonic = 1; harmonic <= 6; ++harmonic)
            wave += std::sin (twoPi * frequency * harmonic * t) / (harmonic * harmonic * 0.7 + 0.3);

        const auto attack = std::min (1.0, t / 0.004);
        const auto decay = 0.6 + 0.4 * std::exp (-t / 0.08);
        // Falls to zero over the note's last 10 ms, so that it doesn't end in a click.
        const auto release = std::min (1.0, (length - t) / 0.01);
        const auto s = 0.3 * wave * attack * decay * std::max (0.0, release);
        mix.add (first + i, s, s);
    }
}

void addPadChord (Mixer& mix, double start, const std::array<int, 3>& notes)
{
    const auto fade = 0.3;
    // The chord outlasts its bar by the fade time. It starts to fade at 2.0 s, just as the next
    // chord fades in, and the two linear ramps add up to 1 over the 0.3 s overlap.
    const auto length = barSeconds + fade;
    const auto first = toFrame (start);
    for (int i = 0; i < toFrame (length); ++i)
    {
        const auto t = i / sampleRate;
        const auto envelope = std::min (1.0, t / fade) * std::min (1.0, std::max (0.0, (length - t) / fade));
        double left = 0.0, right = 0.0;
        for (const auto note : notes)
        {
            const auto frequency = noteFrequency (note);
            const auto absolute = start + t; // phase runs on across the bar
            // Left is tuned slightly up and right slightly down, which widens the pad: a 220 Hz
            // note sounds at 220.33 Hz on the left and 219.67 Hz on the right.
            left += std::sin (twoPi * frequency * 1.0015 * absolute) + 0.3 * std::sin (twoPi * frequency * 2.002 * absolute);
            right += std::sin (twoPi * frequency * 0.9985 * absolute) + 0.3 * std::sin (twoPi * frequency * 1.998 * absolute);
        }
        mix.add (first + i, 0.07 * envelope * left, 0.07 * envelope * right);
    }
}

void normalise (juce::AudioBuffer<float>& audio)
{
    const auto frames = audio.getNumSamples();
    const auto fadeIn = toFrame (0.005), fadeOut = toFrame (0.05);
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        audio.applyGainRamp (channel, 0, fadeIn, 0.0f, 1.0f);
        audio.applyGainRamp (channel, frames - fadeOut, fadeOut, 1.0f, 0.0f);
    }

    // Measured after the fades, so that a peak they reduce can't hold the final level below
    // peakLevel. A silent buffer is left alone, which avoids a division by zero.
    const auto peak = audio.getMagnitude (0, frames);
    if (peak > 0.0f)
        audio.applyGain (peakLevel / peak);
}
} // namespace

juce::AudioBuffer<float> generate()
{
    const auto frames = toFrame (lengthSeconds);
    juce::AudioBuffer<float> audio (2, frames);
    audio.clear();

    Mixer mix { audio };
    Noise noise;
    // Four bars of 2 s fill lengthSeconds exactly. Another bar needs an entry in both chordNotes
    // and bassRoots and a longer lengthSeconds, or Mixer drops its sound.
    const auto bars = (int) chordNotes.size();

    for (int bar = 0; bar < bars; ++bar)
    {
        const auto barStart = bar * barSeconds;

        addKick (mix, barStart);
        addKick (mix, barStart + 2.0 * beatSeconds);
        // The second and fourth bars get an extra kick half a beat after the third beat, 1.25 s
        // into the bar.
        if (bar % 2 == 1)
            addKick (mix, barStart + 2.5 * beatSeconds);
        addSnare (mix, noise, barStart + beatSeconds);
        addSnare (mix, noise, barStart + 3.0 * beatSeconds);
        for (int eighth = 0; eighth < 8; ++eighth)
            addHat (mix, noise, barStart + eighth * 0.5 * beatSeconds, eighth % 2 == 0 ? 0.35 : 0.2);

        // Eighth notes on the root, every second one an octave up.
        for (int eighth = 0; eighth < 8; ++eighth)
            addBassNote (mix, barStart + eighth * 0.5 * beatSeconds, 0.5 * beatSeconds * 0.9,
                         bassRoots[(size_t) bar] + (eighth % 2 == 1 ? 12 : 0));

        addPadChord (mix, barStart, chordNotes[(size_t) bar]);
    }

    normalise (audio);
    return audio;
}
} // namespace DemoSignal
