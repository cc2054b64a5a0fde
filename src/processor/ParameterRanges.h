#pragma once

// The ranges of the three float parameters in plain units (dB, flavour
// index). The parameter layout is built from them, and everything that checks
// or limits a value outside the host's parameter objects (the render tool's
// options, the editor's Trim edits) reads them here.
namespace ParameterRanges
{
struct Range
{
    float minimum;
    float maximum;
    float interval;
    float skew;
};

inline constexpr Range drive { 0.0f, 18.0f, 0.1f, 0.465f };
inline constexpr Range flavor { 0.0f, 2.0f, 1.0f, 1.0f };
inline constexpr Range trim { 0.0f, 30.0f, 0.1f, 1.0f }; // dB of attenuation
} // namespace ParameterRanges
