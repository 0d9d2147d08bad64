#pragma once
// Text controls: Text (a TrueType font), TextBMFont (a bitmap font) and
// TextAtlas (a digit map). Each shows one Label and takes its size, unless
// a size is given (Text then wraps and aligns its text inside it).
//
// Every text fits where it stands, whatever its language: a text with a
// size (a text block) is drawn smaller while its wrapped lines are taller
// than the block or break a word; a text without one whose anchor point lies
// on its parent's box (a label on a button, a ribbon, a panel) is drawn
// smaller while it is wider than that box less a margin at each side. The
// font size asked for stays the text's font size; only the drawing shrinks.
// The fit is made again at every change and when the text enters a scene.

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
    // The size asked for; the label may be drawn smaller to fit.
    float getFontSize() const { return fontSize_; }
    void setTextColor(Color4B c) { label_->setTextColor(c); }
    Color4B getTextColor() const { return label_->getTextColor(); }
    void setTextHorizontalAlignment(TextHAlignment a);
    void setTextVerticalAlignment(TextVAlignment a);
    void enableOutline(Color4B color, int size);
    void disableOutline();
    // The box the text wraps and aligns in; 0 x 0 to follow the text.
    void setTextAreaSize(Size s);
    const LabelPtr& getLabel() const { return label_; }

    void onEnter() override;

protected:
    Size naturalSize() const override { return label_->getContentSize(); }
    void onSizeChanged() override;

private:
    void changed();
    // Draws the label at the largest size up to the asked one that fits.
    void fit();
    void drawAt(float size);
    LabelPtr label_;
    float fontSize_ = 24;
};

// A widget showing one label made from pictures (a bitmap font or a digit
// map), centred in the widget's box; without a given size the box is the
// label's. The text is kept until there is a label to show it.
class LabelWidget : public Widget {
public:
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Nothing until a font or digit map is set.
    const LabelPtr& getLabel() const { return label_; }
    void onEnter() override;

protected:
    // Shows `label` with `text` in place of the label shown before.
    void showLabel(LabelPtr label, const std::string& text);
    // The label as drawn: scaled down when it must fit.
    Size naturalSize() const override;
    void onSizeChanged() override;

private:
    void fitLabel();
    LabelPtr label_;
    std::string text_;
};

class TextBMFont : public LabelWidget {
public:
    static std::shared_ptr<TextBMFont> create(const std::string& text = "", const std::string& fntFile = "");
    void setFntFile(const std::string& fntFile);
};

class TextAtlas : public LabelWidget {
public:
    static std::shared_ptr<TextAtlas> create(const std::string& text = "", const std::string& charMapFile = "",
                                             int glyphWidth = 0, int glyphHeight = 0, int firstChar = '0');
    void setProperty(const std::string& text, const std::string& charMapFile, int glyphWidth, int glyphHeight,
                     int firstChar);
};

using TextPtr = std::shared_ptr<Text>;

}  // namespace engine::ui
