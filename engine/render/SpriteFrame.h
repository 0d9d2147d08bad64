#pragma once
// A named rectangle of a texture, as sprite sheets describe their frames.

#include <memory>

#include "engine/math/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

struct SpriteFrame {
    TexturePtr texture;
    // The stored picture in texture pixels, origin top-left. For a rotated
    // frame the picture is stored turned 90 degrees clockwise, and width and
    // height here are those of the upright picture.
    Rect rect;
    bool rotated = false;
    // Centre of the trimmed picture relative to the centre of the untrimmed
    // one, in pixels, y up.
    Vec2 offset;
    Size originalSize;

    static std::shared_ptr<SpriteFrame> create(TexturePtr tex, Rect rect) {
        auto f = std::make_shared<SpriteFrame>();
        f->texture = std::move(tex);
        f->rect = rect;
        f->originalSize = rect.size;
        return f;
    }
    static std::shared_ptr<SpriteFrame> createWholeTexture(TexturePtr tex) {
        Rect r{0, 0, tex ? tex->size().width : 0, tex ? tex->size().height : 0};
        return create(std::move(tex), r);
    }
};

using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

}  // namespace engine
