/*
 * Reads sprite sheets into frames and keeps them under global names. Two maps share the same frame
 * objects: one finds a frame by name, the other remembers what each sheet brought, so that a sheet
 * can be taken out again. Reading is separate from storing, which lets skeletons use the same
 * reader for private atlases.
 */
#include "engine/resources/SpriteFrameCache.h"

#include "engine/resources/Plist.h"
#include "engine/resources/TextureCache.h"
#include "engine/sys/Log.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

std::vector<std::pair<std::string, SpriteFramePtr>> readSpriteSheet(const std::string& plist,
                                                                    const std::string* texturePath) {
    std::vector<std::pair<std::string, SpriteFramePtr>> out;
    auto root = loadPlistFile(plist, "sprite sheet");
    if (!root) return out;
    const PlistValue& frames = (*root)["frames"];
    if (!frames.isDict()) {
        log::warn("sprite sheet: '%s' has no frames dictionary", plist.c_str());
        return out;
    }
    std::string texName;
    // An explicit texture is used exactly as given; the sheet's folder and metadata play no part.
    if (texturePath) {
        texName = *texturePath;
    } else {
        const PlistValue& meta = (*root)["metadata"];
        std::string file = meta["textureFileName"].asString();
        if (file.empty()) file = meta["realTextureFileName"].asString();
        if (!file.empty()) {
            texName = directoryOf(plist) + file;
        } else {
            // No picture named: the picture beside the sheet with its stem.
            texName = plist;
            auto dot = texName.find_last_of('.');
            // The dot must lie inside the file name and not start it. "ui/hero.plist" becomes
            // "ui/hero.png", while "v1.2/hero" keeps its folder's dot and becomes "v1.2/hero.png".
            // With no slash, npos + 1 wraps to 0, so the test still works.
            if (dot != std::string::npos && dot > texName.find_last_of('/') + 1) texName.resize(dot);
            texName += ".png";
        }
    }
    std::string error;
    // Passing error keeps the texture cache from logging its own warning beside the one below.
    TexturePtr tex = TextureCache::instance().addImage(texName, &error);
    if (!tex) {
        log::warn("sprite sheet: '%s' has no picture '%s' (%s)", plist.c_str(), texName.c_str(), error.c_str());
        return out;
    }
    for (auto& [name, d] : frames.entries()) {
        if (!d.isDict()) continue;
        auto f = std::make_shared<SpriteFrame>();
        // Every frame holds the picture, which also keeps TextureCache::dropUnused from dropping
        // it.
        f->texture = tex;
        f->rect = d["frame"].asRect();
        f->rotated = d["rotated"].asBool();
        f->offset = d["offset"].asVec2();
        f->originalSize = d.has("sourceSize") ? d["sourceSize"].asSize() : f->rect.size;
        // One unusable dimension discards both, so the size never mixes two sources.
        if (f->originalSize.width <= 0 || f->originalSize.height <= 0) f->originalSize = f->rect.size;
        out.emplace_back(name, std::move(f));
    }
    return out;
}

// A sheet already loaded answers its count at once, and a texturePath given then has no effect.
// Failures are not recorded, so a later call tries again.
size_t SpriteFrameCache::load(const std::string& plist, const std::string* texturePath) {
    if (auto it = sheets_.find(plist); it != sheets_.end()) return it->second.size();
    auto frames = readSpriteSheet(plist, texturePath);
    if (frames.empty()) return 0;
    for (auto& [name, f] : frames) frames_[name] = f;
    size_t n = frames.size();
    sheets_[plist] = std::move(frames);
    return n;
}

size_t SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return load(plist, nullptr); }

size_t SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& texturePath) {
    return load(plist, &texturePath);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = sheets_.find(plist);
    if (it == sheets_.end()) return;
    for (auto& [name, f] : it->second) {
        auto found = frames_.find(name);
        // Compares the frame object, not just the name: if sheet B replaced A's "star", removing A
        // leaves B's in place.
        if (found != frames_.end() && found->second == f) frames_.erase(found);
    }
    sheets_.erase(it);
}

void SpriteFrameCache::addSpriteFrame(const std::string& name, SpriteFramePtr frame) {
    if (frame) frames_[name] = std::move(frame);
}

SpriteFramePtr SpriteFrameCache::getSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

// The sheet stays listed as loaded, so adding it again does not bring this frame back.
void SpriteFrameCache::removeSpriteFrame(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeAll() {
    frames_.clear();
    sheets_.clear();
}

}  // namespace engine
