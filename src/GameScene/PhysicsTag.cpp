/*
 * Finds the tag by a dynamic cast; a null node gives nothing.
 */
#include "GameScene/PhysicsTag.h"

#include "engine/core/Node.h"

std::optional<int> physicsTagOf(const engine::Node* node) {
    auto tagged = dynamic_cast<const PhysicsTagged*>(node);
    return tagged ? tagged->tag : std::nullopt;
}
