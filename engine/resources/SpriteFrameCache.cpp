#include "engine/resources/SpriteFrameCache.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::addSpriteFrame(const std::string& name, SpriteFramePtr frame) {
    if (frame) frames_[name] = std::move(frame);
}

SpriteFramePtr SpriteFrameCache::getSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrame(const std::string& name) { frames_.erase(name); }
void SpriteFrameCache::removeAll() { frames_.clear(); }

}  // namespace engine
