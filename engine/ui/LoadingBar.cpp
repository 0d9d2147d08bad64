/*
 * Keeps a picture and a clamped percentage, and draws the picture over the content size with that
 * percentage as the visible fraction.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

std::shared_ptr<LoadingBar> LoadingBar::create() { return std::make_shared<LoadingBar>(); }

std::shared_ptr<LoadingBar> LoadingBar::create(const std::string& name, TextureSource source, float percent) {
    auto b = create();
    b->loadTexture(name, source);
    b->setPercent(percent);
    return b;
}

bool LoadingBar::loadTexture(const std::string& name, TextureSource source) {
    if (!picture_.load(name, source, "loading bar")) return false;
    adaptToNaturalSize();
    return true;
}

void LoadingBar::setPercent(float percent) {
    // NaN needs its own test because std::clamp would let it through.
    percent_ = std::isnan(percent) ? 0.f : std::clamp(percent, 0.f, 100.f);
}

void LoadingBar::draw(Renderer& r, const DrawState& s) {
    Size size = getContentSize();
    // 25 percent passes 0.25; the last argument is true when the bar grows from the right.
    picture_.draw(r, s, {0, 0, size.width, size.height}, scale9_, insets_, SpriteEffect::Normal, percent_ / 100.f,
                  direction_ == Direction::Right);
}

}  // namespace engine::ui
