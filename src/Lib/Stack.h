/*
 * Keeps its items in a vector whose back is the top, so pushing and popping leave the other items
 * where they are. pop() moves the top item out, while top() copies it and changes nothing.
 */
#pragma once
// Last-in first-out. pop() and top() on an empty stack print an error and
// answer nothing.

#include <optional>
#include <vector>

#include "Lib/Log.h"

template <class T>
class Stack {
public:
    void push(T v) { items_.push_back(std::move(v)); }
    std::optional<T> pop() {
        if (items_.empty()) {
            Log::e("Error: Stack is empty!");
            return std::nullopt;
        }
        // Moved out first, since pop_back() destroys the item.
        T v = std::move(items_.back());
        items_.pop_back();
        return v;
    }
    std::optional<T> top() const {
        if (items_.empty()) {
            Log::e("Error: Stack is empty!");
            return std::nullopt;
        }
        return items_.back();
    }
    bool isEmpty() const { return items_.empty(); }
    int size() const { return static_cast<int>(items_.size()); }
    void clear() { items_.clear(); }

private:
    std::vector<T> items_;
};
