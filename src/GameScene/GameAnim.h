#pragma once
// The level's flying effects (kittens and stars flying to the goal, the
// bubbles added or taken by specials and start boosters). One shared
// object, bound to the level scene at each level start. So far only the
// binding exists; the effects come with the level HUD.

#include <memory>

namespace engine {
class Node;
}

class GameAnim {
public:
    // Binds the effects to the level layer.
    static void Create(const std::shared_ptr<engine::Node>& scene);
    static std::shared_ptr<engine::Node> scene() { return scene_.lock(); }

private:
    static std::weak_ptr<engine::Node> scene_;
};
