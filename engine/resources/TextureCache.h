#pragma once
// Pictures by key. A key is usually the resource name the picture was loaded
// from; any text key can hold a picture made in code or downloaded.

#include <string>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& instance();

    // Loads once by resource name; nothing (and a warning) when missing.
    TexturePtr addImage(const std::string& path);
    void addTexture(const std::string& key, TexturePtr tex);
    TexturePtr getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeAll();
    size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, TexturePtr> textures_;
};

}  // namespace engine
