/*
 * Reads bitmap font descriptions in text form and keeps the finished fonts by file name. load
 * splits each line into key=value pairs with pairsOf, takes bounded numbers from them through num
 * and index, and stores glyphs, kerning and page names as they come, so these kinds of line may be
 * mixed in any order. Page pictures are fetched through TextureCache only after the whole text has
 * been read. A font enters the cache only once it is complete; the lookup methods then answer from
 * it without changing it.
 */
#include "engine/resources/BMFont.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/resources/Plist.h"
#include "engine/resources/TextureCache.h"
#include "engine/sys/Files.h"
#include "engine/sys/Log.h"
#include "engine/sys/Numbers.h"

namespace engine {

namespace {

constexpr uint32_t kMaxPages = 65;  // more pages than any sane font
constexpr uint32_t kMaxCodePoint = 0x10FFFF;

std::unordered_map<std::string, std::shared_ptr<const BMFont>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const BMFont>> c;
    return c;
}

// The key=value pairs of one line; values may be quoted.
std::unordered_map<std::string, std::string> pairsOf(const std::string& line, std::string& tag) {
    std::unordered_map<std::string, std::string> out;
    size_t i = 0, n = line.size();
    while (i < n && line[i] == ' ') ++i;
    size_t start = i;
    while (i < n && line[i] != ' ') ++i;
    tag = line.substr(start, i - start);
    // Each turn takes one pair and leaves i just past it. For id=65 the key runs up to the '=' and
    // the value up to the next space.
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t k = i;
        while (i < n && line[i] != '=' && line[i] != ' ') ++i;
        std::string key = line.substr(k, i - k);
        // A word without '=' is dropped; i has already moved past it, so the loop still advances.
        if (i >= n || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            // An unclosed quote takes the rest of the line. i then becomes n + 1, which is why the
            // loops test i < n and not i != n.
            if (close == std::string::npos) close = n;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t v = i;
            while (i < n && line[i] != ' ' && line[i] != '\r') ++i;
            value = line.substr(v, i - v);
        }
        out[key] = value;
    }
    return out;
}

// Glyph metrics and positions in pixels: a page is never larger than this.
constexpr float kMaxPixels = 65536;

// The number, bounded to what a font can mean; false (and 0) when it is
// out of range or not a number, which the caller reports.
float num(const std::unordered_map<std::string, std::string>& m, const char* key, bool& bad) {
    auto it = m.find(key);
    // A missing key reads as 0 and is not marked bad, so a char line without xoffset is still
    // accepted.
    if (it == m.end()) return 0.f;
    float v = std::strtof(it->second.c_str(), nullptr);
    if (std::isfinite(v) && std::fabs(v) <= kMaxPixels) return v;
    bad = true;
    return 0.f;
}

// A code point, a page or a glyph id: a whole number in [0, hi].
std::optional<uint32_t> index(const std::unordered_map<std::string, std::string>& m, const char* key, uint32_t hi) {
    auto it = m.find(key);
    // Missing counts as 0 here too: a char line without a page lies on page 0.
    if (it == m.end()) return 0;
    return toIntChecked<uint32_t>(std::strtod(it->second.c_str(), nullptr), 0, hi);
}

}  // namespace

std::shared_ptr<const BMFont> BMFont::load(const std::string& fntFile) {
    // Only finished fonts are found here. A font that failed is read again, and warned about
    // again, on the next call.
    if (auto it = cache().find(fntFile); it != cache().end()) return it->second;
    auto text = files::getStringFromFile(fntFile);
    if (!text) {
        log::warn("bitmap font: cannot read '%s'", fntFile.c_str());
        return nullptr;
    }
    auto font = std::make_shared<BMFont>();
    std::vector<std::string> pageFiles;
    bool sawCommon = false;
    std::istringstream in(*text);
    std::string line, tag;
    // Lines with numbers out of range are skipped, and counted for one
    // warning at the end.
    int refused = 0;
    while (std::getline(in, line)) {
        auto kv = pairsOf(line, tag);
        bool bad = false;
        if (tag == "common") {
            sawCommon = true;
            font->lineHeight_ = num(kv, "lineHeight", bad);
            font->base_ = num(kv, "base", bad);
        } else if (tag == "page") {
            auto id = index(kv, "id", kMaxPages - 1);
            if (!id) {
                ++refused;
                continue;
            }
            // Pages may come out of order, so the list grows to the highest id seen. Ids 0 and 2
            // alone make three entries with an empty name at 1, and that gap fails the load below.
            // The bound on id keeps the list at 65 entries or fewer.
            if (pageFiles.size() <= *id) pageFiles.resize(*id + 1);
            pageFiles[*id] = kv["file"];
        } else if (tag == "char") {
            BMGlyph g;
            g.rect = {num(kv, "x", bad), num(kv, "y", bad), num(kv, "width", bad), num(kv, "height", bad)};
            g.xOffset = num(kv, "xoffset", bad);
            g.yOffset = num(kv, "yoffset", bad);
            g.xAdvance = num(kv, "xadvance", bad);
            auto page = index(kv, "page", kMaxPages - 1);
            auto id = index(kv, "id", kMaxCodePoint);
            if (bad || !page || !id) {
                ++refused;
                continue;
            }
            g.page = static_cast<int>(*page);
            // A repeated id overwrites the earlier glyph.
            font->glyphs_[*id] = g;
        } else if (tag == "kerning") {
            auto first = index(kv, "first", kMaxCodePoint), second = index(kv, "second", kMaxCodePoint);
            float amount = num(kv, "amount", bad);
            if (bad || !first || !second) {
                ++refused;
                continue;
            }
            // The pair is packed into one key, the first character in the high 32 bits and the
            // second in the low 32. The order matters: 65 then 86 is another entry than 86 then
            // 65. kerning() must build its key the same way.
            font->kerning_[(static_cast<uint64_t>(*first) << 32) | *second] = amount;
        }
        if (bad) ++refused;
    }
    if (refused > 0)
        log::warn("bitmap font: '%s' has %d lines with numbers out of range; they are skipped", fntFile.c_str(), refused);
    if (!sawCommon || font->glyphs_.empty() || pageFiles.empty()) {
        log::warn("bitmap font: '%s' is damaged (no line metrics, glyphs or pages)", fntFile.c_str());
        return nullptr;
    }
    std::string dir = directoryOf(fntFile);
    for (auto& file : pageFiles) {
        std::string error;
        TexturePtr tex = file.empty() ? nullptr : TextureCache::instance().addImage(dir + file, &error);
        if (!tex) {
            log::warn("bitmap font: '%s' has no page picture '%s' %s", fntFile.c_str(), (dir + file).c_str(),
                      error.c_str());
            return nullptr;
        }
        // Pushed in order of id, so a glyph's page number is its index in pages_.
        font->pages_.push_back(std::move(tex));
    }
    cache()[fntFile] = font;
    return font;
}

// Fonts still held elsewhere live on through their shared pointers; the next load reads the file
// anew.
void BMFont::clearCache() { cache().clear(); }

// The pointer leads into the font's own map, so it must not outlive the font.
const BMGlyph* BMFont::glyph(uint32_t c) const {
    auto it = glyphs_.find(c);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BMFont::kerning(uint32_t first, uint32_t second) const {
    auto it = kerning_.find((static_cast<uint64_t>(first) << 32) | second);
    return it == kerning_.end() ? 0.f : it->second;
}

// Returns a reference, so an index out of range needs a lasting null pointer to refer to.
const TexturePtr& BMFont::page(int i) const {
    static const TexturePtr none;
    return i >= 0 && static_cast<size_t>(i) < pages_.size() ? pages_[static_cast<size_t>(i)] : none;
}

}  // namespace engine
