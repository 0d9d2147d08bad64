/*
 * Sets up nodes that start at the director's window size, and a layer that fills its rectangle
 * with one colour. The size is read once, at construction.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }

// The position names the lower-left corner, yet scaling and rotation still turn about the centre.
Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
}

std::shared_ptr<Layer> Layer::create() { return std::make_shared<Layer>(); }

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
}

std::shared_ptr<ColorLayer> ColorLayer::create(Color4B color) { return std::make_shared<ColorLayer>(color); }

std::shared_ptr<ColorLayer> ColorLayer::create(Color4B color, float width, float height) {
    auto l = std::make_shared<ColorLayer>(color);
    // Replaces the window size set by the Layer constructor.
    l->setContentSize({width, height});
    return l;
}

ColorLayer::ColorLayer(Color4B c) {
    setColor({c.r, c.g, c.b});
    setOpacity(c.a);
    setCascadeColorEnabled(false);
}

// Colour and opacity come from the state handed down, so ancestors' tint and fading also affect
// the fill.
void ColorLayer::draw(Renderer& r, const DrawState& s) {
    Size sz = getContentSize();
    Vec2 corners[4] = {s.transform.apply({0, 0}), s.transform.apply({sz.width, 0}), s.transform.apply({0, sz.height}),
                       s.transform.apply({sz.width, sz.height})};
    Vec2 uv[4] = {};
    r.drawQuad(nullptr, corners, uv, Color4B(s.color, s.opacity));
}

}  // namespace engine
