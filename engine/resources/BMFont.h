#pragma once
// A bitmap font in the AngelCode BMFont text format: glyph rectangles on
// one or more page pictures, with line metrics and kerning. Loaded once per
// file and shared by every label that uses it.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Texture.h"

namespace engine {

struct BMGlyph {
    Rect rect;      // on its page, pixels, origin top-left
    float xOffset = 0, yOffset = 0;  // from the pen to the picture's top-left, y down
    float xAdvance = 0;
    int page = 0;
};

class BMFont {
public:
    // Cached by name; nothing, with one warning naming the file, when the
    // font or one of its pages cannot be read.
    static std::shared_ptr<const BMFont> load(const std::string& fntFile);
    static void clearCache();

    float lineHeight() const { return lineHeight_; }
    float base() const { return base_; }
    const BMGlyph* glyph(uint32_t codepoint) const;
    float kerning(uint32_t first, uint32_t second) const;
    const TexturePtr& page(int i) const;
    int pageCount() const { return static_cast<int>(pages_.size()); }

private:
    float lineHeight_ = 0, base_ = 0;
    std::unordered_map<uint32_t, BMGlyph> glyphs_;
    std::unordered_map<uint64_t, float> kerning_;
    std::vector<TexturePtr> pages_;
};

}  // namespace engine
