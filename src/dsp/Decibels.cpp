/*
 * Converts between decibels and linear amplitude on the 20 log10 scale, testing for the floor
 * before the logarithm is ever taken.
 */
#include "dsp/Decibels.h"

#include <cmath>

namespace Decibels
{
double toDb (double linear) noexcept
{
    if (! (linear > floorLinear) || ! std::isfinite (linear))
        return floorDb;
    return 20.0 * std::log10 (linear);
}

double toGain (double decibels) noexcept
{
    return std::pow (10.0, decibels / 20.0);
}

float toGain (float decibels) noexcept
{
    return std::pow (10.0f, decibels * 0.05f);
}
} // namespace Decibels
