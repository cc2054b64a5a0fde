#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "dsp/KWeightingFilter.h"

namespace
{
// A transposed direct form II stage written out from given coefficients.
struct ReferenceStage
{
    double b0, b1, b2, a1, a2;
    double s1 = 0.0, s2 = 0.0;

    double process (double x)
    {
        const auto y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }
};
} // namespace

// The published 48 kHz coefficients of the K-weighting, run as a reference
// cascade over an impulse and then noise: the designed filter gives the same
// samples.
TEST (KWeightingFilter, FiltersLikeThePublishedCoefficientsAt48kHz)
{
    ReferenceStage shelf { 1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                           0.73248077421585 };
    ReferenceStage highPass { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };

    KWeightingFilter filter;
    filter.prepare (48000.0);

    std::mt19937 random (23);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    double worst = 0.0;
    for (int i = 0; i < 9600; ++i)
    {
        const auto x = i == 0 ? 1.0 : (i < 4800 ? 0.0 : noise (random));
        worst = std::max (worst, std::abs (filter.processSample (x) - highPass.process (shelf.process (x))));
    }
    EXPECT_LE (worst, 1.0e-11);
}

TEST (KWeightingFilter, NewFilterPassesThroughAndResetClearsItsMemory)
{
    KWeightingFilter filter;
    EXPECT_EQ (filter.processSample (0.25), 0.25);
    EXPECT_EQ (filter.processSample (-0.5), -0.5);

    filter.prepare (44100.0);
    filter.processSample (1.0);
    filter.reset();
    KWeightingFilter fresh;
    fresh.prepare (44100.0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (filter.processSample (i == 0 ? 1.0 : 0.0), fresh.processSample (i == 0 ? 1.0 : 0.0));
}
