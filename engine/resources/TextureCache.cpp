#include "engine/resources/TextureCache.h"

#include "engine/sys/Files.h"
#include "engine/sys/Log.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TexturePtr TextureCache::addImage(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    std::string full = files::fullPathFor(path);
    if (full.empty()) {
        log::warn("texture cache: no picture '%s' in the search paths", path.c_str());
        return nullptr;
    }
    auto tex = Texture::loadFromFile(full);
    if (tex) textures_[path] = tex;
    return tex;
}

void TextureCache::addTexture(const std::string& key, TexturePtr tex) {
    if (tex) textures_[key] = std::move(tex);
}

TexturePtr TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }
void TextureCache::removeAll() { textures_.clear(); }

}  // namespace engine
