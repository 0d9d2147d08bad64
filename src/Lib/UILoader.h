#pragma once
// Finds controls in a loaded layout: depth first, a node before its
// children, children in their stored order; the first match wins.

#include <memory>
#include <string>

#include "engine/core/Node.h"

namespace UILoader {

std::shared_ptr<engine::Node> seekNodeByName(const std::shared_ptr<engine::Node>& root, const std::string& name);
std::shared_ptr<engine::Node> seekNodeByTag(const std::shared_ptr<engine::Node>& root, int tag);

// The control of that name as the given kind; nothing when it is missing or
// of another kind.
template <class T>
std::shared_ptr<T> seek(const std::shared_ptr<engine::Node>& root, const std::string& name) {
    return std::dynamic_pointer_cast<T>(seekNodeByName(root, name));
}

}  // namespace UILoader
