#pragma once

// Second-order filter in direct form I: coefficients normalised by a0, and
// the two input and two output samples of one channel.
struct BiquadCoefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

    // RBJ peaking equaliser at centre frequency f0 (Hz) for the given rate.
    static BiquadCoefficients makePeaking (double sampleRate, double f0, double gainDb, double q) noexcept;
};

struct BiquadHistory
{
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

inline double processBiquad (const BiquadCoefficients& c, BiquadHistory& h, double in) noexcept
{
    const double out = c.b0 * in + c.b1 * h.x1 + c.b2 * h.x2 - c.a1 * h.y1 - c.a2 * h.y2;
    h.x2 = h.x1;
    h.x1 = in;
    h.y2 = h.y1;
    h.y1 = out;
    return out;
}

// Second-order filter in transposed direct form II: coefficients with a0
// divided out, and its two states (the K-weighting filter's stages, which the
// wide loudness kernel runs side by side).
struct TransposedBiquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double s1 = 0.0, s2 = 0.0;
};
