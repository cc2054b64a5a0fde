#pragma once

// Level conversions shared by the clipper, the meters and the readouts.
namespace Decibels
{
// Linear magnitude to dB; anything at or below 1e-7 (and non-finite or
// negative input) reads as the floor of -140 dB.
double toDb (double linear) noexcept;

double toGain (double decibels) noexcept;

// The single-precision gain that the block routine applies to whole blocks
// (Trim and the MATCH gains), computed in float as the host's float path
// would.
float toGain (float decibels) noexcept;

constexpr double floorDb = -140.0;
constexpr double floorLinear = 1.0e-7;
} // namespace Decibels
