#pragma once
// Drawing a turned (and scaled, tinted, faded) picture onto the software
// frame: affine texture mapping. A pixel is drawn when its centre lies in
// the quad; its colour is the picture sampled bilinearly at the point its
// centre maps to, as the scaled upright copies sample (the picture's edge
// pixels reaching half a pixel past it), and it is blended as they are.
// Each pixel depends on its position and the quad alone, so a quad drawn
// clipped (a damage rectangle) shows exactly what it shows drawn whole,
// however far past the target's edges the quad reaches.

#include <vector>

#include "engine/render/detail/Blend.h"

namespace engine::detail {

struct TexturedQuad {
    // Corners in target pixels (x right, y down), in the order bottom-left,
    // bottom-right, top-left, top-right of the picture, and the points of
    // the picture at them, in its pixels (x right, y down).
    float x[4], y[4];
    float u[4], v[4];
};

// Whether an affine map takes the quad onto its picture points: the quad
// and its points are parallelograms (what a node's transform makes of a
// rectangle) with finite corners.
bool isAffine(const TexturedQuad& q);

// The pixels of the picture the quad's points cover, rounded outward:
// what sampling is kept inside (a frame of a sprite sheet, never its
// neighbours).
PixelRect sampledPart(const TexturedQuad& q, int srcWidth, int srcHeight);

// A part of a picture framed by one more pixel on every side that repeats
// its edge: what turned drawing samples, so that it never tests for the
// edge. `pixels` holds (width + 2) x (height + 2) pixels.
struct FramedPicture {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;

    void frame(const PixelBuffer& src, const PixelRect& part);
    size_t bytes() const { return pixels.size() * 4; }
};

// Draws an affine quad (isAffine) inside `clip`; its picture points are in
// the framed part's pixels. dst holds the part of the target whose top-left
// pixel is (dstX, dstY); the quad and the clip are in the target's pixels.
void blendQuad(const FramedPicture& src, const TexturedQuad& q, const PixelBuffer& dst, int dstX, int dstY,
               const PixelRect& clip, Tint tint, BlendOp op);

}  // namespace engine::detail
