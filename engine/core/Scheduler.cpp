/*
 * Runs timers and per-frame updates from two lists, each advanced by its own call. Cancelling only
 * marks an entry; the marked ones are erased at the end of a pass, so callbacks may add or cancel
 * entries while a pass walks its snapshot. Each entry records the phase in which it was added,
 * which holds it back until a later pass. Nodes are held weakly, and their entries wait while the
 * node is paused or not running.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace engine {

TimerId Scheduler::add(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                       const std::shared_ptr<Node>& owner) {
    auto t = std::make_shared<Timer>();
    t->id = nextId_++;
    t->fn = std::move(fn);
    t->interval = std::max(0.f, interval);
    // A negative delay means one full interval; zero makes the first firing due on the first pass
    // that reaches the timer.
    t->delay = delay < 0 ? t->interval : delay;
    t->remaining = repeat;
    t->owned = owner != nullptr;
    t->owner = owner;
    t->phase = timerPhase_;
    timers_.push_back(t);
    return t->id;
}

TimerId Scheduler::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay) {
    return add(std::move(fn), interval, repeat, delay, nullptr);
}

TimerId Scheduler::scheduleFor(const std::shared_ptr<Node>& owner, std::function<void(float)> fn, float interval,
                               unsigned repeat, float delay) {
    return add(std::move(fn), interval, repeat, delay, owner);
}

void Scheduler::unschedule(TimerId id) {
    for (auto& t : timers_)
        if (t->id == id) t->cancelled = true;
}

bool Scheduler::isScheduled(TimerId id) const {
    for (auto& t : timers_)
        if (t->id == id && !t->cancelled) return true;
    return false;
}

// Sets dead only when an owner existed and is gone, which lets the caller drop the timer instead
// of merely skipping it.
bool Scheduler::ownerBlocks(const Timer& t, bool& dead) const {
    dead = false;
    if (!t.owned) return false;
    auto owner = t.owner.lock();
    if (!owner) {
        dead = true;
        return true;
    }
    return !owner->isRunning() || owner->isPaused();
}

void Scheduler::fireTimers(float dt) {
    ++timerPhase_;
    auto snapshot = timers_;
    for (auto& t : snapshot) {
        if (t->cancelled || t->phase >= timerPhase_) continue;
        bool dead;
        if (ownerBlocks(*t, dead)) {
            if (dead) t->cancelled = true;
            continue;
        }
        // Reached only when the owner does not block, so a paused node's timers keep their elapsed
        // time.
        t->elapsed += dt;
        // Catch up at most a few firings so a long interval never turns
        // into a burst; with the fixed frame time this never triggers.
        for (int guard = 0; guard < 8 && !t->cancelled; ++guard) {
            double due = t->waitingFirst ? t->delay : t->interval;
            if (t->elapsed + kTimeEpsilon < due) break;
            // The remainder carries over. With delay 0.25, interval 1 and dt 0.5, the timer fires
            // once and starts the next wait at 0.25.
            t->elapsed = std::max(0.0, t->elapsed - due);
            t->waitingFirst = false;
            // The count excludes the first firing, so a repeat of 2 fires three times. The last
            // firing is marked before its callback, where isScheduled() already returns false.
            if (t->remaining == 0) t->cancelled = true;
            else if (t->remaining != kRepeatForever) --t->remaining;
            auto fn = t->fn;  // the callback may unschedule (and so release) itself
            fn(static_cast<float>(due > 0 ? due : dt));
            // A zero interval would always be due, so it fires once per pass.
            if (t->interval <= 0) break;
            // The callback may have paused, removed or destroyed the owner.
            if (ownerBlocks(*t, dead)) break;
        }
    }
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return t->cancelled; });
}

void Scheduler::scheduleUpdate(const std::shared_ptr<Node>& node, int priority, std::function<void(float)> fn) {
    // A node has at most one live update, so scheduling again replaces the earlier one.
    unscheduleUpdate(node.get());
    auto u = std::make_shared<Update>();
    u->node = node;
    u->key = node.get();
    u->priority = priority;
    u->order = updateOrder_++;
    u->fn = std::move(fn);
    u->phase = updatePhase_;
    updates_.push_back(u);
    updatesDirty_ = true;
}

void Scheduler::unscheduleUpdate(const Node* node) {
    // Compares the raw address because a node's destructor also calls this, when the weak
    // reference can no longer be locked.
    for (auto& u : updates_)
        if (u->key == node) u->cancelled = true;
}

void Scheduler::runUpdates(float dt) {
    ++updatePhase_;
    if (updatesDirty_) {
        std::stable_sort(updates_.begin(), updates_.end(), [](auto& a, auto& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        });
        updatesDirty_ = false;
    }
    auto snapshot = updates_;
    for (auto& u : snapshot) {
        if (u->cancelled || u->phase >= updatePhase_) continue;
        auto node = u->node.lock();
        if (!node) {
            u->cancelled = true;
            continue;
        }
        if (!node->isRunning() || node->isPaused()) continue;
        auto fn = u->fn;
        fn(dt);
    }
    std::erase_if(updates_, [](const std::shared_ptr<Update>& u) { return u->cancelled; });
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (auto& t : timers_)
        if (!t->cancelled) ++n;
    return n;
}

void Scheduler::reset() {
    // A pass in progress shares these objects through its snapshot, so clearing the lists alone
    // would not stop it.
    for (auto& t : timers_) t->cancelled = true;
    for (auto& u : updates_) u->cancelled = true;
    timers_.clear();
    updates_.clear();
}

}  // namespace engine
