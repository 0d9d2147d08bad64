#pragma once
// Scaling the frame onto a window's pixels. Each window pixel is a pure
// function of the frame (bilinear, from one mapping for the whole window),
// so a rectangle scaled alone matches the same rectangle scaled as part of
// the whole frame: partial presents leave no seams.

#include <cstdint>

#include "engine/render/Damage.h"

namespace engine::detail {

struct PixelBuffer {
    uint32_t* pixels = nullptr;  // 32-bit pixels, alpha (if any) in the top byte
    int width = 0, height = 0;
    int pitch = 0;  // in pixels
};

// Where the frame lies in the window: window = frame * scale + offset.
struct FrameFit {
    float scale = 1, offsetX = 0, offsetY = 0;
    // The frame fitted whole and centred in a window of the given size.
    static FrameFit centred(int frameW, int frameH, int windowW, int windowH);
    // The window pixels the frame covers.
    PixelRect covered(int frameW, int frameH) const;
    // The window pixels that show something of the frame rectangle r.
    PixelRect toWindow(const PixelRect& r) const;
};

// Fills the pixels of `area` (window pixels, inside what the frame covers)
// from the frame; the result is opaque.
void scaleBlit(const PixelBuffer& frame, const PixelBuffer& window, const FrameFit& fit, const PixelRect& area);

}  // namespace engine::detail
