#pragma once

#include <algorithm>
#include <cmath>

// The one conversion from a Flavor value to a flavour index (0 VINTAGE,
// 1 MODERN, 2 SHARP), shared by the clipper, the block routine and the
// editor, so they always agree on which flavour a value means.
namespace FlavourIndex
{
inline constexpr int vintage = 0;
inline constexpr int modern = 1;
inline constexpr int sharp = 2;
inline constexpr int count = 3;

constexpr int clamp (int index) noexcept
{
    return std::clamp (index, vintage, sharp);
}

// The nearest index (halves away from zero), limited to the three
// flavours; a value that is no finite number means MODERN.
inline int fromValue (float value) noexcept
{
    if (! std::isfinite (value))
        return modern;
    return static_cast<int> (std::lround (std::clamp (value, static_cast<float> (vintage), static_cast<float> (sharp))));
}
} // namespace FlavourIndex
