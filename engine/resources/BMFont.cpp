#include "engine/resources/BMFont.h"

#include <cstdlib>
#include <sstream>

#include "engine/resources/Plist.h"
#include "engine/resources/TextureCache.h"
#include "engine/sys/Files.h"
#include "engine/sys/Log.h"

namespace engine {

namespace {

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
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t k = i;
        while (i < n && line[i] != '=' && line[i] != ' ') ++i;
        std::string key = line.substr(k, i - k);
        if (i >= n || line[i] != '=') continue;
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            size_t close = line.find('"', i + 1);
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

float num(const std::unordered_map<std::string, std::string>& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? 0.f : std::strtof(it->second.c_str(), nullptr);
}

}  // namespace

std::shared_ptr<const BMFont> BMFont::load(const std::string& fntFile) {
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
    while (std::getline(in, line)) {
        auto kv = pairsOf(line, tag);
        if (tag == "common") {
            sawCommon = true;
            font->lineHeight_ = num(kv, "lineHeight");
            font->base_ = num(kv, "base");
        } else if (tag == "page") {
            auto id = static_cast<size_t>(std::max(0.f, num(kv, "id")));
            if (id > 64) continue;  // more pages than any sane font: ignore the line
            if (pageFiles.size() <= id) pageFiles.resize(id + 1);
            pageFiles[id] = kv["file"];
        } else if (tag == "char") {
            BMGlyph g;
            g.rect = {num(kv, "x"), num(kv, "y"), num(kv, "width"), num(kv, "height")};
            g.xOffset = num(kv, "xoffset");
            g.yOffset = num(kv, "yoffset");
            g.xAdvance = num(kv, "xadvance");
            g.page = static_cast<int>(num(kv, "page"));
            font->glyphs_[static_cast<uint32_t>(num(kv, "id"))] = g;
        } else if (tag == "kerning") {
            uint64_t key = (static_cast<uint64_t>(num(kv, "first")) << 32) | static_cast<uint32_t>(num(kv, "second"));
            font->kerning_[key] = num(kv, "amount");
        }
    }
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
        font->pages_.push_back(std::move(tex));
    }
    cache()[fntFile] = font;
    return font;
}

void BMFont::clearCache() { cache().clear(); }

const BMGlyph* BMFont::glyph(uint32_t c) const {
    auto it = glyphs_.find(c);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BMFont::kerning(uint32_t first, uint32_t second) const {
    auto it = kerning_.find((static_cast<uint64_t>(first) << 32) | second);
    return it == kerning_.end() ? 0.f : it->second;
}

const TexturePtr& BMFont::page(int i) const {
    static const TexturePtr none;
    return i >= 0 && static_cast<size_t>(i) < pages_.size() ? pages_[static_cast<size_t>(i)] : none;
}

}  // namespace engine
