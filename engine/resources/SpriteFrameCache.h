#pragma once
// Sprite frames by name, filled from sprite sheets: an XML property list
// (format 2) naming each frame's rectangle in one picture. A frame name is
// global: a later sheet holding the same name replaces the earlier frame.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Loads the frames of a sheet once; the picture is the sheet's
    // `textureFileName`, relative to the sheet's folder, or the explicit
    // texture (a resource name or a texture-cache key). A missing or damaged
    // sheet or picture is one warning naming the file, and no frames.
    // Answers the number of frames the sheet holds (0 on failure).
    size_t addSpriteFramesWithFile(const std::string& plist);
    size_t addSpriteFramesWithFile(const std::string& plist, const std::string& texturePath);
    // Forgets the frames the sheet added (those not replaced since).
    void removeSpriteFramesFromFile(const std::string& plist);
    bool isSheetLoaded(const std::string& plist) const { return sheets_.count(plist) != 0; }

    void addSpriteFrame(const std::string& name, SpriteFramePtr frame);
    SpriteFramePtr getSpriteFrame(const std::string& name) const;
    void removeSpriteFrame(const std::string& name);
    void removeAll();
    size_t size() const { return frames_.size(); }

private:
    size_t load(const std::string& plist, const std::string* texturePath);

    std::unordered_map<std::string, SpriteFramePtr> frames_;
    std::unordered_map<std::string, std::vector<std::pair<std::string, SpriteFramePtr>>> sheets_;  // plist -> its frames
};

// Reads the frames of a sheet without adding them anywhere (skeleton atlases
// keep theirs apart). Empty, with one warning, on failure.
std::vector<std::pair<std::string, SpriteFramePtr>> readSpriteSheet(const std::string& plist,
                                                                    const std::string* texturePath = nullptr);

}  // namespace engine
