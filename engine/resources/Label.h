#pragma once
// A line or block of text: drawn with a bitmap font (AngelCode .fnt), with
// a digit map (one picture of equal glyphs in a row, from a first
// character on), or with a TrueType font. Anchored at its centre; its
// content size is the text's, or the dimensions when set. The node's colour
// and opacity tint the text as they tint a sprite.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Texture.h"

namespace engine {

class BMFont;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    // A missing or damaged font gives an empty label and a warning naming
    // the file. Characters the font lacks are left out.
    static std::shared_ptr<Label> createWithBMFont(const std::string& fntFile, const std::string& text,
                                                   TextHAlignment align = TextHAlignment::Left,
                                                   float maxLineWidth = 0);
    // Glyph i of the picture (left to right, then the next row) shows the
    // character firstChar + i; each advances glyphWidth.
    static std::shared_ptr<Label> createWithCharMap(const std::string& pngFile, int glyphWidth, int glyphHeight,
                                                    int firstChar);
    // fontSize in design units.
    static std::shared_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                                float fontSize, Size dimensions = {},
                                                TextHAlignment h = TextHAlignment::Left,
                                                TextVAlignment v = TextVAlignment::Top);
    Label();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    // A box of that size holds the text: it wraps at the width (when not 0)
    // and is aligned inside; 0 x 0 lets the label take the text's size.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    // Wraps at this width without fixing the label's size; 0 for no wrap.
    void setMaxLineWidth(float width);

    // The colour glyphs are drawn in (TrueType), or a tint (bitmap fonts).
    void setTextColor(Color4B c);
    Color4B getTextColor() const { return textColor_; }
    // A border around TrueType glyphs; size in design units.
    void enableOutline(Color4B color, int size);
    void disableOutline();

    // TrueType font and size.
    void setTTFFont(const std::string& fontFile, float fontSize);
    const std::string& getFontFile() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }

    // The text as drawn: its widest line and all its lines' height, which
    // may pass the dimensions (a box too small for the text).
    Size getTextSize() const { return textSize_; }
    // Whether a word was too wide for the wrap width and broken inside.
    bool breaksWords() const { return breaksWords_; }

    // Where each drawn glyph lies in the label's own space (bitmap and
    // digit-map labels), in the order of the text.
    const std::vector<Rect>& getLetterRects() const { return letterRects_; }
    size_t getLineCount() const { return lineCount_; }

    void draw(Renderer& r, const DrawState& state) override;

private:
    enum class Kind { None, Bitmap, CharMap, TrueType };
    struct Quad {
        int page;
        Rect dest;  // label space
        Rect src;   // page pixels, origin top-left
    };
    void refresh();
    void layoutGlyphs();
    void layoutTrueType();

    Kind kind_ = Kind::None;
    std::string text_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Size dimensions_;
    float maxLineWidth_ = 0;
    Color4B textColor_{255, 255, 255, 255};
    int outline_ = 0;
    Color4B outlineColor_{0, 0, 0, 255};

    std::shared_ptr<const BMFont> bmFont_;
    TexturePtr charMap_;
    int glyphW_ = 0, glyphH_ = 0, firstChar_ = 0;
    std::string fontFile_;
    float fontSize_ = 24;

    std::vector<Quad> quads_;
    std::vector<Rect> letterRects_;
    TexturePtr rendered_;  // TrueType
    Rect renderedRect_;
    size_t lineCount_ = 0;
    Size textSize_;
    bool breaksWords_ = false;
};

using LabelPtr = std::shared_ptr<Label>;

}  // namespace engine
