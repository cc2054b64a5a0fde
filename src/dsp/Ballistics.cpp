/*
 * Per-block update rules for meter readouts: each call takes one of three paths, rise, hold or
 * decay, on the state the caller keeps between blocks.
 */
#include "dsp/Ballistics.h"

#include <cmath>

void applyPeakHold (BallisticsState& state, double x, int step, int holdSamples, double decay) noexcept
{
    if (x >= state.value)
    {
        state.value = x;
        state.holdRemaining = holdSamples;
    }
    else if (state.holdRemaining > 0)
    {
        // With a hold of 1000 and steps of 512 the count goes 488, then -24, and the third quieter
        // block decays.
        state.holdRemaining -= step;
    }
    else
    {
        state.value *= std::pow (decay, static_cast<double> (step));
        if (x > state.value)
            state.value = x;
    }
}

void applyAttackHoldRelease (BallisticsState& state, double x, int step, double attack, int holdSamples,
                             double release) noexcept
{
    if (x >= state.value)
    {
        // With attack^step = 0.25, a value of 0 moves to 0.75 for x = 1.
        state.value = x + (state.value - x) * std::pow (attack, static_cast<double> (step));
        state.holdRemaining = holdSamples;
    }
    else if (state.holdRemaining > 0)
    {
        state.holdRemaining -= step;
    }
    else
    {
        state.value *= std::pow (release, static_cast<double> (step));
        if (x > state.value)
            state.value = x;
    }
}
