#pragma once
// Easing curves as pure functions of progress t in 0..1; each maps 0 to 0
// and 1 to 1.

#include <cmath>

namespace engine::easing {

inline float in(float t, float rate) { return std::pow(t, rate); }
inline float out(float t, float rate) { return std::pow(t, 1.f / rate); }
inline float inOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.f - 0.5f * std::pow(2.f - t, rate);
}
inline float exponentialOut(float t) { return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t); }
inline float exponentialIn(float t) { return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f)); }
inline float backOut(float t) {
    constexpr float overshoot = 1.70158f;
    t -= 1;
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}
inline float sineInOut(float t) { return -0.5f * (std::cos(3.14159265358979f * t) - 1.f); }

}  // namespace engine::easing
