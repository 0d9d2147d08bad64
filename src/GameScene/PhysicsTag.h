#pragma once
// The level's contact rules read a plain tag on the nodes that carry
// bodies (the engine's node tag is left to other uses): 3 the wall box,
// 6 a falling bubble or a bonus shot, 101 to 105 the bucket slots.

#include <optional>

namespace engine {
class Node;
}

struct PhysicsTagged {
    virtual ~PhysicsTagged() = default;
    // Nothing: the node takes no part in the contact rules.
    std::optional<int> tag;
};

// The tag of a node, or nothing when it has none (or is not tagged at all).
std::optional<int> physicsTagOf(const engine::Node* node);
