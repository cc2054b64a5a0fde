#include <gtest/gtest.h>

#include <limits>

#include "dsp/FlavourIndex.h"

// A value between two flavours goes to the nearer one, a half to the higher
// index, so the editor lights the flavour the clipper plays.
TEST (FlavourIndex, ValuesGoToTheNearestFlavourAndStayInRange)
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        float value;
        int expected;
    };
    for (const auto& c : { Case { 0.0f, 0 }, Case { 0.49f, 0 }, Case { 0.5f, 1 }, Case { 1.0f, 1 }, Case { 1.5f, 2 },
                           Case { 2.0f, 2 }, Case { -0.5f, 0 }, Case { -7.0f, 0 }, Case { 2.6f, 2 }, Case { 1.0e30f, 2 },
                           Case { -infinity, 1 }, Case { infinity, 1 },
                           Case { std::numeric_limits<float>::quiet_NaN(), 1 } })
        EXPECT_EQ (FlavourIndex::fromValue (c.value), c.expected) << c.value;

    for (const int index : { -5, -1, 0, 1, 2, 3, 100 })
        EXPECT_EQ (FlavourIndex::clamp (index), index < 0 ? 0 : (index > 2 ? 2 : index)) << index;
}
