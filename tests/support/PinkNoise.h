#pragma once

#include <cstddef>
#include <random>
#include <vector>

// Pink-ish noise for tests and benchmarks: Voss-McCartney rows of held random
// values plus a white row, unscaled (a peak of a few units). Deterministic
// for a seed.
inline std::vector<double> pinkNoise (std::size_t length, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    constexpr int rows = 12;
    double held[rows] = {};
    std::vector<double> out (length);
    for (std::size_t i = 0; i < length; ++i)
    {
        for (int r = 0; r < rows; ++r)
            if (((i + 1) & ((std::size_t { 1 } << r) - 1)) == 0)
                held[r] = uniform (random);
        double sum = uniform (random);
        for (double h : held)
            sum += h;
        out[i] = sum;
    }
    return out;
}
