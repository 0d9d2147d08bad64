#pragma once
// Range-checked conversions of numbers from outside (files, servers, the
// store) to integers. A cast of a floating-point value that does not fit the
// integer type is undefined behaviour, and outside numbers can be anything:
// 1e81, infinities, not-a-number.

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace engine {

// The integer part of v (towards zero), or nothing when it is not a number
// or lies outside [lo, hi].
template <std::integral Int = int>
std::optional<Int> toIntChecked(double v, Int lo = std::numeric_limits<Int>::min(),
                                Int hi = std::numeric_limits<Int>::max()) {
    if (!std::isfinite(v)) return std::nullopt;
    double t = std::trunc(v);
    // 2^digits is one past the type's largest value and exact as a double
    // (the largest value itself may not be).
    const double top = std::ldexp(1.0, std::numeric_limits<Int>::digits);
    const double bottom = std::numeric_limits<Int>::is_signed ? -top : 0.0;
    if (t < bottom || t >= top) return std::nullopt;
    Int i = static_cast<Int>(t);
    if (i < lo || i > hi) return std::nullopt;
    return i;
}

// The integer part of v clamped into [lo, hi]; fallback when v is not a
// number.
template <std::integral Int = int>
Int toIntClamped(double v, Int lo = std::numeric_limits<Int>::min(), Int hi = std::numeric_limits<Int>::max(),
                 Int fallback = 0) {
    if (std::isnan(v)) return fallback;
    if (auto i = toIntChecked<Int>(v, lo, hi)) return *i;
    return v < 0 ? lo : hi;
}

}  // namespace engine
