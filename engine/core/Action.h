#pragma once
// Node actions. An action is run on one node (Node::runAction) and advanced
// by the frame loop with the fixed frame time. Durations are in seconds.
//
// Timing contract: an action run before a frame's action phase is advanced
// in that phase; one run during the action phase (from a call action, say)
// starts advancing in the next frame. A 1 s action run before frame 1 ends in
// frame 60. Containers (sequence, group, ease, repeat) drive their children
// by progress, so time left over at the end of one child carries into the
// next within the same frame.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Node;
class Action;
using ActionPtr = std::shared_ptr<Action>;

class Action {
public:
    static constexpr int INVALID_TAG = -1;
    virtual ~Action() = default;

    // Binds the action to its node and resets it to its beginning.
    virtual void startWithTarget(Node* target) { target_ = target; stopped_ = false; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Detaches from the node; a stopped action never touches its node again.
    virtual void stop() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

    Node* getTarget() const { return stopped_ ? nullptr : target_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }

    // Frame-loop bookkeeping: the action phase in which the action was run.
    unsigned long long startPhase = 0;

protected:
    Node* target_ = nullptr;
    bool stopped_ = false;
    int tag_ = INVALID_TAG;
};

// An action of known length that can be set to any progress 0..1.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // Sets the progress directly; t in 0..1.
    virtual void update(float t) = 0;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;

protected:
    explicit FiniteTimeAction(float duration) : duration_(duration) {}
    float duration_ = 0;
    double elapsed_ = 0;
    bool done_ = false;
};

using FiniteActionPtr = std::shared_ptr<FiniteTimeAction>;

// Tolerance when comparing accumulated frame time with a duration, so that
// sixty steps of 1/60 s complete exactly one second.
inline constexpr double kTimeEpsilon = 1e-5;

}  // namespace engine
