#pragma once
// Sprite frames by name, filled from sprite sheets.

#include <string>
#include <unordered_map>

#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    void addSpriteFrame(const std::string& name, SpriteFramePtr frame);
    SpriteFramePtr getSpriteFrame(const std::string& name) const;
    void removeSpriteFrame(const std::string& name);
    void removeAll();
    size_t size() const { return frames_.size(); }

private:
    std::unordered_map<std::string, SpriteFramePtr> frames_;
};

}  // namespace engine
