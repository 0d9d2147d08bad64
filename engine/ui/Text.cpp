/*
 * Shows text through a child Label and shrinks it to the room it has. Text does so by choosing a
 * smaller font size, while LabelWidget, the base of TextBMFont and TextAtlas, scales the finished
 * label. Changes that can alter the text's extent lead to one refit, changed or fitLabel, which
 * also runs on entering a scene. The label is fitted first and the widget takes its size
 * afterwards, unless a size was given.
 */
#include "engine/ui/Text.h"

#include "engine/ui/detail/TextFit.h"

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
    // Set before setString, whose refit starts from this size.
    t->fontSize_ = fontSize;
    t->label_->setTTFFont(fontFile, fontSize);
    t->setString(text);
    return t;
}

// The label exists from construction on, so the methods of Text use it without a check; a
// LabelWidget has none until showLabel.
Text::Text() : label_(Label::createWithTTF("", kDefaultFont, 24)) {
    place(label_);
    addChild(label_);
}

void Text::onEnter() {
    Widget::onEnter();
    changed();  // the parent it fits in may be known only now
}

void Text::changed() {
    // The wrapping box comes first because the height that fit measures depends on it. The
    // widget's own size comes last, taken from the label as fitted.
    if (hasCustomSize()) label_->setDimensions(getContentSize().width, getContentSize().height);
    fit();
    adaptToNaturalSize();
}

void Text::drawAt(float size) {
    // Touches only the label; fontSize_ keeps the size asked for, so a later refit can grow the
    // text again.
    if (label_->getFontSize() != size) label_->setTTFFont(label_->getFontFile(), size);
}

void Text::fit() {
    if (hasCustomSize()) {
        Size box = getContentSize();
        // Each trial sets the label to the size it measures, so the label may be left at a
        // rejected one; the outer drawAt puts it at the size chosen.
        drawAt(detail::fittingFontSize(fontSize_, [&](float size) {
            drawAt(size);
            // A box without a height limits only the width: then a size is refused just for
            // breaking words.
            return (box.height <= 0 || label_->getTextSize().height <= box.height) && !label_->breaksWords();
        }));
        return;
    }
    detail::fitToWidth(*label_, label_->getFontFile(), fontSize_, detail::roomOnParent(*this));
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    changed();
}

void Text::setFontName(const std::string& ttf) {
    label_->setTTFFont(ttf, fontSize_);
    changed();
}

void Text::setFontSize(float size) {
    fontSize_ = size;
    label_->setTTFFont(label_->getFontFile(), size);
    changed();
}

void Text::setTextHorizontalAlignment(TextHAlignment a) {
    // The label takes both alignments at once, so the other one is handed back unchanged.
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
    // One positive side is enough for a given size: 200 x 0 wraps at 200 and leaves the height
    // free.
    if (s.width <= 0 && s.height <= 0) {
        // The wrapping box is cleared first, because the next call takes the widget's size from
        // the label.
        label_->setDimensions(0, 0);
        ignoreContentAdaptWithSize(true);
        return;
    }
    setContentSize(s);
}

void Text::onSizeChanged() {
    // adaptToNaturalSize also ends up here; going on would turn the text's natural size into a
    // wrapping box.
    if (!hasCustomSize()) return;
    label_->setDimensions(getContentSize().width, getContentSize().height);
    fit();
}

// --- LabelWidget -------------------------------------------------------------

void LabelWidget::setString(const std::string& text) {
    text_ = text;
    // Without a label the text just waits in text_ until showLabel.
    if (!label_) return;
    label_->setString(text);
    fitLabel();
}

void LabelWidget::showLabel(LabelPtr label, const std::string& text) {
    if (label_) label_->removeFromParent();
    label_ = std::move(label);
    // The argument may be text_ itself, as setFntFile passes getString(); assigning it to itself
    // changes nothing.
    text_ = text;
    label_->setString(text_);
    place(label_);
    addChild(label_);
    fitLabel();
}

void LabelWidget::onEnter() {
    Widget::onEnter();
    if (label_) fitLabel();
}

// Pictures of glyphs cannot be drawn at another font size: a label too wide
// for its box, or for the control it stands on, is scaled down.
void LabelWidget::fitLabel() {
    // Back to full size first, or a text shrunk once would stay small after it became shorter.
    label_->setScale(1);
    float room = hasCustomSize() ? getContentSize().width : detail::roomOnParent(*this);
    float width = label_->getContentSize().width;
    // A label 160 wide with room for 120 is scaled to 0.75, in height as well. Room of 0 or less
    // means no limit.
    if (room > 0 && width > room) label_->setScale(room / width);
    adaptToNaturalSize();
    // With a given size the call above returns at once, so the centring has to be asked for here.
    onSizeChanged();
}

Size LabelWidget::naturalSize() const {
    if (!label_) return {};
    Size l = label_->getContentSize();
    return {l.width * label_->getScaleX(), l.height * label_->getScaleY()};
}

// A given size centres the text in it.
void LabelWidget::onSizeChanged() {
    if (!label_) return;
    Size box = getContentSize(), l = naturalSize();
    // A label drawn 120 wide in a box of 200 starts at x 40; in a box of its natural size it
    // starts at 0.
    label_->setPosition((box.width - l.width) / 2, (box.height - l.height) / 2);
}

// --- TextBMFont --------------------------------------------------------------

std::shared_ptr<TextBMFont> TextBMFont::create(const std::string& text, const std::string& fntFile) {
    auto t = std::make_shared<TextBMFont>();
    t->setString(text);
    // The text is already stored, so setFntFile can show it at once.
    if (!fntFile.empty()) t->setFntFile(fntFile);
    return t;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    showLabel(Label::createWithBMFont(fntFile, ""), getString());
}

// --- TextAtlas ---------------------------------------------------------------

std::shared_ptr<TextAtlas> TextAtlas::create(const std::string& text, const std::string& charMapFile, int glyphWidth,
                                             int glyphHeight, int firstChar) {
    auto t = std::make_shared<TextAtlas>();
    t->setString(text);
    if (!charMapFile.empty()) t->setProperty(text, charMapFile, glyphWidth, glyphHeight, firstChar);
    return t;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int glyphWidth, int glyphHeight,
                            int firstChar) {
    showLabel(Label::createWithCharMap(charMapFile, glyphWidth, glyphHeight, firstChar), text);
}

}  // namespace engine::ui
