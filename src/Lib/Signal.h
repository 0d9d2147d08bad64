#pragma once
// A named notification with any number of subscribers. The game's data
// raises signals where something changed that others show or pass on;
// screens and services subscribe for as long as they live. A subscription
// lasts while its Subscription is held: a subscriber that is gone is never
// called, and nobody has to be reset between runs.
//
// Subscribers run in the order they subscribed, on the thread that raises
// the signal (the game thread). One may subscribe or drop subscriptions
// while the signal is being raised; a dropped one is not called again, a
// new one only from the next raise on.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<const void> held) : held_(std::move(held)) {}
    void reset() { held_.reset(); }
    explicit operator bool() const { return held_ != nullptr; }

private:
    std::shared_ptr<const void> held_;
};

template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    [[nodiscard]] Subscription subscribe(Slot slot) {
        auto held = std::make_shared<Slot>(std::move(slot));
        slots_.push_back(held);
        return Subscription(held);
    }

    template <class... A>
    void raise(A&&... args) {
        auto slots = slots_;
        for (auto& weak : slots)
            if (auto slot = weak.lock()) (*slot)(args...);
        std::erase_if(slots_, [](const std::weak_ptr<Slot>& w) { return w.expired(); });
    }

private:
    std::vector<std::weak_ptr<Slot>> slots_;
};
