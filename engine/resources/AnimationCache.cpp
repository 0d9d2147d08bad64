/*
 * Keeps animations under string names in one process-wide map, built on first use. Adding under a
 * taken name replaces its entry, a null animation is ignored, and an unknown name gives null.
 */
#include "engine/resources/AnimationCache.h"

namespace engine {

AnimationCache& AnimationCache::instance() {
    static AnimationCache cache;
    return cache;
}

void AnimationCache::addAnimation(const AnimationPtr& animation, const std::string& name) {
    if (animation) animations_[name] = animation;
}

AnimationPtr AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second;
}

void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }
void AnimationCache::removeAll() { animations_.clear(); }

}  // namespace engine
