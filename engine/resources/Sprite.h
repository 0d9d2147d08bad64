#pragma once
// A textured rectangle: a whole picture, or a frame of a sprite sheet.
// Anchored at its centre by default; its content size is the frame's
// untrimmed size.

#include <string>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

// Looks drawn on top of a sprite's picture; Normal undoes the others.
enum class SpriteEffect {
    Normal,
    Grey,    // luminance only
    Dark,    // colour times 0.75, alpha kept
    Shadow,  // black with the picture's alpha
};

// What `effect` draws in place of `tex` and of the colour `color`; every
// picture that takes an effect goes through these two.
const Texture& effectTexture(const Texture& tex, SpriteEffect effect);
Color4B effectColor(Color4B color, SpriteEffect effect);

class Sprite : public Node {
public:
    static std::shared_ptr<Sprite> create();
    // A picture by resource name, through the texture cache. A missing
    // picture gives an empty sprite and a warning.
    static std::shared_ptr<Sprite> create(const std::string& file);
    static std::shared_ptr<Sprite> createWithTexture(const TexturePtr& tex);
    static std::shared_ptr<Sprite> createWithTexture(const TexturePtr& tex, Rect rect);
    static std::shared_ptr<Sprite> createWithSpriteFrame(const SpriteFramePtr& frame);
    // A frame of a loaded sheet, by name. A missing frame gives an empty
    // sprite and a warning.
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);

    Sprite();

    void setTexture(const TexturePtr& tex);
    const TexturePtr& getTexture() const { return frame_ ? frame_->texture : noTexture_; }
    void setTextureRect(Rect rect);
    void setSpriteFrame(const SpriteFramePtr& frame);
    // Answers false, logs a warning and leaves the sprite as it was when no
    // loaded sheet holds the frame.
    bool setSpriteFrame(const std::string& name);
    const SpriteFramePtr& getSpriteFrame() const { return frame_; }
    bool isFrameDisplayed(const SpriteFramePtr& frame) const { return frame_ == frame; }

    // Mirrors the whole untrimmed picture, left to right or top to bottom.
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendMode(BlendMode b) { blend_ = b; }
    BlendMode getBlendMode() const { return blend_; }
    void setEffect(SpriteEffect e) { effect_ = e; }
    SpriteEffect getEffect() const { return effect_; }

    void draw(Renderer& r, const DrawState& state) override;

private:
    SpriteFramePtr frame_;
    static const TexturePtr noTexture_;
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Normal;
    SpriteEffect effect_ = SpriteEffect::Normal;
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
