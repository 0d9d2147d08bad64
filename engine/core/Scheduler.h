#pragma once
// Timers and per-frame updates. Intervals are in seconds of game time (the
// frame loop advances 1/60 s per frame). A timer with interval 0 fires every
// frame. A timer may cancel itself, or any other, from its own callback.
// Timers added while timers are firing first fire in the next frame.

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Node;
using TimerId = long long;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = ~0u;

    // A global timer: it lives until unscheduled or until reset().
    // `repeat` counts the firings after the first (0 fires once).
    TimerId schedule(std::function<void(float)> fn, float interval, unsigned repeat = kRepeatForever,
                     float delay = -1);
    // A timer owned by a node: it fires only while the node runs and is not
    // paused, and it is gone once the node is destroyed or cleaned up.
    TimerId scheduleFor(const std::shared_ptr<Node>& owner, std::function<void(float)> fn, float interval,
                        unsigned repeat = kRepeatForever, float delay = -1);
    void unschedule(TimerId id);
    bool isScheduled(TimerId id) const;

    // Per-frame update of a node, lower priority first; one per node.
    void scheduleUpdate(const std::shared_ptr<Node>& node, int priority, std::function<void(float)> fn);
    void unscheduleUpdate(const Node* node);

    // Frame-loop phases.
    void fireTimers(float dt);
    void runUpdates(float dt);

    size_t timerCount() const;
    void reset();

private:
    struct Timer {
        TimerId id = 0;
        std::function<void(float)> fn;
        double interval = 0;
        double elapsed = 0;
        double delay = 0;  // first firing after this long (interval when negative)
        bool waitingFirst = true;
        unsigned remaining = 0;  // firings left after the next one
        bool owned = false;
        std::weak_ptr<Node> owner;
        bool cancelled = false;
        unsigned long long phase = 0;  // timer phase in which it was added
    };
    struct Update {
        std::weak_ptr<Node> node;
        const Node* key = nullptr;
        int priority = 0;
        unsigned long long order = 0;
        std::function<void(float)> fn;
        bool cancelled = false;
        unsigned long long phase = 0;
    };

    TimerId add(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                const std::shared_ptr<Node>& owner);
    bool ownerBlocks(const Timer& t, bool& dead) const;

    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<Update>> updates_;
    TimerId nextId_ = 1;
    unsigned long long timerPhase_ = 0, updatePhase_ = 0, updateOrder_ = 0;
    bool updatesDirty_ = false;
};

}  // namespace engine
