/*
 * Blends pixel rectangles into a 32-bit destination buffer, from a source buffer or from a single
 * colour. Both functions cut the target down to the clip and the destination's bounds, then work
 * row by row. blendFill writes out blendOne's arithmetic with the constant terms moved out of the
 * loops, so a change to that arithmetic must be made in both places and in the vector lanes.
 */
#include "engine/render/detail/Blend.h"

#include <algorithm>
#include <cstring>

#include "engine/render/detail/BlendMath.h"

namespace engine::detail {

void blendCopy(const PixelBuffer& src, int sx, int sy, int w, int h, const PixelBuffer& dst, int dx, int dy,
               const PixelRect& clip, Tint tint, BlendOp op, bool opaque) {
    PixelRect to = PixelRect{dx, dy, w, h}.intersection(clip).intersection({0, 0, dst.width, dst.height});
    if (to.empty()) return;
    // What the clipping cut off the left or top is skipped in the source too: with dx = -3, sx =
    // 10 and to.x = 0, reading starts at column 13. Only the destination is clipped, so the source
    // part must lie inside src.
    int fromX = sx + (to.x - dx), fromY = sy + (to.y - dy);
    bool copy = opaque && op == BlendOp::Normal && tint.white();
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint16 = tintLanes(tint);
#endif
    for (int y = 0; y < to.h; ++y) {
        const uint32_t* s = src.pixels + static_cast<size_t>(fromY + y) * src.pitch + fromX;
        uint32_t* d = dst.pixels + static_cast<size_t>(to.y + y) * dst.pitch + to.x;
        if (copy) {
            std::memcpy(d, s, static_cast<size_t>(to.w) * 4);
            continue;
        }
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= to.w; x += 4) {
            __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            __m128i lo = blendTwo(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), tint16, op);
            __m128i hi = blendTwo(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), tint16, op);
            // Packing clamps each lane to 255, which Add relies on: its sums can reach 510.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
        }
#endif
        // The pixels left over from the groups of four: at a width of 10, columns 8 and 9. Without
        // SSE2 this loop draws the whole row.
        for (; x < to.w; ++x) d[x] = blendOne(s[x], d[x], tint, op);
    }
}

void blendFill(const PixelBuffer& dst, const PixelRect& rect, const PixelRect& clip, Tint colour, BlendOp op) {
    PixelRect to = rect.intersection(clip).intersection({0, 0, dst.width, dst.height});
    if (to.empty()) return;
    // The source pixel every pixel is blended with.
    const uint32_t px = blendOne(0xFFFFFFFFu, 0, colour, BlendOp::Replace);
    const uint32_t sa = px >> 24, sr = (px >> 16) & 0xFF, sg = (px >> 8) & 0xFF, sb = px & 0xFF;
    // At alpha 255 Normal gives the destination a weight of 0, so it need not be read. Replace
    // keeps the colour's own alpha.
    if (op == BlendOp::Replace || (op == BlendOp::Normal && sa == 255)) {
        const uint32_t out = op == BlendOp::Replace ? px : (0xFFu << 24 | (px & 0xFFFFFF));
        for (int y = 0; y < to.h; ++y) {
            uint32_t* d = dst.pixels + static_cast<size_t>(to.y + y) * dst.pitch + to.x;
            std::fill(d, d + to.w, out);
        }
        return;
    }
    if (op == BlendOp::Add) {
        // What Add contributes is the same for each pixel: red 200 at alpha 128 adds 100, so 180
        // under it becomes 255. The destination's alpha stays.
        const uint32_t ar = div255(sr * sa), ag = div255(sg * sa), ab = div255(sb * sa);
        for (int y = 0; y < to.h; ++y) {
            uint32_t* d = dst.pixels + static_cast<size_t>(to.y + y) * dst.pitch + to.x;
            for (int x = 0; x < to.w; ++x) {
                uint32_t v = d[x];
                uint32_t r = std::min(255u, ((v >> 16) & 0xFF) + ar), g = std::min(255u, ((v >> 8) & 0xFF) + ag);
                uint32_t b = std::min(255u, (v & 0xFF) + ab);
                d[x] = (v & 0xFF000000u) | r << 16 | g << 8 | b;
            }
        }
        return;
    }
    // As blendOne: w of 256 for an opaque colour.
    const uint32_t w = sa + (sa >> 7), keep = 256 - w;
    // Alpha blends towards 255, not towards sa, so an opaque destination stays opaque: with sa =
    // 128, w is 129 and keep 127, and (255 * 129 + 255 * 127) >> 8 is 255.
    const uint32_t pr = sr * w, pg = sg * w, pb = sb * w, pa = 255 * w;
    for (int y = 0; y < to.h; ++y) {
        uint32_t* d = dst.pixels + static_cast<size_t>(to.y + y) * dst.pitch + to.x;
        for (int x = 0; x < to.w; ++x) {
            uint32_t v = d[x];
            uint32_t a = (pa + (v >> 24) * keep) >> 8, r = (pr + ((v >> 16) & 0xFF) * keep) >> 8;
            uint32_t g = (pg + ((v >> 8) & 0xFF) * keep) >> 8, b = (pb + (v & 0xFF) * keep) >> 8;
            d[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
}

}  // namespace engine::detail
