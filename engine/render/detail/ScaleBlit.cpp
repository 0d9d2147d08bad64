#include "engine/render/detail/ScaleBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::detail {

FrameFit FrameFit::centred(int fw, int fh, int ww, int wh) {
    FrameFit f;
    if (fw <= 0 || fh <= 0 || ww <= 0 || wh <= 0) return f;
    f.scale = std::min(static_cast<float>(ww) / fw, static_cast<float>(wh) / fh);
    // Whole-pixel offsets keep a frame shown at its own size a plain copy.
    f.offsetX = std::floor((ww - fw * f.scale) / 2);
    f.offsetY = std::floor((wh - fh * f.scale) / 2);
    return f;
}

PixelRect FrameFit::covered(int fw, int fh) const {
    int x0 = static_cast<int>(std::lround(offsetX)), y0 = static_cast<int>(std::lround(offsetY));
    int x1 = static_cast<int>(std::lround(offsetX + fw * scale)), y1 = static_cast<int>(std::lround(offsetY + fh * scale));
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect FrameFit::toWindow(const PixelRect& r) const {
    // One pixel more on each side: a window pixel samples the frame pixels around it.
    int x0 = static_cast<int>(std::floor(r.x * scale + offsetX)) - 1;
    int y0 = static_cast<int>(std::floor(r.y * scale + offsetY)) - 1;
    int x1 = static_cast<int>(std::ceil(r.right() * scale + offsetX)) + 1;
    int y1 = static_cast<int>(std::ceil(r.bottom() * scale + offsetY)) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
struct Tap {
    int i0, i1;
    uint32_t w;  // weight of i1, 0..256
};

// Sample positions along one axis: window pixel centre mapped into the frame.
std::vector<Tap> taps(int from, int count, float scale, float offset, int size) {
    std::vector<Tap> t(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        float s = (from + k + 0.5f - offset) / scale - 0.5f;
        s = std::clamp(s, 0.f, static_cast<float>(size - 1));
        int i = static_cast<int>(s);
        int j = std::min(i + 1, size - 1);
        t[k] = {i, j, static_cast<uint32_t>(std::lround((s - i) * 256))};
    }
    return t;
}

inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t w) {
    uint32_t rb = (((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    uint32_t g = (((a & 0x00FF00) * (256 - w) + (b & 0x00FF00) * w) >> 8) & 0x00FF00;
    return rb | g;
}
}  // namespace

void scaleBlit(const PixelBuffer& frame, const PixelBuffer& window, const FrameFit& fit, const PixelRect& in) {
    PixelRect area = in.intersection(fit.covered(frame.width, frame.height))
                         .intersection({0, 0, window.width, window.height});
    if (area.empty() || frame.width <= 0 || frame.height <= 0) return;
    if (fit.scale == 1.f) {
        int dx = static_cast<int>(fit.offsetX), dy = static_cast<int>(fit.offsetY);
        for (int y = area.y; y < area.bottom(); ++y) {
            const uint32_t* s = frame.pixels + static_cast<size_t>(y - dy) * frame.pitch + (area.x - dx);
            uint32_t* d = window.pixels + static_cast<size_t>(y) * window.pitch + area.x;
            for (int x = 0; x < area.w; ++x) d[x] = s[x] | 0xFF000000u;
        }
        return;
    }
    std::vector<Tap> cols = taps(area.x, area.w, fit.scale, fit.offsetX, frame.width);
    std::vector<Tap> rows = taps(area.y, area.h, fit.scale, fit.offsetY, frame.height);
    // Rows first, over the frame columns the area samples, in byte lanes the
    // compiler turns into vector code; then each window pixel from its two
    // neighbouring columns (one past the end is read with weight 0).
    int first = cols.front().i0, last = cols.back().i1;
    size_t span = static_cast<size_t>(last - first + 1) * 4;
    std::vector<uint32_t> mixed(static_cast<size_t>(last - first + 2));
    auto* m = reinterpret_cast<uint8_t*>(mixed.data());
#if defined(__SSE2__)
    struct Weights {
        __m128i lanes;
    };
    std::vector<Weights> weights(cols.size());
    for (size_t x = 0; x < cols.size(); ++x) {
        auto w = static_cast<short>(cols[x].w), v = static_cast<short>(256 - cols[x].w);
        weights[x].lanes = _mm_set_epi16(w, w, w, w, v, v, v, v);
    }
    const __m128i zero = _mm_setzero_si128();
#endif
    for (int k = 0; k < area.h; ++k) {
        const Tap& r = rows[k];
        const auto* a = reinterpret_cast<const uint8_t*>(frame.pixels + static_cast<size_t>(r.i0) * frame.pitch + first);
        const auto* b = reinterpret_cast<const uint8_t*>(frame.pixels + static_cast<size_t>(r.i1) * frame.pitch + first);
        const uint16_t wb = static_cast<uint16_t>(r.w), wa = static_cast<uint16_t>(256 - r.w);
        for (size_t j = 0; j < span; ++j) m[j] = static_cast<uint8_t>((a[j] * wa + b[j] * wb) >> 8);
        uint32_t* d = window.pixels + static_cast<size_t>(area.y + k) * window.pitch + area.x;
        for (int x = 0; x < area.w; ++x) {
            const Tap& c = cols[x];
#if defined(__SSE2__)
            // The pixel and its right neighbour as eight 16-bit lanes, each
            // lane times its weight, the halves added: the same sums as lerp().
            __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&mixed[c.i0 - first]));
            __m128i mul = _mm_mullo_epi16(_mm_unpacklo_epi8(pair, zero), weights[x].lanes);
            __m128i sum = _mm_srli_epi16(_mm_add_epi16(mul, _mm_srli_si128(mul, 8)), 8);
            d[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum))) | 0xFF000000u;
#else
            d[x] = lerp(mixed[c.i0 - first], mixed[c.i1 - first], c.w) | 0xFF000000u;
#endif
        }
    }
}

}  // namespace engine::detail
