#include "engine/render/detail/AffineBlit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render/detail/BlendMath.h"

namespace engine::detail {

namespace {
// Picture coordinates in fixed point with 32 fraction bits: stepping from
// pixel to pixel is exact integer addition, so a pixel's sample does not
// depend on where its row was entered (the clip), and the rounding of the
// steps stays far below a picture pixel across any frame.
using Fixed = long long;
constexpr int kFraction = 32;
constexpr double kOne = 4294967296.0;
// What the fixed point holds with room to spare, in picture pixels.
constexpr double kLimit = 1073741824.0;  // 2^30

bool near(double a, double b, double magnitude) { return std::fabs(a - b) <= 1e-3 + 1e-5 * magnitude; }

bool parallelogram(const float* x, const float* y) {
    double m = 0;
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return false;
        m = std::max({m, std::fabs(static_cast<double>(x[i])), std::fabs(static_cast<double>(y[i]))});
    }
    // The fourth corner completes the other three.
    return near(x[3], static_cast<double>(x[1]) + x[2] - x[0], m) && near(y[3], static_cast<double>(y[1]) + y[2] - y[0], m);
}

// x rounded up, kept in [lo, hi].
inline int ceilWithin(double x, int lo, int hi) {
    x = std::clamp(x, static_cast<double>(lo), static_cast<double>(hi));
    int i = static_cast<int>(x);
    return i + (i < x);
}

// Where a row's pixel centres enter and leave the quad. Of a
// parallelogram's corners the one opposite the top one is the bottom one,
// so its two sides down from the top are two edges each.
struct Edges {
    double top, bottom;  // the rows the quad spans, [top, bottom)
    struct Side {
        double x0, y0, slope0;  // the upper edge, from the top corner
        double x1, y1, slope1;  // the lower edge, from the middle corner
        double at(double y) const { return y < y1 ? x0 + (y - y0) * slope0 : x1 + (y - y1) * slope1; }
    } sides[2];

    explicit Edges(const TexturedQuad& q) {
        const double x[4] = {q.x[0], q.x[1], q.x[3], q.x[2]}, y[4] = {q.y[0], q.y[1], q.y[3], q.y[2]};  // around
        int t = 0;
        for (int i = 1; i < 4; ++i)
            if (y[i] < y[t]) t = i;
        int b = (t + 2) % 4;
        top = y[t], bottom = y[b];
        auto slope = [&](int i, int j) { return y[j] != y[i] ? (x[j] - x[i]) / (y[j] - y[i]) : 0.0; };
        for (int k = 0; k < 2; ++k) {
            int m = (t + (k ? 3 : 1)) % 4;
            sides[k] = {x[t], y[t], slope(t, m), x[m], y[m], slope(m, b)};
        }
    }

    bool span(double yc, double& from, double& to) const {
        double a = sides[0].at(yc), b = sides[1].at(yc);
        from = std::min(a, b), to = std::max(a, b);
        return top <= yc && yc < bottom && from < to;
    }
};

// How a quad's pixels find their samples in the framed picture.
struct Sampler {
    const uint32_t* origin;  // the picture's pixel (0, 0)
    ptrdiff_t pitch;
    Fixed du, dv;  // per pixel along a row
    int lastX, lastY;
    Tint tint;
#if defined(__SSE2__)
    __m128i tintLanes;
    __m128i uOffsets, vOffsets;  // the low 32 bits of 0, 1, 2 and 3 steps
    __m128i uStep4, vStep4;      // and of four
#endif

    Sampler(const FramedPicture& src, Fixed du, Fixed dv, Tint tint)
        : origin(src.pixels.data() + src.width + 3),
          pitch(src.width + 2),
          du(du),
          dv(dv),
          lastX(src.width - 1),
          lastY(src.height - 1),
          tint(tint) {
#if defined(__SSE2__)
        tintLanes = detail::tintLanes(tint);
        auto steps = [](Fixed d) {
            return _mm_set_epi32(static_cast<int>(3 * d), static_cast<int>(2 * d), static_cast<int>(d), 0);
        };
        uOffsets = steps(du), vOffsets = steps(dv);
        uStep4 = _mm_set1_epi32(static_cast<int>(4 * du)), vStep4 = _mm_set1_epi32(static_cast<int>(4 * dv));
#endif
    }

    // The picture pixel at or left of and above the sample point. Sample
    // points of pixels inside the quad lie at most half a pixel outside
    // the picture, where the frame is; clamped, any point reads the frame
    // at worst, which repeats what the edge shows.
    template <bool Clamped>
    const uint32_t* at(Fixed u, Fixed v) const {
        Fixed i = u >> kFraction, j = v >> kFraction;
        if (Clamped) i = std::clamp<Fixed>(i, -1, lastX), j = std::clamp<Fixed>(j, -1, lastY);
        return origin + j * pitch + i;
    }
};

// The weight of the right or lower of the two picture pixels a sample
// mixes, 7 bits, so that each step of the mixing, a + (((b - a) * w) >> 7),
// fits 16-bit lanes.
inline int weight(Fixed p) { return static_cast<int>(p >> (kFraction - 7)) & 127; }

// A row's pixels [from, to) and the sample point of the first.
struct Row {
    uint32_t* pixels;  // the row's, indexed by target x
    int from, to;
    Fixed u, v;
};

#if !defined(__SSE2__)
inline uint32_t mix(uint32_t a, uint32_t b, int w) {
    return static_cast<uint32_t>(static_cast<int>(a) + ((static_cast<int>(b) - static_cast<int>(a)) * w >> 7));
}

template <bool Nearest, bool Clamped>
uint32_t sample(const Sampler& s, Fixed u, Fixed v) {
    const uint32_t* p = s.at<Clamped>(u, v);
    if (Nearest) return *p;
    int wx = weight(u), wy = weight(v);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        auto c = [&](const uint32_t* q) { return (*q >> shift) & 0xFF; };
        out |= mix(mix(c(p), c(p + s.pitch), wy), mix(c(p + 1), c(p + 1 + s.pitch), wy), wx) << shift;
    }
    return out;
}
#else
// The two columns of picture pixels from p rightward one sample mixes, each
// mixed down (16-bit lanes b, g, r, a of the left, then of the right), with
// the sample's weight in every lane of wy.
inline __m128i columns(const uint32_t* p, ptrdiff_t pitch, __m128i wy) {
    const __m128i zero = _mm_setzero_si128();
    __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + pitch)), zero);
    return _mm_add_epi16(top, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(bottom, top), wy), 7));
}

// Two samples from their columns, mixed across with the weights of a in
// the lower four lanes of wx and those of b in the upper four.
inline __m128i across(__m128i a, __m128i b, __m128i wx) {
    __m128i left = _mm_unpacklo_epi64(a, b), right = _mm_unpackhi_epi64(a, b);
    return _mm_add_epi16(left, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(right, left), wx), 7));
}

// Two pixels in 16-bit lanes.
inline __m128i lanesOf(uint32_t a, uint32_t b) {
    return _mm_unpacklo_epi8(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b))),
        _mm_setzero_si128());
}
#endif

#if defined(__SSE2__)
// An upright picture's row: its sample points share one picture row and one
// weight down, so each picture column is mixed down once for the whole row
// (what columns() computes for it, in the same lanes) and the pixels only
// mix across. Particles and backdrops drawn enlarged read each column for
// several pixels.
struct MixedColumns {
    const uint64_t* first = nullptr;  // the column `base`, mixed down
    Fixed base = 0;

    // The two columns from i rightward, as columns() gives them.
    __m128i at(Fixed i) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + (i - base))); }
};

template <bool Clamped>
MixedColumns mixColumns(const Sampler& s, Fixed uFrom, Fixed uTo, Fixed v) {
    thread_local std::vector<uint64_t> mixed;
    Fixed i0 = std::min(uFrom, uTo) >> kFraction, i1 = std::max(uFrom, uTo) >> kFraction;
    Fixed j = v >> kFraction;
    if (Clamped) {
        i0 = std::clamp<Fixed>(i0, -1, s.lastX), i1 = std::clamp<Fixed>(i1, -1, s.lastX);
        j = std::clamp<Fixed>(j, -1, s.lastY);
    }
    const size_t n = static_cast<size_t>(i1 - i0) + 2;  // the columns i0 .. i1 + 1
    if (mixed.size() < n) mixed.resize(n);
    const uint32_t* top = s.origin + j * s.pitch + i0;
    const __m128i zero = _mm_setzero_si128(), wy = _mm_set1_epi16(static_cast<short>(weight(v)));
    auto mix = [&](__m128i t, __m128i b) {
        return _mm_add_epi16(t, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(b, t), wy), 7));
    };
    size_t k = 0;
    for (; k + 2 <= n; k += 2) {
        __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + k)), zero);
        __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + k + s.pitch)), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mixed.data() + k), mix(t, b));
    }
    if (k < n) {  // one column left: the one past it may lie past the picture's memory
        __m128i t = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(top[k])), zero);
        __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(top[k + s.pitch])), zero);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(mixed.data() + k), mix(t, b));
    }
    return {mixed.data(), i0};
}
#endif

// Nearest: every sample lies on a picture pixel's centre (to within the
// weights' precision), where mixing would read that pixel alone. Upright:
// the row's sample points lie on one picture row (no step down along it).
template <BlendOp Op, bool Tinted, bool Nearest, bool Clamped, bool Upright = false>
void drawRow(const Sampler& s, const Row& row) {
    uint32_t* d = row.pixels;
    int x = row.from;
    Fixed u = row.u, v = row.v;
#if !defined(__SSE2__)
    for (; x < row.to; ++x, u += s.du, v += s.dv) {
        uint32_t px = sample<Nearest, Clamped>(s, u, v);
        if (Op == BlendOp::Replace || px >> 24) d[x] = blendOne(px, d[x], s.tint, Op);
    }
#else
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    auto blend = [&](__m128i src, __m128i under) {
        if (Tinted) src = tinted(src, s.tintLanes);
        return blendTinted(src, under, Op);
    };
    auto blendFour = [&](__m128i s01, __m128i s23) {
        // Nothing to blend where all four samples are transparent (tinting
        // keeps a transparent pixel transparent).
        if (Op != BlendOp::Replace &&
            _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(s01, s23), alpha), zero)) == 0xFFFF)
            return;
        __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        __m128i lo = blend(s01, _mm_unpacklo_epi8(dp, zero)), hi = blend(s23, _mm_unpackhi_epi8(dp, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
    };
    if (Nearest) {
        for (; x + 4 <= row.to; x += 4, u += 4 * s.du, v += 4 * s.dv) {
            uint32_t p0 = *s.at<Clamped>(u, v), p1 = *s.at<Clamped>(u + s.du, v + s.dv);
            uint32_t p2 = *s.at<Clamped>(u + 2 * s.du, v + 2 * s.dv), p3 = *s.at<Clamped>(u + 3 * s.du, v + 3 * s.dv);
            blendFour(lanesOf(p0, p1), lanesOf(p2, p3));
        }
    } else if (Upright) {
        const MixedColumns cols = mixColumns<Clamped>(s, u, u + (row.to - 1 - x) * s.du, v);
        auto column = [&](Fixed at) {
            Fixed i = at >> kFraction;
            if (Clamped) i = std::clamp<Fixed>(i, -1, s.lastX);
            return cols.at(i);
        };
        __m128i uLanes = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(u)), s.uOffsets);
        for (; x + 4 <= row.to; x += 4) {
            __m128i w = _mm_packs_epi32(_mm_srli_epi32(uLanes, 25), _mm_srli_epi32(uLanes, 25));
            __m128i wx = _mm_unpacklo_epi16(w, w);
            uLanes = _mm_add_epi32(uLanes, s.uStep4);
            __m128i c0 = column(u), c1 = column(u + s.du), c2 = column(u + 2 * s.du), c3 = column(u + 3 * s.du);
            u += 4 * s.du;
            blendFour(across(c0, c1, _mm_shuffle_epi32(wx, _MM_SHUFFLE(1, 1, 0, 0))),
                      across(c2, c3, _mm_shuffle_epi32(wx, _MM_SHUFFLE(3, 3, 2, 2))));
        }
        for (; x < row.to; ++x, u += s.du) {
            __m128i c = column(u);
            __m128i p = across(c, c, _mm_set1_epi16(static_cast<short>(weight(u))));
            if (Op != BlendOp::Replace && _mm_extract_epi16(p, 3) == 0) continue;
            __m128i out = blend(p, _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d[x])), zero));
            d[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
        }
        return;
    } else {
        // The low 32 bits of four pixels' sample points, whose top 7 bits are their weights.
        __m128i uLanes = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(u)), s.uOffsets);
        __m128i vLanes = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(v)), s.vOffsets);
        for (; x + 4 <= row.to; x += 4) {
            __m128i w = _mm_packs_epi32(_mm_srli_epi32(uLanes, 25), _mm_srli_epi32(vLanes, 25));
            __m128i wx = _mm_unpacklo_epi16(w, w), wy = _mm_unpackhi_epi16(w, w);
            uLanes = _mm_add_epi32(uLanes, s.uStep4), vLanes = _mm_add_epi32(vLanes, s.vStep4);
            __m128i c0 = columns(s.at<Clamped>(u, v), s.pitch, _mm_shuffle_epi32(wy, 0x00));
            __m128i c1 = columns(s.at<Clamped>(u + s.du, v + s.dv), s.pitch, _mm_shuffle_epi32(wy, 0x55));
            __m128i c2 = columns(s.at<Clamped>(u + 2 * s.du, v + 2 * s.dv), s.pitch, _mm_shuffle_epi32(wy, 0xAA));
            __m128i c3 = columns(s.at<Clamped>(u + 3 * s.du, v + 3 * s.dv), s.pitch, _mm_shuffle_epi32(wy, 0xFF));
            u += 4 * s.du, v += 4 * s.dv;
            blendFour(across(c0, c1, _mm_shuffle_epi32(wx, _MM_SHUFFLE(1, 1, 0, 0))),
                      across(c2, c3, _mm_shuffle_epi32(wx, _MM_SHUFFLE(3, 3, 2, 2))));
        }
    }
    for (; x < row.to; ++x, u += s.du, v += s.dv) {
        __m128i p;
        if (Nearest) {
            p = lanesOf(*s.at<Clamped>(u, v), 0);
        } else {
            __m128i c = columns(s.at<Clamped>(u, v), s.pitch, _mm_set1_epi16(static_cast<short>(weight(v))));
            p = across(c, c, _mm_set1_epi16(static_cast<short>(weight(u))));
        }
        if (Op != BlendOp::Replace && _mm_extract_epi16(p, 3) == 0) continue;
        __m128i out = blend(p, _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d[x])), zero));
        d[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
    }
#endif
}

using RowDrawer = void (*)(const Sampler&, const Row&);

template <BlendOp Op, bool Tinted, bool Nearest>
RowDrawer pickRows(bool clamped, bool upright) {
#if defined(__SSE2__)
    if (!Nearest && upright)
        return clamped ? drawRow<Op, Tinted, false, true, true> : drawRow<Op, Tinted, false, false, true>;
#endif
    (void)upright;
    return clamped ? drawRow<Op, Tinted, Nearest, true> : drawRow<Op, Tinted, Nearest, false>;
}

template <BlendOp Op>
RowDrawer pickRows(bool tinted, bool nearest, bool clamped, bool upright) {
    if (tinted) return nearest ? pickRows<Op, true, true>(clamped, upright) : pickRows<Op, true, false>(clamped, upright);
    return nearest ? pickRows<Op, false, true>(clamped, upright) : pickRows<Op, false, false>(clamped, upright);
}

// Whether every pixel of a box, at most ex steps across and ey down from
// its corner whose sample point is p, samples within a 128th of a picture
// pixel's centre (weight 0).
bool onCentres(Fixed p, Fixed dx, Fixed dy, Fixed ex, Fixed ey) {
    // The steps' distance from whole pixels, which the fraction drifts by.
    auto drift = [](Fixed d) { return d - (((d + (Fixed{1} << 31)) >> kFraction) << kFraction); };
    Fixed f = p & 0xFFFFFFFFLL, ax = drift(dx), ay = drift(dy);
    for (Fixed cx : {Fixed{0}, ex})
        for (Fixed cy : {Fixed{0}, ey}) {
            Fixed at = f + cx * ax + cy * ay;
            if (at < 0 || at >= (Fixed{1} << (kFraction - 7))) return false;
        }
    return true;
}
}  // namespace

void FramedPicture::frame(const PixelBuffer& src, const PixelRect& part) {
    width = part.w, height = part.h;
    pixels.resize(static_cast<size_t>(width + 2) * (height + 2));
    for (int j = -1; j <= height; ++j) {
        const uint32_t* from = src.pixels + static_cast<size_t>(part.y + std::clamp(j, 0, height - 1)) * src.pitch + part.x;
        uint32_t* to = pixels.data() + static_cast<size_t>(j + 1) * (width + 2);
        to[0] = from[0];
        std::copy(from, from + width, to + 1);
        to[width + 1] = from[width - 1];
    }
}

bool isAffine(const TexturedQuad& q) { return parallelogram(q.x, q.y) && parallelogram(q.u, q.v); }

PixelRect sampledPart(const TexturedQuad& q, int w, int h) {
    float u0 = std::min({q.u[0], q.u[1], q.u[2], q.u[3]}), u1 = std::max({q.u[0], q.u[1], q.u[2], q.u[3]});
    float v0 = std::min({q.v[0], q.v[1], q.v[2], q.v[3]}), v1 = std::max({q.v[0], q.v[1], q.v[2], q.v[3]});
    // A corner a hair inside a pixel's edge (float rounding) does not take that pixel in.
    int x0 = std::clamp(static_cast<int>(std::floor(u0 + 1e-3f)), 0, w), x1 = std::clamp(static_cast<int>(std::ceil(u1 - 1e-3f)), 0, w);
    int y0 = std::clamp(static_cast<int>(std::floor(v0 + 1e-3f)), 0, h), y1 = std::clamp(static_cast<int>(std::ceil(v1 - 1e-3f)), 0, h);
    if (x1 <= x0) x1 = std::min(w, x0 + 1), x0 = x1 - 1;
    if (y1 <= y0) y1 = std::min(h, y0 + 1), y0 = y1 - 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

void blendQuad(const FramedPicture& src, const TexturedQuad& q, const PixelBuffer& dst, int dstX, int dstY,
               const PixelRect& clip, Tint tint, BlendOp op) {
    PixelRect area = clip.intersection({dstX, dstY, dst.width, dst.height});
    if (area.empty() || src.width <= 0 || src.height <= 0) return;
    double x0 = q.x[0], y0 = q.y[0];
    double e1x = q.x[1] - x0, e1y = q.y[1] - y0, e2x = q.x[2] - x0, e2y = q.y[2] - y0;
    double det = e1x * e2y - e1y * e2x;
    if (!(std::fabs(det) > 1e-9)) return;  // no area
    // The picture point of a target point: corner 0's plus its steps along
    // the quad's two edges.
    double t1u = q.u[1] - q.u[0], t1v = q.v[1] - q.v[0], t2u = q.u[2] - q.u[0], t2v = q.v[2] - q.v[0];
    double dudx = (e2y * t1u - e1y * t2u) / det, dudy = (e1x * t2u - e2x * t1u) / det;
    double dvdx = (e2y * t1v - e1y * t2v) / det, dvdy = (e1x * t2v - e2x * t1v) / det;
    Edges edges(q);
    auto [minX, maxX] = std::minmax({static_cast<double>(q.x[0]), static_cast<double>(q.x[1]),
                                     static_cast<double>(q.x[2]), static_cast<double>(q.x[3])});
    double minY = edges.top, maxY = edges.bottom;
    // Coordinates count from the quad's own top-left pixel, whatever part of
    // the target is drawn.
    double ox = std::floor(minX), oy = std::floor(minY);
    // Samples are taken at pixel centres, picture pixels' centres at .5.
    double uo = q.u[0] + dudx * (ox + 0.5 - x0) + dudy * (oy + 0.5 - y0) - 0.5;
    double vo = q.v[0] + dvdx * (ox + 0.5 - x0) + dvdy * (oy + 0.5 - y0) - 0.5;
    // A quad beyond all reason, or squeezed to a line so that its extent
    // maps onto absurd picture points, is past what the fixed point holds:
    // nothing is drawn of it.
    double ex = maxX - ox + 2, ey = maxY - oy + 2;
    if (!(std::fabs(ox) < kLimit && std::fabs(oy) < kLimit && ex < kLimit && ey < kLimit) || !(std::fabs(uo) + std::fabs(dudx) * ex + std::fabs(dudy) * ey < kLimit) ||
        !(std::fabs(vo) + std::fabs(dvdx) * ex + std::fabs(dvdy) * ey < kLimit))
        return;
    const Fixed U0 = std::llround(uo * kOne), V0 = std::llround(vo * kOne);
    const Fixed DUX = std::llround(dudx * kOne), DUY = std::llround(dudy * kOne);
    const Fixed DVX = std::llround(dvdx * kOne), DVY = std::llround(dvdy * kOne);
    const Sampler sampler(src, DUX, DVX, tint);
    Fixed stepsX = static_cast<Fixed>(std::ceil(maxX) - ox), stepsY = static_cast<Fixed>(std::ceil(maxY) - oy);
    bool nearest = onCentres(U0, DUX, DUY, stepsX, stepsY) && onCentres(V0, DVX, DVY, stepsX, stepsY);
    // The sample points of pixels inside the quad lie within the picture
    // points of its corners, moved half a pixel: inside the frame, with
    // room for any rounding. Only a quad whose points reach past the
    // picture (texture coordinates beyond the texture) needs its samples
    // clamped.
    auto [minU, maxU] = std::minmax({q.u[0], q.u[1], q.u[2], q.u[3]});
    auto [minV, maxV] = std::minmax({q.v[0], q.v[1], q.v[2], q.v[3]});
    bool clamped = !(minU >= -0.25f && maxU <= src.width + 0.25f && minV >= -0.25f && maxV <= src.height + 0.25f);
    bool tinted = !tint.white();
    // Mixing each column down once pays while a row reads no more than
    // about two columns a pixel.
    bool upright = DVX == 0 && DUY == 0 && std::llabs(DUX) <= 2 * (Fixed{1} << kFraction);
    RowDrawer draw = op == BlendOp::Add       ? pickRows<BlendOp::Add>(tinted, nearest, clamped, upright)
                     : op == BlendOp::Replace ? pickRows<BlendOp::Replace>(tinted, nearest, clamped, upright)
                                              : pickRows<BlendOp::Normal>(tinted, nearest, clamped, upright);
    // Rows are laid out a batch at a time, then drawn: laying out one does
    // not wait on the drawing of the one before.
    constexpr int kBatch = 32;
    Row rows[kBatch];
    const auto originX = static_cast<Fixed>(ox), originY = static_cast<Fixed>(oy);
    int y = std::clamp(static_cast<int>(oy), area.y, area.bottom()), rowTo = ceilWithin(maxY, area.y, area.bottom());
    while (y < rowTo) {
        int n = 0;
        for (; n < kBatch && y < rowTo; ++y) {
            double enter = 0, leave = 0;
            if (!edges.span(y + 0.5, enter, leave)) continue;
            // Pixels whose centres lie in [enter, leave).
            Row& r = rows[n];
            r.from = ceilWithin(enter - 0.5, area.x, area.right()), r.to = ceilWithin(leave - 0.5, area.x, area.right());
            if (r.from >= r.to) continue;
            r.u = U0 + (r.from - originX) * DUX + (y - originY) * DUY;
            r.v = V0 + (r.from - originX) * DVX + (y - originY) * DVY;
            r.pixels = dst.pixels + static_cast<ptrdiff_t>(y - dstY) * dst.pitch - dstX;
            ++n;
        }
        for (int i = 0; i < n; ++i) draw(sampler, rows[i]);
    }
}

}  // namespace engine::detail
