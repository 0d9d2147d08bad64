#pragma once
// One touch stream for the whole program: the window's mouse, a phone's
// finger and scripted input all arrive here as single touches. Locations are
// in design units (see View). Listeners are attached to nodes and receive
// events in drawing order, front-most first, while their node is in the
// running scene.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Node;
class Scene;

struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;

    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getDelta() const { return location - previousLocation; }
};

class TouchListener {
public:
    static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }

    // Answer true to claim the touch: only claimers get its moves and end.
    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;
    // A claiming listener that swallows keeps the touch from those behind it.
    bool swallowTouches = false;
    bool enabled = true;
};

enum class KeyCode { Back, Menu, Other };

class KeyListener {
public:
    static std::shared_ptr<KeyListener> create() { return std::make_shared<KeyListener>(); }
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
    bool enabled = true;
};

class EventDispatcher {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    // Queued now, delivered in the next frame's input phase. A cancelled
    // touch ends where it last was; its location here is not used.
    void queueTouch(Phase phase, Vec2 designLocation);
    void queueKey(KeyCode key, bool pressed);

    // Input phase of the frame loop.
    void dispatchQueued(Scene* running);
    // Delivers one event at once (tests).
    void dispatchTouch(Scene* running, Phase phase, Vec2 designLocation);
    void dispatchKey(Scene* running, KeyCode key, bool pressed);

    bool isTouchDown() const { return touchDown_; }
    void reset();

private:
    struct Queued {
        bool isKey;
        Phase phase;
        Vec2 location;
        KeyCode key;
        bool pressed;
    };
    std::deque<Queued> queue_;
    Touch touch_;
    bool touchDown_ = false;
    int nextTouchId_ = 0;
    std::vector<std::weak_ptr<TouchListener>> claimed_;
};

}  // namespace engine
