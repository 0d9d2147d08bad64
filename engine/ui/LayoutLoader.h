#pragma once
// Layout files: a JSON tree of named nodes and widgets with an optional
// timeline (the format is in assets/layouts/README.md). Loaded by the name
// the game uses: "MainScene/MainLayer.csb" reads MainScene/MainLayer.json
// from the resource tree.

#include <memory>
#include <string>

#include "engine/ui/LayoutNode.h"

namespace engine::ui {

// A new tree each call. A missing or damaged file is one warning naming it
// and an empty node; a part of a file that cannot be used (an unknown type,
// a value of the wrong kind, a missing picture) is a warning naming the
// file and the node, and the rest is built.
std::shared_ptr<LayoutNode> loadLayout(const std::string& name);

// Depth-first searches of a tree, the root included; the first match.
NodePtr seekNodeByName(const NodePtr& root, const std::string& name);
NodePtr seekNodeByTag(const NodePtr& root, int tag);

template <class T>
std::shared_ptr<T> seekNodeByName(const NodePtr& root, const std::string& name) {
    return std::dynamic_pointer_cast<T>(seekNodeByName(root, name));
}

}  // namespace engine::ui
