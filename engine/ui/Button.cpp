/*
 * Shows one of three pictures, chosen from the bright and highlighted states, under a title label
 * that is created when text or colour first needs it. Font and size are only remembered until
 * then. Later changes of text, font, size or button size lead to fitTitle. While pressed, the
 * title grows by its node scale and the pictures by the rectangle in draw, both from zoomScale_.
 */
#include "engine/ui/Button.h"

#include "engine/ui/detail/TextFit.h"

namespace engine::ui {

std::shared_ptr<Button> Button::create() { return std::make_shared<Button>(); }

std::shared_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled, TextureSource source) {
    auto b = create();
    b->loadTextures(normal, pressed, disabled, source);
    return b;
}

Button::Button() { setTouchEnabled(true); }

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureSource source) {
    loadTextureNormal(normal, source);
    loadTexturePressed(pressed, source);
    loadTextureDisabled(disabled, source);
}

void Button::loadTextureNormal(const std::string& name, TextureSource source) {
    // Only the normal picture drives the button's size; a failed load leaves it alone.
    if (normal_.load(name, source, "button")) adaptToNaturalSize();
}

void Button::loadTexturePressed(const std::string& name, TextureSource source) { pressed_.load(name, source, "button"); }

void Button::loadTextureDisabled(const std::string& name, TextureSource source) {
    disabled_.load(name, source, "button");
}

Size Button::naturalSize() const { return normal_.size(); }

void Button::onSizeChanged() {
    if (!title_) return;
    title_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    fitTitle();
}

void Button::fitTitle() {
    detail::fitToWidth(*title_, titleFont_, titleSize_, getContentSize().width * (1 - 2 * detail::kControlMargin));
}

void Button::ensureTitle() {
    if (title_) return;
    title_ = Label::createWithTTF("", titleFont_, titleSize_);
    title_->setAlignment(TextHAlignment::Center, TextVAlignment::Center);
    addChild(title_, 1);
    // Centres and fits the new label. title_ must be set by now, or onSizeChanged would return at
    // once.
    onSizeChanged();
}

void Button::setTitleText(const std::string& text) {
    ensureTitle();
    title_->setString(text);
    fitTitle();
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleFontName(const std::string& ttf) {
    titleFont_ = ttf;
    if (title_) fitTitle();
}

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    if (title_) fitTitle();
}

void Button::setTitleColor(Color3B c) {
    ensureTitle();
    title_->setTextColor(Color4B(c, 255));
}

const detail::Picture& Button::current() const {
    // A state without a picture of its own falls through to the normal one.
    if (!isBright() && !disabled_.empty()) return disabled_;
    if (isBright() && isHighlighted() && !pressed_.empty()) return pressed_;
    return normal_;
}

const char* Button::shownState() const {
    const detail::Picture& p = current();
    // Compares addresses, so a disabled button that has no disabled picture reports "normal".
    return &p == &disabled_ ? "disabled" : &p == &pressed_ ? "pressed" : "normal";
}

void Button::onPressStateChanged() {
    if (title_) title_->setScale(zoomOnPress_ && isHighlighted() ? 1 + zoomScale_ : 1);
}

void Button::draw(Renderer& r, const DrawState& s) {
    Size size = getContentSize();
    Rect dest{0, 0, size.width, size.height};
    if (zoomOnPress_ && isHighlighted()) {
        float k = 1 + zoomScale_;
        // Grows about the centre without touching the content size: 200 x 100 with zoom 0.1 is
        // drawn at (-10, -5), 220 x 110.
        dest = {size.width * (1 - k) / 2, size.height * (1 - k) / 2, size.width * k, size.height * k};
    }
    current().draw(r, s, dest, scale9_, insets_, effect_);
}

}  // namespace engine::ui
