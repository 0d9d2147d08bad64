#pragma once
// Plays a frame animation on a sprite, as an action:
//   sprite->runAction(Animate::create(anim, {.delayPerFrame = 0.04f, .reversed = true}));
// Frame i of n shows from i x delay to (i + 1) x delay; the action lasts
// n x delay and ends on the last frame, or on the frame the sprite showed
// before it when asked to restore it.

#include "engine/core/Action.h"
#include "engine/resources/Animation.h"

namespace engine {

struct AnimateOptions {
    float delayPerFrame = -1;           // seconds; negative: the animation's own
    bool reversed = false;              // last frame first
    bool restoreOriginalFrame = false;  // at the end, back to the frame shown before
};

class Animate : public FiniteTimeAction {
public:
    static std::shared_ptr<Animate> create(const AnimationPtr& animation, AnimateOptions options = {});

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    const AnimationPtr& getAnimation() const { return animation_; }

private:
    Animate(const AnimationPtr& a, AnimateOptions o, float duration)
        : FiniteTimeAction(duration), animation_(a), options_(o) {}
    void show(size_t index);

    AnimationPtr animation_;
    AnimateOptions options_;
    SpriteFramePtr original_;
    long shown_ = -1;
};

}  // namespace engine
