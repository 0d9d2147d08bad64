/*
 * Cuts the requested part down to the pixels the texture holds, shrinks the destination in
 * proportion, and hands the renderer one quad whose texture coordinates allow for frames stored
 * turned.
 */
#include "engine/render/FrameQuad.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {

Vec2 frameTexCoord(const SpriteFrame& f, const Texture& tex, Vec2 p) {
    float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
    float rx = f.rect.origin.x, ry = f.rect.origin.y, h = f.rect.size.height;
    // The stored block is h wide and w tall: with the rect at (10, 20) sized 30 x 40, the
    // picture's top-right corner (30, 40) reads texel (50, 50).
    if (!f.rotated) return {(rx + p.x) / tw, (ry + h - p.y) / th};
    // Stored turned clockwise: the picture's bottom edge is the stored left
    // column, read downward.
    return {(rx + p.y) / tw, (ry + p.x) / th};
}

void drawFramePart(Renderer& r, const Texture* tex, const SpriteFrame& f, const Rect& part, const Rect& dest,
                   const AffineTransform& t, Color4B color, BlendMode blend) {
    if (!tex || tex->width() <= 0 || tex->height() <= 0) return;
    // Also keeps the divisions for sx and sy below from dividing by zero.
    if (part.size.width <= 0 || part.size.height <= 0) return;
    // The trimmed picture inside the untrimmed one.
    float w = f.rect.size.width, h = f.rect.size.height;
    // The offset is measured between centres: an original width of 100, w of 60 and offset 5 give
    // tx = 20 + 5 = 25.
    float tx = (f.originalSize.width - w) / 2 + f.offset.x;
    float ty = (f.originalSize.height - h) / 2 + f.offset.y;
    float x0 = std::max(part.minX(), tx), x1 = std::min(part.maxX(), tx + w);
    float y0 = std::max(part.minY(), ty), y1 = std::min(part.maxY(), ty + h);
    if (x1 <= x0 || y1 <= y0) return;
    float sx = dest.size.width / part.size.width, sy = dest.size.height / part.size.height;
    // With part 0 to 50 drawn 100 wide, sx is 2, so a picture starting at 25 starts 50 into dest.
    float dx0 = dest.minX() + (x0 - part.minX()) * sx, dx1 = dest.minX() + (x1 - part.minX()) * sx;
    float dy0 = dest.minY() + (y0 - part.minY()) * sy, dy1 = dest.minY() + (y1 - part.minY()) * sy;
    Vec2 corners[4] = {t.apply({dx0, dy0}), t.apply({dx1, dy0}), t.apply({dx0, dy1}), t.apply({dx1, dy1})};
    // Same corner order as above; subtracting tx and ty returns to the trimmed picture's own
    // pixels.
    Vec2 uv[4] = {frameTexCoord(f, *tex, {x0 - tx, y0 - ty}), frameTexCoord(f, *tex, {x1 - tx, y0 - ty}),
                  frameTexCoord(f, *tex, {x0 - tx, y1 - ty}), frameTexCoord(f, *tex, {x1 - tx, y1 - ty})};
    r.drawQuad(tex, corners, uv, color, blend);
}

}  // namespace engine
