#include "engine/render/detail/Blend.h"

#include <cstring>

#include "engine/render/detail/BlendMath.h"

namespace engine::detail {

void blendCopy(const PixelBuffer& src, int sx, int sy, int w, int h, const PixelBuffer& dst, int dx, int dy,
               const PixelRect& clip, Tint tint, BlendOp op, bool opaque) {
    PixelRect to = PixelRect{dx, dy, w, h}.intersection(clip).intersection({0, 0, dst.width, dst.height});
    if (to.empty()) return;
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
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < to.w; ++x) d[x] = blendOne(s[x], d[x], tint, op);
    }
}

}  // namespace engine::detail
