#pragma once
// Drawing a sprite frame, or a part of it, into any rectangle: the one
// place that knows how a trimmed or turned frame maps onto its texture.

#include "engine/math/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

// Texture coordinates (0..1) of a point of the frame's trimmed picture,
// given in pixels from the trimmed picture's lower-left corner, y up.
Vec2 frameTexCoord(const SpriteFrame& frame, const Texture& tex, Vec2 p);

// Draws the part `part` of the frame's untrimmed picture (pixels from its
// lower-left corner, y up) onto `dest` (node space, mapped by `transform`).
// What of the part lies outside the trimmed picture stays empty. `tex` is
// the frame's texture or an effect variant of it (same size).
void drawFramePart(Renderer& r, const Texture* tex, const SpriteFrame& frame, const Rect& part, const Rect& dest,
                   const AffineTransform& transform, Color4B color, BlendMode blend = BlendMode::Normal);

}  // namespace engine
