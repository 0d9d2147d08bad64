#pragma once
// Text controls: Text (a TrueType font), TextBMFont (a bitmap font) and
// TextAtlas (a digit map). Each shows one Label and takes its size, unless
// a size is given (Text then wraps and aligns its text inside it).

#include "engine/resources/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Text : public Widget {
public:
    static constexpr const char* kDefaultFont = "Fonts/DejaVuSans.ttf";

    static std::shared_ptr<Text> create(const std::string& text = "", const std::string& fontFile = kDefaultFont,
                                        float fontSize = 24);
    Text();

    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    void setFontName(const std::string& ttf);
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }
    void setTextColor(Color4B c) { label_->setTextColor(c); }
    Color4B getTextColor() const { return label_->getTextColor(); }
    void setTextHorizontalAlignment(TextHAlignment a);
    void setTextVerticalAlignment(TextVAlignment a);
    void enableOutline(Color4B color, int size);
    void disableOutline();
    // The box the text wraps and aligns in; 0 x 0 to follow the text.
    void setTextAreaSize(Size s);
    const LabelPtr& getLabel() const { return label_; }

protected:
    Size naturalSize() const override { return label_->getContentSize(); }
    void onSizeChanged() override;

private:
    void changed();
    LabelPtr label_;
};

class TextBMFont : public Widget {
public:
    static std::shared_ptr<TextBMFont> create(const std::string& text = "", const std::string& fntFile = "");
    void setFntFile(const std::string& fntFile);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const LabelPtr& getLabel() const { return label_; }

protected:
    Size naturalSize() const override { return label_ ? label_->getContentSize() : Size{}; }
    void onSizeChanged() override;

private:
    LabelPtr label_;
    std::string text_, font_;
};

class TextAtlas : public Widget {
public:
    static std::shared_ptr<TextAtlas> create(const std::string& text = "", const std::string& charMapFile = "",
                                             int glyphWidth = 0, int glyphHeight = 0, int firstChar = '0');
    void setProperty(const std::string& text, const std::string& charMapFile, int glyphWidth, int glyphHeight,
                     int firstChar);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const LabelPtr& getLabel() const { return label_; }

protected:
    Size naturalSize() const override { return label_ ? label_->getContentSize() : Size{}; }
    void onSizeChanged() override;

private:
    LabelPtr label_;
    std::string text_;
};

using TextPtr = std::shared_ptr<Text>;

}  // namespace engine::ui
