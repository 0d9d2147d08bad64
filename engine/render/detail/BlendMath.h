#pragma once
// The frame's blending of one pixel and, in vector lanes, of two: shared by
// the upright copies and the turned pictures, so that both give the same
// pixels for the same source pixel.

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/detail/Blend.h"

namespace engine::detail {

inline uint32_t div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// One pixel (ARGB); the lanes version below computes the same.
inline uint32_t blendOne(uint32_t s, uint32_t d, Tint t, BlendOp op) {
    uint32_t sa = div255((s >> 24) * t.a);
    uint32_t sr = div255(((s >> 16) & 0xFF) * t.r), sg = div255(((s >> 8) & 0xFF) * t.g), sb = div255((s & 0xFF) * t.b);
    if (op == BlendOp::Replace) return sa << 24 | sr << 16 | sg << 8 | sb;
    uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
    if (op == BlendOp::Add) {
        dr = std::min(255u, dr + div255(sr * sa)), dg = std::min(255u, dg + div255(sg * sa));
        db = std::min(255u, db + div255(sb * sa));
    } else {
        uint32_t w = sa + (sa >> 7);  // 0..256: an opaque pixel replaces what is under it exactly
        dr = (sr * w + dr * (256 - w)) >> 8, dg = (sg * w + dg * (256 - w)) >> 8;
        db = (sb * w + db * (256 - w)) >> 8, da = (255 * w + da * (256 - w)) >> 8;
    }
    return da << 24 | dr << 16 | dg << 8 | db;
}

#if defined(__SSE2__)
inline __m128i div255(__m128i x) {
    const __m128i half = _mm_set1_epi16(128);
    x = _mm_add_epi16(x, half);
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels in 16-bit lanes (b, g, r, a, b, g, r, a), the source's already
// tinted (see tinted).
inline __m128i blendTinted(__m128i s, __m128i d, BlendOp op) {
    if (op == BlendOp::Replace) return s;
    // Each pixel's alpha in all four of its lanes.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    if (op == BlendOp::Add) {
        const __m128i noAlpha = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
        return _mm_add_epi16(d, _mm_and_si128(div255(_mm_mullo_epi16(s, a)), noAlpha));  // packing saturates
    }
    const __m128i fullAlpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    s = _mm_or_si128(_mm_and_si128(s, _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1)), fullAlpha);
    a = _mm_add_epi16(a, _mm_srli_epi16(a, 7));  // 0..256, as in blendOne
    __m128i inv = _mm_sub_epi16(_mm_set1_epi16(256), a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, inv)), 8);
}

// The tint in the same lanes multiplies the source; a white one changes
// nothing (div255(x * 255) is x).
inline __m128i tinted(__m128i s, __m128i tint) { return div255(_mm_mullo_epi16(s, tint)); }

inline __m128i blendTwo(__m128i s, __m128i d, __m128i tint, BlendOp op) { return blendTinted(tinted(s, tint), d, op); }

inline __m128i tintLanes(Tint t) { return _mm_set_epi16(t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b); }
#endif

}  // namespace engine::detail
