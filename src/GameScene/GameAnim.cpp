#include "GameScene/GameAnim.h"

#include <algorithm>
#include <cmath>

#include "GameScene/GameLogic.h"
#include "GameScene/GameSceneUI.h"
#include "Lib/NodeUtil.h"
#include "engine/core/Node.h"
#include "engine/sys/Random.h"

std::weak_ptr<engine::Node> GameAnim::scene_;

void GameAnim::Create(const std::shared_ptr<engine::Node>& scene) { scene_ = scene; }

void GameAnim::arriveAfter(float seconds) {
    auto s = scene();
    if (!s) return;
    ++GameLogic.collectingCount;
    delayCall(seconds, [] { GameLogic.setGoalNum(); }, s);
}

void GameAnim::collectAnimal(float x, float y) {
    float tx = 580 + static_cast<float>(engine::Random::range(-100, 100));
    float ty = 240 + static_cast<float>(engine::Random::range(-80, 80));
    arriveAfter(std::hypot(tx - x, ty - y) / 480);
}

void GameAnim::collectStar(float x, float y) {
    arriveAfter(std::max(0.1f, 1.5f + std::abs(x - 360) / 2000 - y / 2800));
}

namespace {

void showShotsWhenArrived() {
    auto s = GameAnim::scene();
    if (!s) return;
    // The sprite's wait and flight: 0.4 s and 0.92 s.
    delayCall(1.32f, [] {
        if (auto hud = GameLogic.ui()) hud->setShootBubbleNum(GameLogic.ballNum);
    }, s);
}

}  // namespace

void GameAnim::ShowAddBallEffect(float, float) { showShotsWhenArrived(); }
void GameAnim::ShowDecBallEffect(float, float) { showShotsWhenArrived(); }
