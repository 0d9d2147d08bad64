/*
 * Draws a panel's fill, then its picture over it, and wraps the visit of the panel in a clip
 * rectangle when clipping is on.
 */
#include "engine/ui/Layout.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine::ui {

std::shared_ptr<Layout> Layout::create() { return std::make_shared<Layout>(); }

Layout::Layout() { setAnchorPoint({0, 0}); }

bool Layout::setBackGroundImage(const std::string& name, TextureSource source) {
    return image_.load(name, source, "panel");
}

void Layout::visit(Renderer& r, const DrawState& parent) {
    if (!clip_ || !isVisible()) {
        Widget::visit(r, parent);
        return;
    }
    // Needed only to place the corners; Widget::visit below still gets the parent's state, as it
    // does without clipping.
    DrawState self = childState(parent);
    Size s = getContentSize();
    Vec2 p[4] = {self.transform.apply({0, 0}), self.transform.apply({s.width, 0}), self.transform.apply({0, s.height}),
                 self.transform.apply({s.width, s.height})};
    // The smallest upright rectangle around the four corners: a 100 x 50 panel turned a quarter
    // clips to 50 x 100.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    r.pushClipRect({x0, y0, x1 - x0, y1 - y0});
    Widget::visit(r, parent);
    // Each push needs this pop, or the clip would stay on for whatever is drawn next.
    r.popClipRect();
}

void Layout::draw(Renderer& r, const DrawState& s) {
    Size size = getContentSize();
    if (background_.a > 0 && size.width > 0 && size.height > 0) {
        // Tints the fill with the inherited colour and opacity: red 200 under a tint of 128 gives
        // 200 * 128 / 255 = 100.
        Color4B c{static_cast<uint8_t>(background_.r * s.color.r / 255),
                  static_cast<uint8_t>(background_.g * s.color.g / 255),
                  static_cast<uint8_t>(background_.b * s.color.b / 255),
                  static_cast<uint8_t>(background_.a * s.opacity / 255)};
        Vec2 corners[4] = {s.transform.apply({0, 0}), s.transform.apply({size.width, 0}),
                           s.transform.apply({0, size.height}), s.transform.apply({size.width, size.height})};
        Vec2 uv[4];
        r.drawQuad(nullptr, corners, uv, c);
    }
    image_.draw(r, s, {0, 0, size.width, size.height}, scale9_, insets_, SpriteEffect::Normal);
}

}  // namespace engine::ui
