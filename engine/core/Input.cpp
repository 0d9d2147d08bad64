#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Nodes of the tree in drawing order; the listeners are read off them.
void collectInDrawOrder(const NodePtr& node, std::vector<NodePtr>& out) {
    const auto& kids = node->sortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectInDrawOrder(kids[i], out);
    out.push_back(node);
    for (; i < kids.size(); ++i) collectInDrawOrder(kids[i], out);
}

std::vector<NodePtr> frontToBack(Scene* scene) {
    std::vector<NodePtr> order;
    if (!scene) return order;
    collectInDrawOrder(scene->shared_from_this(), order);
    std::reverse(order.begin(), order.end());
    return order;
}

}  // namespace

void EventDispatcher::queueTouch(Phase phase, Vec2 loc) { queue_.push_back({false, phase, loc, KeyCode::Other, false}); }
void EventDispatcher::queueKey(KeyCode key, bool pressed) { queue_.push_back({true, Phase::Began, {}, key, pressed}); }

void EventDispatcher::dispatchQueued(Scene* running) {
    std::deque<Queued> batch;
    batch.swap(queue_);
    for (auto& q : batch) {
        if (q.isKey) dispatchKey(running, q.key, q.pressed);
        else dispatchTouch(running, q.phase, q.location);
    }
}

void EventDispatcher::dispatchTouch(Scene* running, Phase phase, Vec2 loc) {
    if (phase == Phase::Began) {
        if (touchDown_) dispatchTouch(running, Phase::Cancelled, touch_.location);
        touch_ = Touch{++nextTouchId_, loc, loc, loc};
        touchDown_ = true;
        claimed_.clear();
        for (auto& node : frontToBack(running)) {
            if (!node->isRunning()) continue;
            bool swallowed = false;
            // A copy: the handlers may remove nodes or listeners.
            auto listeners = node->getTouchListeners();
            for (auto& l : listeners) {
                if (!l->enabled || !l->onTouchBegan) continue;
                if (!node->isRunning()) break;
                if (l->onTouchBegan(touch_)) {
                    claimed_.push_back(l);
                    if (l->swallowTouches) {
                        swallowed = true;
                        break;
                    }
                }
            }
            if (swallowed) break;
        }
        return;
    }
    if (!touchDown_) return;
    touch_.previousLocation = touch_.location;
    // A cancel (the window losing focus, say) knows no place of its own.
    if (phase != Phase::Cancelled) touch_.location = loc;
    auto claimed = claimed_;
    if (phase != Phase::Moved) {
        touchDown_ = false;
        claimed_.clear();
    }
    for (auto& w : claimed) {
        auto l = w.lock();
        if (!l) continue;
        // A claimer switched off while it holds the touch hears no more of
        // it than its end, as a cancel: what its touch-down began (a
        // button's press and the click lock it took) must end.
        if (!l->enabled) {
            if (phase != Phase::Moved && l->onTouchCancelled) l->onTouchCancelled(touch_);
            continue;
        }
        switch (phase) {
            case Phase::Moved: if (l->onTouchMoved) l->onTouchMoved(touch_); break;
            case Phase::Ended: if (l->onTouchEnded) l->onTouchEnded(touch_); break;
            case Phase::Cancelled: if (l->onTouchCancelled) l->onTouchCancelled(touch_); break;
            default: break;
        }
    }
}

void EventDispatcher::dispatchKey(Scene* running, KeyCode key, bool pressed) {
    for (auto& node : frontToBack(running)) {
        if (!node->isRunning()) continue;
        auto listeners = node->getKeyListeners();
        for (auto& l : listeners) {
            if (!l->enabled) continue;
            auto& fn = pressed ? l->onKeyPressed : l->onKeyReleased;
            if (fn) fn(key);
        }
    }
}

void EventDispatcher::reset() {
    queue_.clear();
    claimed_.clear();
    touchDown_ = false;
}

}  // namespace engine
