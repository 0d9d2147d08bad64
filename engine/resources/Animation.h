#pragma once
// A frame animation: sprite frames shown one after another, each for the
// same time. Played on a sprite by the Animate action.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteFrame.h"

namespace engine {

class Animation {
public:
    static std::shared_ptr<Animation> create(std::vector<SpriteFramePtr> frames, float delayPerFrame);
    // Frames named by a printf pattern with one integer ("huo_daiji_%02d.png")
    // for first..last inclusive, from the loaded sheets. Frames that no
    // loaded sheet holds are left out, with one warning naming them.
    static std::shared_ptr<Animation> createWithPattern(const std::string& pattern, int first, int last,
                                                        float delayPerFrame);

    const std::vector<SpriteFramePtr>& getFrames() const { return frames_; }
    size_t getFrameCount() const { return frames_.size(); }
    // Seconds.
    float getDelayPerFrame() const { return delay_; }
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }

private:
    std::vector<SpriteFramePtr> frames_;
    float delay_ = 0;
};

using AnimationPtr = std::shared_ptr<Animation>;

}  // namespace engine
