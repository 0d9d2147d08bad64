/*
 * Shows a single picture over the widget's whole content rectangle; a successful load adapts the
 * widget to the picture's size, while a failed one returns false and leaves the size as it was.
 */
#include "engine/ui/ImageView.h"

namespace engine::ui {

std::shared_ptr<ImageView> ImageView::create() { return std::make_shared<ImageView>(); }

std::shared_ptr<ImageView> ImageView::create(const std::string& name, TextureSource source) {
    auto v = create();
    v->loadTexture(name, source);
    return v;
}

bool ImageView::loadTexture(const std::string& name, TextureSource source) {
    if (!picture_.load(name, source, "image")) return false;
    adaptToNaturalSize();
    return true;
}

void ImageView::draw(Renderer& r, const DrawState& s) {
    Size size = getContentSize();
    picture_.draw(r, s, {0, 0, size.width, size.height}, scale9_, insets_, effect_);
}

}  // namespace engine::ui
