#pragma once
// A widget's picture: a frame drawn whole, stretched, or as nine parts
// whose corners keep their size (scale-nine), with a sprite effect.

#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// Widths of the borders that do not stretch, in pixels of the picture.
struct Insets {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
};

namespace detail {

struct Picture {
    SpriteFramePtr frame;
    std::string name;

    bool empty() const { return !frame || !frame->texture; }
    Size size() const { return frame ? frame->originalSize : Size{}; }
    // Answers false, leaving the picture as it was, when there is no such
    // frame or file (`what` names the widget in the warning). An empty
    // name clears the picture.
    bool load(const std::string& name, TextureSource source, const char* what);
    // Draws into `dest` (node space). `part` is the share of the picture's
    // width shown (loading bars), from the left or from the right.
    void draw(Renderer& r, const DrawState& s, Rect dest, bool scale9, const Insets& insets, SpriteEffect effect,
              float part = 1, bool fromRight = false) const;
};

}  // namespace detail
}  // namespace engine::ui
