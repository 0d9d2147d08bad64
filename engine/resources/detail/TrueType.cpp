/*
 * Turns UTF-8 text into one RGBA picture with SDL_ttf: the text is decoded to code points, split
 * into lines, and each line is encoded again, rendered and blended into a shared buffer. Wrapping
 * works on code points, so a break cannot fall inside a multi-byte character. The wrapper knows
 * nothing of fonts; it is handed a measure that includes the outline margin, and the same measure
 * later sets the alignment. Fonts are opened on first use and kept in a static cache for later
 * calls.
 */
#include "engine/resources/detail/TrueType.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/sys/Files.h"
#include "engine/sys/Log.h"

namespace engine::detail {

// The lead byte gives the length and the top bits, and each following byte adds six more: C3 A9
// starts as 3, then (3 << 6) | 0x29 = E9. Bad input never fails the call but leaves U+FFFD in the
// result.
std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) cp = c;
        else if ((c >> 5) == 6) { cp = c & 0x1F; len = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; len = 3; }
        else if ((c >> 3) == 30) { cp = c & 0x07; len = 4; }
        else { out.push_back(0xFFFD); ++i; continue; }
        // A sequence cut off by the end of the string becomes one U+FFFD and ends the decoding.
        if (i + len > s.size()) { out.push_back(0xFFFD); break; }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only the lead byte is skipped, so the byte that broke it is read
        // on its own: C3 41 gives U+FFFD, then 'A'.
        i += ok ? len : 1;
    }
    return out;
}

// The size of the code point picks one to four bytes, with six bits in each byte after the first:
// U+20AC becomes E2 82 AC.
std::string encodeUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) { out += static_cast<char>(0xC0 | (c >> 6)); out += static_cast<char>(0x80 | (c & 0x3F)); }
        else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Each '\n' ends a paragraph, which is then filled greedily. Empty text gives one empty line, and
// a trailing '\n' adds one.
std::vector<std::u32string> wrapLines(const std::u32string& text, float maxWidth,
                                      const std::function<float(const std::u32string&)>& width) {
    std::vector<std::u32string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find(U'\n', start);
        std::u32string para = text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        if (maxWidth <= 0 || width(para) <= maxWidth) {
            lines.push_back(para);
        } else {
            std::u32string line;
            size_t i = 0;
            while (i < para.size()) {
                // The next word with the spaces before it.
                size_t j = i;
                while (j < para.size() && para[j] == U' ') ++j;
                while (j < para.size() && para[j] != U' ') ++j;
                std::u32string word = para.substr(i, j - i);
                // The spaces count only if the word stays on this line. With one unit per
                // character and a limit of 5, "aa bb cc" gives "aa bb" and "cc".
                if (width(line + word) <= maxWidth) {
                    line += word;
                    i = j;
                    continue;
                }
                if (!line.empty()) {
                    lines.push_back(line);
                    line.clear();
                    while (i < para.size() && para[i] == U' ') ++i;  // no spaces at a line's start
                    // The word is tried again with an empty line, so the next pass must either
                    // place it or break it.
                    continue;
                }
                // A word wider than the box: as many characters as fit (at least one).
                size_t k = i + 1;
                while (k < j && width(para.substr(i, k + 1 - i)) <= maxWidth) ++k;
                lines.push_back(para.substr(i, k - i));
                // The rest of a broken word goes round again and can share its line with what
                // follows: at a limit of 3, "abcdefg h" gives "abc", "def", "g h".
                i = k;
            }
            if (!line.empty()) lines.push_back(line);
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}

namespace {

// Open fonts live for the run and close at exit, before the font engine stops.
struct OpenFonts {
    // The outline is part of the key because it is set on the font itself, so plain and outlined
    // text need separate handles.
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
    ~OpenFonts() {
        for (auto& [key, f] : fonts) TTF_CloseFont(f);
        if (TTF_WasInit()) TTF_Quit();
    }
};

// The cache owns the returned font, so callers must not close it. Null means it could not be
// opened; failures are not cached, so a later call tries again, but the warning is not repeated.
TTF_Font* openFont(const std::string& file, int size, int outline) {
    static OpenFonts open;
    auto& fonts = open.fonts;
    static std::set<std::string> reported;
    auto key = std::make_tuple(file, size, outline);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (reported.insert("").second) log::warn("text: the font engine cannot start: %s", TTF_GetError());
        return nullptr;
    }
    std::string path = files::fullPathFor(file);
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) {
        if (reported.insert(file).second) log::warn("text: cannot open the font '%s': %s", file.c_str(), TTF_GetError());
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts[key] = f;
    return f;
}

// Copies a rendered line over the picture at (x, y), alpha-blended.
void blit(SDL_Surface* line, TrueTypePicture& out, int x, int y) {
    // RGBA32 fixes the byte order as R, G, B, A on every platform, which the indexing below relies
    // on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        int ty = y + row;
        // Pixels outside the picture are skipped; x can be negative when a single character is
        // wider than the box and the line is centred or right-aligned.
        if (ty < 0 || ty >= out.height) continue;
        const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch;
        for (int col = 0; col < rgba->w; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= out.width) continue;
            const uint8_t* s = src + col * 4;
            uint8_t* d = &out.rgba[(static_cast<size_t>(ty) * out.width + tx) * 4];
            unsigned sa = s[3], da = d[3];
            // Source-over with colours not premultiplied, hence the division by the resulting
            // alpha. White at alpha 128 over opaque black gives 128 + 127 = 255 and a grey of 128.
            unsigned oa = sa + da * (255 - sa) / 255;
            // Both pixels are fully transparent; going on would divide by zero.
            if (oa == 0) continue;
            for (int k = 0; k < 3; ++k)
                d[k] = static_cast<uint8_t>((s[k] * sa + d[k] * da * (255 - sa) / 255) / oa);
            d[3] = static_cast<uint8_t>(oa);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

}  // namespace

bool renderTrueType(const std::string& utf8, const TrueTypeStyle& st, TrueTypePicture& out) {
    out = {};
    if (utf8.empty()) return true;  // nothing to draw needs no font
    TTF_Font* font = openFont(st.fontFile, std::max(1, st.size), 0);
    if (!font) return false;
    // If this one fails to open, the text is still drawn without its outline, though the margin
    // stays reserved.
    TTF_Font* outlined = st.outline > 0 ? openFont(st.fontFile, std::max(1, st.size), st.outline) : nullptr;
    auto measure = [&](const std::u32string& s) {
        int w = 0, h = 0;
        std::string u = encodeUtf8(s);
        if (!u.empty()) TTF_SizeUTF8(font, u.c_str(), &w, &h);
        // Only the plain font is measured and the margin added on both sides: 100 pixels with an
        // outline of 2 count as 104.
        return static_cast<float>(w + 2 * st.outline);
    };
    auto lines = wrapLines(decodeUtf8(utf8), static_cast<float>(st.boxWidth), measure);
    int lineSkip = TTF_FontLineSkip(font);
    int widest = 0;
    std::vector<int> widths;
    for (auto& l : lines) {
        widths.push_back(static_cast<int>(measure(l)));
        widest = std::max(widest, widths.back());
    }
    out.textWidth = widest;
    if (st.boxWidth > 0) {
        std::u32string all = decodeUtf8(utf8), word;
        // Runs one step past the end so that the last word is measured too.
        for (size_t i = 0; i <= all.size(); ++i) {
            if (i == all.size() || all[i] == U' ' || all[i] == U'\n') {
                if (!word.empty()) out.widestWord = std::max(out.widestWord, static_cast<int>(measure(word)));
                word.clear();
            } else {
                word += all[i];
            }
        }
    }
    out.width = st.boxWidth > 0 ? st.boxWidth : widest;
    // The margin is added once for the whole picture, not per line: 3 lines at a skip of 30 with
    // an outline of 2 give 94.
    out.height = static_cast<int>(lines.size()) * lineSkip + 2 * st.outline;
    out.lineCount = static_cast<int>(lines.size());
    // Reached, for example, by text of nothing but '\n' with no box and no outline. This is a
    // success with no pixels, while the line count stays set.
    if (out.width <= 0 || out.height <= 0) {
        out.width = out.height = 0;
        return true;
    }
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string u = encodeUtf8(lines[i]);
        // An empty line draws nothing but keeps its height, since y comes from the line's index.
        if (u.empty()) continue;
        // In a box of 200, a line of 120 starts at 40 when centred and at 80 when right-aligned.
        int x = st.align == 1 ? (out.width - widths[i]) / 2 : st.align == 2 ? out.width - widths[i] : 0;
        int y = static_cast<int>(i) * lineSkip;
        // The outline goes first, so that the fill covers its inner part.
        if (outlined) {
            SDL_Color oc{st.outlineColor.r, st.outlineColor.g, st.outlineColor.b, st.outlineColor.a};
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(outlined, u.c_str(), oc)) {
                blit(s, out, x, y);
                SDL_FreeSurface(s);
            }
        }
        SDL_Color c{st.color.r, st.color.g, st.color.b, st.color.a};
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, u.c_str(), c)) {
            // The outlined glyphs extend beyond the plain ones by the outline, so the fill is
            // shifted by that much to sit in their middle.
            blit(s, out, x + st.outline, y + st.outline);
            SDL_FreeSurface(s);
        }
    }
    return true;
}

}  // namespace engine::detail
