#pragma once
// The level's flying effects (kittens and stars flying to the goal, the
// bubbles added or taken by specials and start boosters). One shared
// object, bound to the level scene at each level start.
//
// So far only what keeps the level's counts right: a collected kitten or
// star counts in collectingCount of GameLogic while it is on its way and
// arrives (setGoalNum) after the time its flight takes; the shots counter
// shows the new number when the plus-two or minus-two would arrive. The
// pictures come with the level HUD.

#include <memory>

namespace engine {
class Node;
}

class GameAnim {
public:
    // Binds the effects to the level layer.
    static void Create(const std::shared_ptr<engine::Node>& scene);
    static std::shared_ptr<engine::Node> scene() { return scene_.lock(); }

    // A rescued kitten walks from (x, y) of the level layer to the goal corner.
    static void collectAnimal(float x, float y);
    // A collected star flies from (x, y) of the level layer to the goal icon.
    static void collectStar(float x, float y);
    // Two bubbles more or fewer fly from (x, y) to the shots counter.
    static void ShowAddBallEffect(float x, float y);
    static void ShowDecBallEffect(float x, float y);

private:
    static void arriveAfter(float seconds);
    static std::weak_ptr<engine::Node> scene_;
};
