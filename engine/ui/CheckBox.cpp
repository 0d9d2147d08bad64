/*
 * Draws a background and, when selected, a mark, and flips the selection when a press ends on the
 * box. The background's picture gives the box its natural size.
 */
#include "engine/ui/CheckBox.h"

namespace engine::ui {

std::shared_ptr<CheckBox> CheckBox::create() { return std::make_shared<CheckBox>(); }

std::shared_ptr<CheckBox> CheckBox::create(const std::string& background, const std::string& mark,
                                           TextureSource source) {
    auto c = create();
    c->loadTextures(background, "", mark, "", "", source);
    return c;
}

CheckBox::CheckBox() { setTouchEnabled(true); }

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundPressed,
                            const std::string& mark, const std::string& backgroundDisabled,
                            const std::string& markDisabled, TextureSource source) {
    if (background_.load(background, source, "check box")) adaptToNaturalSize();
    backgroundPressed_.load(backgroundPressed, source, "check box");
    mark_.load(mark, source, "check box");
    backgroundDisabled_.load(backgroundDisabled, source, "check box");
    markDisabled_.load(markDisabled, source, "check box");
}

void CheckBox::onTouchEnded(const Touch& t) {
    // Read before the base call, whose handling may change both states. The weak pointer then
    // tells whether the box outlived the touch callback; if not, no member may be touched.
    bool released = isHighlighted() && isEnabled();
    auto self = weak_from_this();
    Widget::onTouchEnded(t);  // the touch callback may remove the box
    if (!released || self.expired()) return;
    selected_ = !selected_;
    if (onEvent_) {
        // The copy keeps the function alive if the listener replaces itself or releases the box.
        // selected_ already holds the new state.
        auto cb = onEvent_;
        cb(this, selected_ ? Event::Selected : Event::Unselected);
    }
}

void CheckBox::draw(Renderer& r, const DrawState& s) {
    Size size = getContentSize();
    Rect dest{0, 0, size.width, size.height};
    const detail::Picture* back = &background_;
    // The disabled look goes before the pressed one, and a look without a picture falls back to
    // the plain background.
    if (!isBright() && !backgroundDisabled_.empty()) back = &backgroundDisabled_;
    else if (isHighlighted() && !backgroundPressed_.empty()) back = &backgroundPressed_;
    back->draw(r, s, dest, false, {}, SpriteEffect::Normal);
    if (!selected_) return;
    const detail::Picture* mark = !isBright() && !markDisabled_.empty() ? &markDisabled_ : &mark_;
    mark->draw(r, s, dest, false, {}, SpriteEffect::Normal);
}

}  // namespace engine::ui
