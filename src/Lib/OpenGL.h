#pragma once
// Sprite shading: darkening, and back to the standard look.

#include <memory>

#include "engine/resources/Sprite.h"

namespace OpenGL {

// Red, green and blue times 0.75, alpha kept.
inline void setDark(const std::shared_ptr<engine::Sprite>& s) {
    if (s) s->setEffect(engine::SpriteEffect::Dark);
}
// Waits for a caller: the board's bubbles are lit again by their effect
// (resetHighLightBubbles), which undoes the darkening too.
inline void cancelDark(const std::shared_ptr<engine::Sprite>& s) {
    if (s) s->setEffect(engine::SpriteEffect::Normal);
}

}  // namespace OpenGL
