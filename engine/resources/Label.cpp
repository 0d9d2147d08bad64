/*
 * Lays text out when a property changes and only draws the stored result each frame. The setters
 * end in refresh, which clears the old layout and runs either layoutGlyphs, giving one quad per
 * visible glyph for bitmap fonts and digit maps, or layoutTrueType, giving one picture of the
 * whole text. Both also set the node's content size, so a change of text can change the label's
 * size. draw then moves the stored rectangles through the node's transform. Label space has y
 * pointing up while pictures have their origin at the top left, so both paths flip y.
 */
#include "engine/resources/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/resources/BMFont.h"
#include "engine/resources/TextureCache.h"
#include "engine/resources/detail/TrueType.h"
#include "engine/sys/Log.h"

namespace engine {

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

std::shared_ptr<Label> Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                                               TextHAlignment align, float maxLineWidth) {
    auto l = std::make_shared<Label>();
    l->kind_ = Kind::Bitmap;
    l->bmFont_ = BMFont::load(fntFile);
    l->hAlign_ = align;
    l->maxLineWidth_ = maxLineWidth;
    l->text_ = text;
    l->refresh();
    return l;
}

std::shared_ptr<Label> Label::createWithCharMap(const std::string& pngFile, int glyphWidth, int glyphHeight,
                                                int firstChar) {
    auto l = std::make_shared<Label>();
    l->kind_ = Kind::CharMap;
    std::string error;
    l->charMap_ = TextureCache::instance().addImage(pngFile, &error);
    if (!l->charMap_) log::warn("digit map: cannot load '%s': %s", pngFile.c_str(), error.c_str());
    // The size is checked even when the picture has loaded, because layoutGlyphs divides by it.
    // Dropping the picture makes glyphOf return before that division, and the label stays empty.
    if (glyphWidth <= 0 || glyphHeight <= 0) {
        log::warn("digit map: '%s' needs a glyph size above 0 (got %d x %d)", pngFile.c_str(), glyphWidth, glyphHeight);
        l->charMap_.reset();
    }
    // No refresh is needed here: the text is still empty, and the first setString lays it out with
    // these values.
    l->glyphW_ = glyphWidth;
    l->glyphH_ = glyphHeight;
    l->firstChar_ = firstChar;
    return l;
}

std::shared_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                            Size dimensions, TextHAlignment h, TextVAlignment v) {
    auto l = std::make_shared<Label>();
    l->kind_ = Kind::TrueType;
    l->fontFile_ = fontFile;
    l->fontSize_ = fontSize;
    l->dimensions_ = dimensions;
    l->hAlign_ = h;
    l->vAlign_ = v;
    l->text_ = text;
    l->refresh();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    refresh();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
    refresh();
}

void Label::setDimensions(float width, float height) {
    Size d{std::max(0.f, width), std::max(0.f, height)};
    if (d == dimensions_) return;  // a sized Text gives its box again after every change
    dimensions_ = d;
    refresh();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.f, width);
    refresh();
}

void Label::setTextColor(Color4B c) {
    textColor_ = c;
    // TrueType glyphs are rendered in this colour, so the picture must be made again. For bitmap
    // fonts draw multiplies the colour in, and the layout stays as it is.
    if (kind_ == Kind::TrueType) refresh();
}

void Label::enableOutline(Color4B color, int size) {
    outlineColor_ = color;
    outline_ = std::max(0, size);
    refresh();
}

void Label::disableOutline() {
    outline_ = 0;
    refresh();
}

void Label::setTTFFont(const std::string& fontFile, float fontSize) {
    kind_ = Kind::TrueType;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    refresh();
}

void Label::refresh() {
    // Everything the last layout produced goes first, since both layout methods may end early or
    // add nothing, and a stale picture or stale quads would still be drawn.
    quads_.clear();
    letterRects_.clear();
    rendered_.reset();
    lineCount_ = 0;
    textSize_ = {};
    breaksWords_ = false;
    if (kind_ == Kind::TrueType) layoutTrueType();
    else layoutGlyphs();
}

namespace {
// Gives the left edge of a line in its box. A line wider than the box gets a negative edge when
// centred or right-aligned: box 100 and width 120 give -10 and -20.
float alignedX(TextHAlignment a, float box, float width) {
    if (a == TextHAlignment::Center) return (box - width) / 2;
    if (a == TextHAlignment::Right) return box - width;
    return 0;
}
// Gives the top edge of the text block with y up, measured from the bottom of the box. For a box
// of 100 and a block of 40, Top gives 100, Center 70 and Bottom 40.
float alignedTop(TextVAlignment a, float box, float height) {
    if (a == TextVAlignment::Center) return (box + height) / 2;
    if (a == TextVAlignment::Bottom) return height;
    return box;
}
}  // namespace

void Label::layoutGlyphs() {
    // What a glyph needs for layout, from either kind of font.
    struct G {
        Rect src;
        float xOff, yOff, advance;
        int page;
    };
    float lineHeight = 0;
    auto glyphOf = [&](char32_t c, G& g) -> bool {
        if (kind_ == Kind::Bitmap) {
            const BMGlyph* b = bmFont_ ? bmFont_->glyph(c) : nullptr;
            if (!b) return false;
            g = {b->rect, b->xOffset, b->yOffset, b->xAdvance, b->page};
            return true;
        }
        if (!charMap_) return false;
        // Signed, so that a character before firstChar_ gives a negative index and is refused
        // below.
        long index = static_cast<long>(c) - firstChar_;
        int cols = charMap_->width() / glyphW_, rows = charMap_->height() / glyphH_;
        if (index < 0 || cols <= 0 || index >= static_cast<long>(cols) * rows) return false;
        // Cells count along a row, then down. With 10 columns of 16 x 24 cells, index 12 is column
        // 2 of row 1, at x 32 and y 24.
        float x = static_cast<float>(index % cols * glyphW_), y = static_cast<float>(index / cols * glyphH_);
        g = {{x, y, float(glyphW_), float(glyphH_)}, 0, 0, float(glyphW_), 0};
        return true;
    };
    if (kind_ == Kind::Bitmap && bmFont_) lineHeight = bmFont_->lineHeight();
    if (kind_ == Kind::CharMap && charMap_) lineHeight = static_cast<float>(glyphH_);
    // Measures a line by the same steps as the pen takes below, skipping missing glyphs and adding
    // kerning. The two must stay alike, or wrapping and alignment no longer fit what is drawn.
    auto advanceOf = [&](const std::u32string& s) {
        float w = 0;
        G g;
        for (size_t i = 0; i < s.size(); ++i) {
            if (!glyphOf(s[i], g)) continue;
            w += g.advance;
            if (i + 1 < s.size() && bmFont_) w += bmFont_->kerning(s[i], s[i + 1]);
        }
        return w;
    };
    // A fixed box width takes precedence over maxLineWidth_.
    float wrap = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    auto lines = detail::wrapLines(detail::decodeUtf8(text_), wrap, advanceOf);
    lineCount_ = lines.size();
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, advanceOf(l));
    // Without a fixed width the box is as wide as the widest line, and shorter lines are aligned
    // against that. With lines of 80 and 50, a centred second line starts at 15.
    float boxW = dimensions_.width > 0 ? dimensions_.width : widest;
    float blockH = lineHeight * static_cast<float>(lines.size());
    textSize_ = {widest, blockH};
    float boxH = dimensions_.height > 0 ? dimensions_.height : blockH;
    setContentSize({boxW, boxH});
    float top = alignedTop(vAlign_, boxH, blockH);
    for (size_t li = 0; li < lines.size(); ++li) {
        const auto& line = lines[li];
        float pen = alignedX(hAlign_, boxW, advanceOf(line));
        float lineTop = top - lineHeight * static_cast<float>(li);
        G g;
        for (size_t i = 0; i < line.size(); ++i) {
            if (!glyphOf(line[i], g)) continue;
            // A glyph without a picture, such as a space, gets no quad and no letter rectangle but
            // still moves the pen.
            if (g.src.size.width > 0 && g.src.size.height > 0) {
                // yOff runs down from the line's top, while the rectangle needs its bottom edge.
                // With lineTop 40, yOff 6 and height 20 the glyph spans 14 to 34.
                Rect dest{pen + g.xOff, lineTop - g.yOff - g.src.size.height, g.src.size.width, g.src.size.height};
                quads_.push_back({g.page, dest, g.src});
                letterRects_.push_back(dest);
            }
            pen += g.advance;
            if (i + 1 < line.size() && bmFont_) pen += bmFont_->kerning(line[i], line[i + 1]);
        }
    }
}

void Label::layoutTrueType() {
    detail::TrueTypeStyle st;
    st.fontFile = fontFile_;
    st.size = static_cast<int>(std::lround(fontSize_));
    st.color = textColor_;
    st.outline = outline_;
    st.outlineColor = outlineColor_;
    float wrap = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    st.boxWidth = static_cast<int>(std::lround(wrap));
    st.align = hAlign_ == TextHAlignment::Center ? 1 : hAlign_ == TextHAlignment::Right ? 2 : 0;
    detail::TrueTypePicture pic;
    if (!detail::renderTrueType(text_, st, pic)) {
        // With no picture the label keeps just its set dimensions; refresh has already emptied the
        // rest.
        setContentSize(dimensions_);
        return;
    }
    lineCount_ = static_cast<size_t>(pic.lineCount);
    textSize_ = {static_cast<float>(pic.textWidth), static_cast<float>(pic.height)};
    breaksWords_ = st.boxWidth > 0 && pic.widestWord > st.boxWidth;
    float w = static_cast<float>(pic.width), h = static_cast<float>(pic.height);
    float boxW = dimensions_.width > 0 ? dimensions_.width : w;
    float boxH = dimensions_.height > 0 ? dimensions_.height : h;
    setContentSize({boxW, boxH});
    // Nothing to show, but the line count and content size above still hold.
    if (pic.width == 0) return;
    rendered_ = Texture::fromPixels(pic.width, pic.height, std::move(pic.rgba));
    float top = alignedTop(vAlign_, boxH, h);
    // The rectangle is kept by its bottom edge, hence top - h.
    renderedRect_ = {alignedX(hAlign_, boxW, w), top - h, w, h};
}

void Label::draw(Renderer& r, const DrawState& s) {
    Color4B tint(s.color, s.opacity);
    if (kind_ == Kind::TrueType) {
        if (!rendered_) return;
        const Rect& d = renderedRect_;
        Vec2 c[4] = {s.transform.apply({d.minX(), d.minY()}), s.transform.apply({d.maxX(), d.minY()}),
                     s.transform.apply({d.minX(), d.maxY()}), s.transform.apply({d.maxX(), d.maxY()})};
        // The corners go bottom left, bottom right, top left, top right. The picture's first row
        // is its top, so v is 1 at the bottom corners.
        Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        r.drawQuad(rendered_.get(), c, uv, tint);
        return;
    }
    if (quads_.empty()) return;
    if (kind_ == Kind::Bitmap) {
        // The text colour multiplies the node's tint channel by channel, with 255 as one: 200 and
        // 128 give 100.
        tint.r = static_cast<uint8_t>(tint.r * textColor_.r / 255);
        tint.g = static_cast<uint8_t>(tint.g * textColor_.g / 255);
        tint.b = static_cast<uint8_t>(tint.b * textColor_.b / 255);
        tint.a = static_cast<uint8_t>(tint.a * textColor_.a / 255);
    }
    // One batch per page picture.
    std::vector<Vertex2D> v;
    std::vector<int> idx;
    // A digit map has a single picture, and layoutGlyphs gives its quads page 0.
    int pages = kind_ == Kind::Bitmap ? (bmFont_ ? bmFont_->pageCount() : 0) : 1;
    for (int page = 0; page < pages; ++page) {
        const Texture* tex = kind_ == Kind::Bitmap ? bmFont_->page(page).get() : charMap_.get();
        if (!tex) continue;
        float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        v.clear();
        idx.clear();
        for (auto& q : quads_) {
            if (q.page != page) continue;
            // Indices count from the start of this page's batch, so each quad adds the number of
            // vertices already in it.
            int base = static_cast<int>(v.size());
            float u0 = q.src.minX() / tw, u1 = q.src.maxX() / tw, v0 = q.src.minY() / th, v1 = q.src.maxY() / th;
            v.push_back({s.transform.apply({q.dest.minX(), q.dest.minY()}), tint, {u0, v1}});
            v.push_back({s.transform.apply({q.dest.maxX(), q.dest.minY()}), tint, {u1, v1}});
            v.push_back({s.transform.apply({q.dest.minX(), q.dest.maxY()}), tint, {u0, v0}});
            v.push_back({s.transform.apply({q.dest.maxX(), q.dest.maxY()}), tint, {u1, v0}});
            // Two triangles share the edge between corners 1 and 2.
            for (int k : {0, 1, 2, 2, 1, 3}) idx.push_back(base + k);
        }
        if (!v.empty())
            r.drawTriangles(tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    }
}

}  // namespace engine
