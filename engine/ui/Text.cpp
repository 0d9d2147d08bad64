#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
// The label fills the widget's box from its lower-left corner.
void place(const LabelPtr& l) {
    l->setAnchorPoint({0, 0});
    l->setPosition(0, 0);
}
}  // namespace

// --- Text --------------------------------------------------------------------

std::shared_ptr<Text> Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    auto t = std::make_shared<Text>();
    t->label_->setTTFFont(fontFile, fontSize);
    t->setString(text);
    return t;
}

Text::Text() : label_(Label::createWithTTF("", kDefaultFont, 24)) {
    place(label_);
    addChild(label_);
}

void Text::changed() {
    if (hasCustomSize()) label_->setDimensions(getContentSize().width, getContentSize().height);
    adaptToNaturalSize();
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    changed();
}

void Text::setFontName(const std::string& ttf) {
    label_->setTTFFont(ttf, label_->getFontSize());
    changed();
}

void Text::setFontSize(float size) {
    label_->setTTFFont(label_->getFontFile(), size);
    changed();
}

void Text::setTextHorizontalAlignment(TextHAlignment a) {
    label_->setAlignment(a, label_->getVerticalAlignment());
}

void Text::setTextVerticalAlignment(TextVAlignment a) {
    label_->setAlignment(label_->getHorizontalAlignment(), a);
}

void Text::enableOutline(Color4B color, int size) {
    label_->enableOutline(color, size);
    changed();
}

void Text::disableOutline() {
    label_->disableOutline();
    changed();
}

void Text::setTextAreaSize(Size s) {
    if (s.width <= 0 && s.height <= 0) {
        label_->setDimensions(0, 0);
        ignoreContentAdaptWithSize(true);
        return;
    }
    setContentSize(s);
}

void Text::onSizeChanged() {
    if (hasCustomSize()) label_->setDimensions(getContentSize().width, getContentSize().height);
}

// --- TextBMFont --------------------------------------------------------------

std::shared_ptr<TextBMFont> TextBMFont::create(const std::string& text, const std::string& fntFile) {
    auto t = std::make_shared<TextBMFont>();
    t->text_ = text;
    if (!fntFile.empty()) t->setFntFile(fntFile);
    return t;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    font_ = fntFile;
    if (label_) label_->removeFromParent();
    label_ = Label::createWithBMFont(fntFile, text_);
    place(label_);
    addChild(label_);
    adaptToNaturalSize();
    onSizeChanged();
}

void TextBMFont::setString(const std::string& text) {
    text_ = text;
    if (!label_) return;
    label_->setString(text);
    adaptToNaturalSize();
    onSizeChanged();
}

// A given size centres the text in it.
void TextBMFont::onSizeChanged() {
    if (!label_) return;
    Size box = getContentSize(), l = label_->getContentSize();
    label_->setPosition((box.width - l.width) / 2, (box.height - l.height) / 2);
}

// --- TextAtlas ---------------------------------------------------------------

std::shared_ptr<TextAtlas> TextAtlas::create(const std::string& text, const std::string& charMapFile, int glyphWidth,
                                             int glyphHeight, int firstChar) {
    auto t = std::make_shared<TextAtlas>();
    t->text_ = text;
    if (!charMapFile.empty()) t->setProperty(text, charMapFile, glyphWidth, glyphHeight, firstChar);
    return t;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int glyphWidth, int glyphHeight,
                            int firstChar) {
    text_ = text;
    if (label_) label_->removeFromParent();
    label_ = Label::createWithCharMap(charMapFile, glyphWidth, glyphHeight, firstChar);
    label_->setString(text);
    place(label_);
    addChild(label_);
    adaptToNaturalSize();
    onSizeChanged();
}

void TextAtlas::setString(const std::string& text) {
    text_ = text;
    if (!label_) return;
    label_->setString(text);
    adaptToNaturalSize();
    onSizeChanged();
}

void TextAtlas::onSizeChanged() {
    if (!label_) return;
    Size box = getContentSize(), l = label_->getContentSize();
    label_->setPosition((box.width - l.width) / 2, (box.height - l.height) / 2);
}

}  // namespace engine::ui
