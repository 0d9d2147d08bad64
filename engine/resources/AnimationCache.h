#pragma once
// Frame animations kept by name for the whole run.

#include <string>
#include <unordered_map>

#include "engine/resources/Animation.h"

namespace engine {

class AnimationCache {
public:
    static AnimationCache& instance();

    void addAnimation(const AnimationPtr& animation, const std::string& name);
    // Nothing when no animation has that name.
    AnimationPtr getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAll();

private:
    std::unordered_map<std::string, AnimationPtr> animations_;
};

}  // namespace engine
