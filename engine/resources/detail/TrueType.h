#pragma once
// Text drawn with a TrueType font into a picture (over SDL_ttf). For the
// engine's labels only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine::detail {

struct TrueTypeStyle {
    std::string fontFile;  // resource name
    int size = 24;         // pixels (design units)
    Color4B color{255, 255, 255, 255};
    int outline = 0;       // pixels around each glyph; 0 for none
    Color4B outlineColor{0, 0, 0, 255};
    int boxWidth = 0;      // wrap at this width and align within it; 0 for neither
    int align = 0;         // 0 left, 1 centre, 2 right
};

struct TrueTypePicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
    int lineCount = 0;
    int textWidth = 0;    // the widest line, outline included (not the box)
    int widestWord = 0;   // the widest word, outline included: above the box
                          // width, a word was broken
};

// Lines break at '\n' and, with a box width, between words (inside a word
// too long for the box). False, with one warning per font file, when the
// font cannot be opened.
bool renderTrueType(const std::string& utf8, const TrueTypeStyle& style, TrueTypePicture& out);

// Splits text into lines no wider than maxWidth (0: no limit) as measured by
// `width`, breaking between words and, for a word too long, inside it.
std::vector<std::u32string> wrapLines(const std::u32string& text, float maxWidth,
                                      const std::function<float(const std::u32string&)>& width);

std::u32string decodeUtf8(const std::string& s);
std::string encodeUtf8(const std::u32string& s);

}  // namespace engine::detail
