// The affine mapping of pictures onto the frame: an upright picture (no
// step down a picture row along a frame row) is drawn by mixing each
// picture column down once per row; it must give the pixels the general
// mapping gives, which a picture a hair off upright takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/detail/AffineBlit.h"

using namespace engine;
using namespace engine::detail;

namespace {

// Detail everywhere and see-through pixels, unless opaque.
std::vector<uint32_t> picture(int w, int h, bool opaque) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t a = opaque ? 255 : static_cast<uint32_t>((x * 37 + y * 11) % 256);
            px[static_cast<size_t>(y) * w + x] = a << 24 | static_cast<uint32_t>((x * 29) & 255) << 16 |
                                                 static_cast<uint32_t>((y * 53) & 255) << 8 |
                                                 static_cast<uint32_t>(((x ^ y) * 17) & 255);
        }
    return px;
}

struct Case {
    const char* name;
    int pw, ph;              // the picture
    bool opaque;
    float x0, y0, x1, y1;    // where it is drawn, whole target pixels
    float u0, v0, u1, v1;    // the picture points at the corners (u0 > u1: mirrored)
    Tint tint;
    BlendOp op;
    PixelRect clip;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right of the
// picture; `hair` moves the picture rows along the frame's rows by that
// much across the whole width, which the upright drawing cannot take.
TexturedQuad quad(const Case& c, float hair) {
    TexturedQuad q;
    const float xs[4] = {c.x0, c.x1, c.x0, c.x1}, ys[4] = {c.y1, c.y1, c.y0, c.y0};
    const float us[4] = {c.u0, c.u1, c.u0, c.u1}, vs[4] = {c.v1, c.v1 + hair, c.v0, c.v0 + hair};
    for (int i = 0; i < 4; ++i) q.x[i] = xs[i], q.y[i] = ys[i], q.u[i] = us[i], q.v[i] = vs[i];
    return q;
}

std::vector<uint32_t> drawn(const Case& c, float hair) {
    std::vector<uint32_t> src = picture(c.pw, c.ph, c.opaque);
    FramedPicture framed;
    framed.frame({src.data(), c.pw, c.ph, c.pw}, {0, 0, c.pw, c.ph});
    constexpr int kW = 97, kH = 83;
    std::vector<uint32_t> dst(static_cast<size_t>(kW) * kH);
    for (size_t i = 0; i < dst.size(); ++i) dst[i] = 0x80000000u | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFF);
    blendQuad(framed, quad(c, hair), {dst.data(), kW, kH, kW}, 0, 0, c.clip, c.tint, c.op);
    return dst;
}

TEST(AffineBlit, AnUprightPictureDrawsThePixelsOfOneAHairOffUpright) {
    // Scales and offsets (a tenth of a picture pixel) whose sample points
    // lie well inside the steps of the weights, so that the hair moves none.
    const PixelRect all{0, 0, 97, 83};
    const Case cases[] = {
        {"a faded particle enlarged three times, added", 16, 16, false, 10, 5, 58, 53, 0.1f, 0.1f, 16.1f, 16.1f,
         {255, 200, 120, 6}, BlendOp::Add, all},
        {"a backdrop enlarged by half, opaque", 40, 30, true, 0, 0, 60, 45, 0.1f, 0.1f, 40.1f, 30.1f, {},
         BlendOp::Normal, all},
        {"mirrored, enlarged twice, tinted", 20, 18, false, 3, 7, 43, 43, 20.1f, 0.1f, 0.1f, 18.1f,
         {90, 255, 255, 200}, BlendOp::Normal, all},
        {"reaching past the picture, enlarged three times", 10, 10, false, 4, 4, 46, 46, -1.9f, -1.9f, 12.1f, 12.1f,
         {}, BlendOp::Normal, all},
        {"halved", 60, 60, false, 20, 10, 50, 40, 0.1f, 0.1f, 60.1f, 60.1f, {}, BlendOp::Normal, all},
        {"clipped mid-row onto a layer", 16, 16, false, 1, 2, 49, 50, 0.1f, 0.1f, 16.1f, 16.1f, {200, 255, 255, 255},
         BlendOp::Replace, {13, 9, 23, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> upright = drawn(c, 0), general = drawn(c, 2e-5f);
        ASSERT_NE(upright, drawn(Case{c.name, c.pw, c.ph, c.opaque, c.x0, c.y0, c.x1, c.y1, c.u0, c.v0, c.u1, c.v1,
                                      c.tint, c.op, {0, 0, 0, 0}},
                                 0))
            << "the case draws nothing";
        size_t differ = 0, first = upright.size();
        for (size_t i = 0; i < upright.size(); ++i)
            if (upright[i] != general[i]) {
                ++differ;
                first = std::min(first, i);
            }
        EXPECT_EQ(differ, 0u) << "first at x " << first % 97 << ", y " << first / 97;
    }
}

}  // namespace
