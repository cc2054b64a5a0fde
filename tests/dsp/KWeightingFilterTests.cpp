#include <gtest/gtest.h>

#include "dsp/KWeightingFilter.h"

TEST (KWeightingFilter, MatchesThePublishedCoefficientsAt48kHz)
{
    KWeightingFilter filter;
    filter.prepare (48000.0);

    const auto& shelf = filter.getShelf();
    EXPECT_NEAR (shelf.b0, 1.53512485958697, 1e-12);
    EXPECT_NEAR (shelf.b1, -2.69169618940638, 1e-12);
    EXPECT_NEAR (shelf.b2, 1.19839281085285, 1e-12);
    EXPECT_NEAR (shelf.a1, -1.69065929318241, 1e-12);
    EXPECT_NEAR (shelf.a2, 0.73248077421585, 1e-12);

    const auto& highPass = filter.getHighPass();
    EXPECT_EQ (highPass.b0, 1.0);
    EXPECT_EQ (highPass.b1, -2.0);
    EXPECT_EQ (highPass.b2, 1.0);
    EXPECT_NEAR (highPass.a1, -1.99004745483398, 1e-12);
    EXPECT_NEAR (highPass.a2, 0.99007225036621, 1e-12);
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
