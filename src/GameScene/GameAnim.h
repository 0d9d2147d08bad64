#pragma once
// The things that fly to a counter of the HUD during a level, and what they
// do when they arrive: bubbles won or lost flying to the shots counter, the
// start boosters and streak rewards flying to the shots counter, a skill
// bottle or the ready bubble, rescued kittens walking to the goal corner and
// collected stars flying to the goal icon. One shared object, bound to the
// level layer at every level start; its nodes live on the level layer (the
// kittens on the board's animation node) and end with it, so a flight the
// level outlives applies nothing.
//
// What arrives is counted on arrival: the goal when the kitten or star gets
// there (collectingCount of GameLogic holds the win check meanwhile), the
// bubbles of a start booster when its picture reaches the counter. A picture
// that has played is removed; the kittens stay in their corner. Points are
// in the level layer's space.

#include <memory>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

class GameAnim {
public:
    // Binds the effects to the level layer.
    static void Create(const std::shared_ptr<engine::Node>& scene);
    static std::shared_ptr<engine::Node> scene() { return scene_.lock(); }

    // Two bubbles more or fewer (the rules have counted them already) fly
    // from a point to the shots counter, which shows the count on arrival.
    static void ShowAddBallEffect(float fromX, float fromY, float toX, float toY);
    static void ShowDecBallEffect(float fromX, float fromY, float toX, float toY);
    // The same toward the shots counter.
    static void ShowAddBallEffect(float fromX, float fromY);
    static void ShowDecBallEffect(float fromX, float fromY);
    // A start booster or streak reward: its picture flies from the middle of
    // the screen to its target and is delivered there (one pending delivery
    // of GameLogic fewer).
    static void ShowAdd5BallEffect(float toX, float toY);
    static void ShowAddStreakBallEffect(float toX, float toY, int n);
    static void ShowRandomFillSkillEffect(float toX, float toY, const std::string& kind);
    static void ShowSetColorBallEffect(float toX, float toY);

    // A rescued kitten walks from (x, y) to the goal corner at 480 units/s.
    static void collectAnimal(float x, float y);
    // A collected star flies from (x, y) on a curve to the goal icon.
    static void collectStar(float x, float y);
    // A kitten or star arrived: the goal counts it.
    static void collectGoalObjectCallback();
    static void removeObjectFromScene(const std::shared_ptr<engine::Node>& node);

    // Seconds a star flies from (x, y): 1.5 + |x - 360| / 2000 - y / 2800.
    static float starFlightSeconds(float x, float y);
    // Where the shots counter stands in the level layer.
    static engine::Vec2 shotsCounterPos();

private:
    static std::weak_ptr<engine::Node> scene_;
};
