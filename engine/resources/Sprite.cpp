/*
 * Shows one sprite frame as a node. The factories and setters lead to a single frame pointer and a
 * content size taken from it, and drawing reads that frame together with the flips, effect and
 * blend mode. Effects are split in two: some swap the texture for a variant, one darkens the
 * colour. A sprite without a frame is valid and draws nothing.
 */
#include "engine/resources/Sprite.h"

#include "engine/render/FrameQuad.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/sys/Log.h"

namespace engine {

// getTexture returns a reference, so an empty sprite needs a null pointer that outlives the call.
const TexturePtr Sprite::noTexture_;

const Texture& effectTexture(const Texture& tex, SpriteEffect effect) {
    if (effect == SpriteEffect::Grey) return tex.greyVariant();
    if (effect == SpriteEffect::Shadow) return tex.silhouetteVariant();
    return tex;
}

// The product is computed as int, so it cannot overflow the byte: 255 * 3 / 4 gives 191.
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

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    auto s = create();
    std::string error;  // one warning for the sprite, not a second from the cache
    if (auto tex = TextureCache::instance().addImage(file, &error)) s->setTexture(tex);
    else log::warn("sprite: no picture '%s' (%s)", file.c_str(), error.c_str());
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

// The new frame is built from the current texture and the rectangle alone; the old frame's offset
// and original size are not passed on. Without a frame there is no texture to cut from, and
// nothing happens.
void Sprite::setTextureRect(Rect rect) {
    if (!frame_) return;
    setSpriteFrame(SpriteFrame::create(frame_->texture, rect));
}

// Frame and content size change together here, so layout follows the picture on show.
void Sprite::setSpriteFrame(const SpriteFramePtr& frame) {
    frame_ = frame;
    setContentSize(frame ? frame->originalSize : Size{});
}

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
    const SpriteFrame& f = *frame_;
    Rect whole{{}, f.originalSize};
    // Mirroring turns the whole untrimmed picture over, so a trimmed frame's
    // offset changes sides with it.
    AffineTransform t = s.transform;
    // The sign flips and the shift brings the picture back over its own area: at width 100, x = 10
    // goes to -10 + 100 = 90. An axis that is not flipped keeps factor 1 and shift 0.
    if (flipX_ || flipY_)
        t = t * AffineTransform{flipX_ ? -1.f : 1.f, 0, 0, flipY_ ? -1.f : 1.f, flipX_ ? whole.size.width : 0,
                                flipY_ ? whole.size.height : 0};
    // Both effect functions are applied every time; each passes its input through unchanged for
    // effects it does not handle.
    drawFramePart(r, &effectTexture(*f.texture, effect_), f, whole, whole, t,
                  effectColor(Color4B(s.color, s.opacity), effect_), blend_);
}

}  // namespace engine
