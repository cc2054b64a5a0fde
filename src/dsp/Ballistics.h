#pragma once

// Meter ballistics of the readouts, applied once per block. Both rules decay
// multiplicatively towards 0, for linear peaks and dB depths alike; `step` is
// the block's length in host-rate samples.
struct BallisticsState
{
    double value = 0.0;
    int holdRemaining = 0; // host-rate samples of hold left; may go below 0
};

// Jumps to a new peak (>= restarts the hold), holds it, then decays.
void applyPeakHold (BallisticsState& state, double x, int step, int holdSamples, double decay) noexcept;

// Moves towards a rising input with the attack, holds, then releases.
void applyAttackHoldRelease (BallisticsState& state, double x, int step, double attack, int holdSamples,
                             double release) noexcept;
