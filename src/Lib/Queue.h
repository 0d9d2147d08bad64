#pragma once
// First-in first-out, unbounded. Taking from an empty queue prints an error
// and answers nothing; callers test isEmpty() first.

#include <deque>
#include <optional>

#include "Lib/Log.h"

template <class T>
class Queue {
public:
    explicit Queue(int capacity = 0) { (void)capacity; }  // the capacity is not a bound
    void enQueue(T v) { items_.push_back(std::move(v)); }
    std::optional<T> deQueue() {
        if (items_.empty()) {
            Log::e("Error: The Queue is empty.");
            return std::nullopt;
        }
        T v = std::move(items_.front());
        items_.pop_front();
        return v;
    }
    void clear() { items_.clear(); }
    bool isEmpty() const { return items_.empty(); }
    int size() const { return static_cast<int>(items_.size()); }

private:
    std::deque<T> items_;
};
