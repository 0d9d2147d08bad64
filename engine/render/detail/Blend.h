#pragma once
// Drawing a picture onto the software frame at its own size: the copy the
// frame's drawing is mostly made of. SDL's software blitter blends one
// pixel at a time; this blends several at once in vector lanes.

#include <cstdint>

#include "engine/render/Damage.h"
#include "engine/render/detail/ScaleBlit.h"

namespace engine::detail {

// Replace writes the tinted source as it is (onto a transparent layer that
// is blended later).
enum class BlendOp { Normal, Add, Replace };

struct Tint {
    uint8_t r = 255, g = 255, b = 255, a = 255;  // multiplies the picture's colour and alpha
    bool white() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// Draws src's w x h pixels from (sx, sy) with their top-left corner at
// (dx, dy) of dst, only inside `clip`. Pixels are ARGB, 32 bits. `opaque`:
// every source pixel is opaque, so a plain copy serves when untinted.
void blendCopy(const PixelBuffer& src, int sx, int sy, int w, int h, const PixelBuffer& dst, int dx, int dy,
               const PixelRect& clip, Tint tint, BlendOp op, bool opaque);

// Fills `rect` of dst (inside `clip`) with one colour, blended as a copy of
// an opaque white picture tinted by it would be: the same pixels.
void blendFill(const PixelBuffer& dst, const PixelRect& rect, const PixelRect& clip, Tint colour, BlendOp op);

}  // namespace engine::detail
