#pragma once

#include <cstdint>
#include <vector>

// What the clipper saw in one processed block, at the oversampled rate: the
// source of the peak, clip-depth and clip-share readouts.
struct ClipStatistics
{
    double inputPeak = 0.0; // largest magnitude reaching the soft-clip curve
    double outputPeak = 0.0; // largest magnitude of the final oversampled output
    double ceiling = 1.0; // the flavour's ceiling at the start of the block
    int64_t clippedSamples = 0;
    int64_t totalSamples = 0;
    int64_t blockLength = 0; // oversampled samples per channel
    std::vector<int64_t> clippedPerChannel;
};
