/*
 * Draws one picture, or a part of one, as a textured quad in the node's space. The create
 * functions and setters all lead to a SpriteFrame held in frame_, and setting it also sets the
 * content size, so the two stay in step. At draw time the frame's trim, rotation and flips become
 * four corners and four texture coordinates. Effects are applied there as well, either through a
 * variant of the texture or through the vertex colour.
 */
#include "engine/core/Sprite.h"

#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/sys/Log.h"

namespace engine {

const TexturePtr Sprite::noTexture_;

// Grey and Shadow need other pixels and so another texture; the remaining effects draw with the
// plain one.
const Texture& effectTexture(const Texture& tex, SpriteEffect effect) {
    if (effect == SpriteEffect::Grey) return tex.greyVariant();
    if (effect == SpriteEffect::Shadow) return tex.silhouetteVariant();
    return tex;
}

// Dark keeps three quarters of each colour channel and leaves alpha alone: 200 becomes 150, 255
// becomes 191. The product is computed as int, so it does not overflow a byte.
Color4B effectColor(Color4B c, SpriteEffect effect) {
    if (effect == SpriteEffect::Dark) {
        c.r = static_cast<uint8_t>(c.r * 3 / 4);
        c.g = static_cast<uint8_t>(c.g * 3 / 4);
        c.b = static_cast<uint8_t>(c.b * 3 / 4);
    }
    return c;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<Sprite> Sprite::create() { return std::make_shared<Sprite>(); }

// A picture that cannot be loaded still gives a sprite, never null; it has no frame and draws
// nothing.
std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    auto s = create();
    if (auto tex = TextureCache::instance().addImage(file)) s->setTexture(tex);
    else log::warn("sprite: no picture '%s'", file.c_str());
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(const TexturePtr& tex) {
    auto s = create();
    s->setTexture(tex);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(const TexturePtr& tex, Rect rect) {
    auto s = create();
    s->setSpriteFrame(SpriteFrame::create(tex, rect));
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(const SpriteFramePtr& frame) {
    auto s = create();
    s->setSpriteFrame(frame);
    return s;
}

// An unknown name is logged by setSpriteFrame and leaves the new sprite empty.
std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    auto s = create();
    s->setSpriteFrame(name);
    return s;
}

void Sprite::setTexture(const TexturePtr& tex) {
    if (!tex) {
        frame_.reset();
        setContentSize({});
        return;
    }
    setSpriteFrame(SpriteFrame::createWholeTexture(tex));
}

// Does nothing without a frame, as the texture is taken from the present one.
void Sprite::setTextureRect(Rect rect) {
    if (!frame_) return;
    setSpriteFrame(SpriteFrame::create(frame_->texture, rect));
}

void Sprite::setSpriteFrame(const SpriteFramePtr& frame) {
    frame_ = frame;
    // The size is that of the untrimmed picture, so trimming in a sheet does not change layout or
    // anchor.
    setContentSize(frame ? frame->originalSize : Size{});
}

// When the name is unknown the sprite keeps the frame it had.
bool Sprite::setSpriteFrame(const std::string& name) {
    auto f = SpriteFrameCache::instance().getSpriteFrame(name);
    if (!f) {
        log::warn("sprite: no frame '%s' in the loaded sheets", name.c_str());
        return false;
    }
    setSpriteFrame(f);
    return true;
}

void Sprite::draw(Renderer& r, const DrawState& s) {
    if (!frame_ || !frame_->texture) return;
    const Texture* tex = &effectTexture(*frame_->texture, effect_);
    const SpriteFrame& f = *frame_;
    float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    if (tw <= 0 || th <= 0) return;

    // Where the trimmed picture sits inside the untrimmed content box.
    float w = f.rect.size.width, h = f.rect.size.height;
    // An original of 100 x 80 trimmed to 60 x 40 with offset (5, -2) starts at x 20 + 5 = 25 and y
    // 20 - 2 = 18.
    float x0 = (f.originalSize.width - w) / 2 + f.offset.x;
    float y0 = (f.originalSize.height - h) / 2 + f.offset.y;
    Vec2 corners[4] = {s.transform.apply({x0, y0}), s.transform.apply({x0 + w, y0}), s.transform.apply({x0, y0 + h}),
                       s.transform.apply({x0 + w, y0 + h})};

    // Texture coordinates of the picture's corners: bl, br, tl, tr.
    float rx = f.rect.origin.x, ry = f.rect.origin.y;
    Vec2 uv[4];
    if (!f.rotated) {
        float u0 = rx / tw, u1 = (rx + w) / tw, v0 = ry / th, v1 = (ry + h) / th;
        // Texture rows count downward while the node's y grows upward, so the bottom corners take
        // the larger v.
        uv[0] = {u0, v1}; uv[1] = {u1, v1}; uv[2] = {u0, v0}; uv[3] = {u1, v0};
    } else {
        // Stored turned clockwise: the picture's left edge is the stored top.
        float u0 = rx / tw, u1 = (rx + h) / tw, v0 = ry / th, v1 = (ry + w) / th;
        // The rect keeps the upright size, so a 60 x 40 picture covers 40 x 60 in the texture;
        // hence h in u1 and w in v1.
        uv[0] = {u0, v0}; uv[1] = {u0, v1}; uv[2] = {u1, v0}; uv[3] = {u1, v1};
    }
    // Flips exchange texture coordinates only; the corners stay where they are.
    if (flipX_) { std::swap(uv[0], uv[1]); std::swap(uv[2], uv[3]); }
    if (flipY_) { std::swap(uv[0], uv[2]); std::swap(uv[1], uv[3]); }

    r.drawQuad(tex, corners, uv, effectColor(Color4B(s.color, s.opacity), effect_), blend_);
}

}  // namespace engine
