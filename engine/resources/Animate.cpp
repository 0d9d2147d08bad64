/*
 * Turns an action's progress from 0 to 1 into a frame index and sets that frame on the target
 * sprite. Starting remembers the sprite's frame, updates go through show(), and the end or an
 * early stop may put the remembered frame back. A target that is no Sprite is left alone.
 */
#include "engine/resources/Animate.h"

#include <cmath>

#include "engine/resources/Sprite.h"

namespace engine {

std::shared_ptr<Animate> Animate::create(const AnimationPtr& animation, AnimateOptions options) {
    float delay = options.delayPerFrame >= 0 ? options.delayPerFrame : animation ? animation->getDelayPerFrame() : 0;
    size_t n = animation ? animation->getFrameCount() : 0;
    options.delayPerFrame = delay;
    return std::shared_ptr<Animate>(new Animate(animation, options, delay * static_cast<float>(n)));
}

void Animate::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    // Must be read before show(0) replaces it.
    original_ = sprite ? sprite->getSpriteFrame() : nullptr;
    shown_ = -1;
    if (animation_ && animation_->getFrameCount()) show(0);
}

void Animate::show(size_t index) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || stopped_ || static_cast<long>(index) == shown_) return;
    const auto& frames = animation_->getFrames();
    // shown_ holds the index before this reversal. The index must be below the frame count, or the
    // subtraction wraps around.
    size_t i = options_.reversed ? frames.size() - 1 - index : index;
    sprite->setSpriteFrame(frames[i]);
    shown_ = static_cast<long>(index);
}

void Animate::update(float t) {
    if (!animation_ || animation_->getFrameCount() == 0 || stopped_) return;
    size_t n = animation_->getFrameCount();
    if (t >= 1) {
        if (options_.restoreOriginalFrame && original_) {
            if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(original_);
            shown_ = -1;
        } else {
            show(n - 1);
        }
        return;
    }
    // The small bias keeps accumulated frame time from landing a hair short
    // of a frame boundary.
    auto index = static_cast<size_t>(std::floor(t * static_cast<float>(n) + 1e-4f));
    // With n = 5, t = 0.99999 gives 5 after the bias, one past the end, hence the limit to 4.
    show(std::min(index, n - 1));
}

// Stopped early, a restoring animation still leaves the original frame.
void Animate::stop() {
    if (!stopped_ && options_.restoreOriginalFrame && original_)
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(original_);
    FiniteTimeAction::stop();
}

}  // namespace engine
