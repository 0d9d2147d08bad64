// The launcher: the ready bubble and one waiting bubble (two in three-ball
// mode), dealt from the level's BubbleOrder or in colours from the colour
// bag, moved forward after each shot, swapped, and refreshed when their
// colour has left the board.
#include "Common/Res.h"
#include "GameScene/GameLogic.h"
#include "Lib/NodeUtil.h"
#include "engine/core/Actions.h"

using namespace GameConfig;

namespace {

// The launcher's bubbles stand over the launcher's picture (z 8).
constexpr int kLauncherBubbleZ = 9;
// The tag of a launcher bubble's move, so that a new move replaces it.
constexpr int kLauncherMoveTag = 0x4C41;

// Nodes 1 to 4 of the launcher: ready, waiting 1 (normal mode), waiting 2
// and waiting 1 (three-ball mode). Where no HUD shows the launcher layout
// (a bare level layer), its places.
constexpr engine::Vec2 kDefaultPlaces[] = {{}, {360, 300}, {250, 262}, {178, 236}, {262, 270}};

}  // namespace

engine::Vec2 GameLogicObject::launcherPlace(int node) const {
    if (auto world = view().launcherPlace(node)) {
        auto lay = layer();
        return lay ? lay->convertToNodeSpace(*world) : *world;
    }
    return kDefaultPlaces[node];
}

bool GameLogicObject::HasBubbleOrder() const {
    const auto& order = levelData.BubbleOrder;
    return shootCount < static_cast<int>(order.size()) && order[static_cast<size_t>(shootCount - 1)] != 0;
}

BubblePtr GameLogicObject::dealBubble(engine::Vec2 pos, float scale, bool advanceOrder) {
    long long code = BUBBLE_RANDOM_FLAG;
    if (advanceOrder) {
        if (HasBubbleOrder()) code = levelData.BubbleOrder[static_cast<size_t>(shootCount - 1)];
        ++shootCount;
    }
    auto b = makeBubble(code, -1, -1, layer(), kLauncherBubbleZ, pos);
    b->setScale(scale);
    return b;
}

void GameLogicObject::moveLauncherBubble(const BubblePtr& b, engine::Vec2 to, float scale, float seconds,
                                         std::function<void()> done) {
    if (!b) return;
    b->stopActionByTag(kLauncherMoveTag);
    auto move = engine::Spawn::create({engine::MoveTo::create(seconds, to), engine::ScaleTo::create(seconds, scale)});
    move->setTag(kLauncherMoveTag);
    b->runAction(move);
    // The move's end is the level layer's, not the bubble's: a bubble taken
    // off the launcher on its way (its colour gone from the board, two
    // bubbles taken away) must not leave the launcher busy for good.
    if (done) after(seconds, std::move(done));
}

void GameLogicObject::createShootBubble() {
    if (readyBubble) return;
    countColorSet.clear();
    readyBubble = dealBubble(launcherPlace(1), 1, true);
    readyBubblePos = readyBubble->getPosition();
    view().updateReadyBubbleBg(readyBubble->color);
}

void GameLogicObject::createWaitBubble() {
    if (!shootBubbleList[0]) {
        shootBubbleList[0] = dealBubble(launcherPlace(threeBallUsed ? 4 : 2), WaitBubble1Scale, true);
    } else if (threeBallUsed && !shootBubbleList[1]) {
        shootBubbleList[1] = dealBubble(launcherPlace(3), WaitBubble2Scale, true);
    }
}

void GameLogicObject::purchaseContinueCreateWaitBubble() {
    // Each deal fills the first empty waiting place.
    createWaitBubble();
    if (threeBallUsed) createWaitBubble();
}

namespace {

// What ends every launcher move: the guide dots and the glow follow the new
// ready bubble.
void settleLauncher(bool withGlow) {
    GameLogic.changingBubble = false;
    GameLogic.updateGuideLinePoints();
    if (!withGlow) return;
    if (GameLogic.readyBubble) GameLogic.view().updateReadyBubbleBg(GameLogic.readyBubble->color);
}

}  // namespace

// Normal mode: the waiting bubble moves up and a new one is dealt behind it.
void GameLogicObject::launchNormal(float seconds, bool withGlow) {
    BubblePtr waiting = shootBubbleList[0];
    if (!waiting) {
        readyBubble.reset();
        if (withGlow) view().HideReadyBubbleBg();
        return;
    }
    changingBubble = true;
    readyBubble = waiting;
    shootBubbleList[0].reset();
    if (withGlow) view().HideReadyBubbleBg();
    if (ballNum > 1) {
        createWaitBubble();
        shootBubbleList[0]->setVisible(false);
    }
    moveLauncherBubble(waiting, readyBubblePos, 1, seconds, [withGlow] {
        // Whichever bubble waits by now: the one dealt may have been replaced.
        if (auto& b = GameLogic.shootBubbleList[0]) b->setVisible(true);
        settleLauncher(withGlow);
    });
}

// Three-ball mode: waiting 1 becomes ready, waiting 2 moves up, the queue is
// refilled to min(ballNum, 3).
void GameLogicObject::launchThree(float seconds, bool withGlow) {
    BubblePtr waiting1 = shootBubbleList[0];
    if (withGlow) view().HideReadyBubbleBg();
    if (!waiting1) {
        readyBubble.reset();
        return;
    }
    changingBubble = true;
    readyBubble = waiting1;
    shootBubbleList[0] = shootBubbleList[1];
    shootBubbleList[1].reset();
    auto done = [withGlow] {
        settleLauncher(withGlow);
        if (GameLogic.ballNum > 2 && GameLogic.shootBubbleList[1]) GameLogic.shootBubbleList[1]->setVisible(true);
    };
    moveLauncherBubble(waiting1, readyBubblePos, 1, seconds, done);
    if (shootBubbleList[0]) moveLauncherBubble(shootBubbleList[0], launcherPlace(4), WaitBubble1Scale, seconds, done);
    int inQueue = 1 + (shootBubbleList[0] ? 1 : 0);
    while (inQueue < std::min(ballNum, 3)) {
        bool toSecond = static_cast<bool>(shootBubbleList[0]);
        createWaitBubble();
        if (toSecond && shootBubbleList[1]) shootBubbleList[1]->setVisible(false);
        ++inQueue;
    }
}

void GameLogicObject::launchBubble() { launchNormal(0.2f, true); }
void GameLogicObject::threeBubbleLaunch() { launchThree(0.2f, true); }
void GameLogicObject::rewareShootlaunchBubble() { launchNormal(0.08f, false); }
void GameLogicObject::rewardShootThreeBubbleLaunch() { launchThree(0.08f, false); }

bool GameLogicObject::bubbleSwitchable() const {
    if (!readyBubble) return false;
    auto t = readyBubble->type;
    return t != BubbleType::SKILL_BUBBLE && t != BubbleType::COLOR_BUBBLE && t != BubbleType::DRAGON_BUBBLE;
}

void GameLogicObject::switchBubble() {
    if (ballNum <= 1 || !bubbleSwitchable() || !shootBubbleList[0]) return;
    changingBubble = true;
    std::swap(readyBubble, shootBubbleList[0]);
    view().HideReadyBubbleBg();
    PlayEffect(Res::SwitchBubbleEffect);
    auto done = [] { settleLauncher(true); };
    moveLauncherBubble(readyBubble, readyBubblePos, 1, SwitchBubbleSpeed, done);
    moveLauncherBubble(shootBubbleList[0], launcherPlace(2), WaitBubble1Scale, SwitchBubbleSpeed, done);
}

void GameLogicObject::switchThreeBubble() {
    if (ballNum <= 1 || !bubbleSwitchable() || !shootBubbleList[0]) return;
    changingBubble = true;
    PlayEffect(Res::SwitchBubbleEffect);
    view().HideReadyBubbleBg();
    auto done = [] { settleLauncher(true); };
    if (!shootBubbleList[1]) {
        std::swap(readyBubble, shootBubbleList[0]);
    } else {
        BubblePtr oldReady = readyBubble;
        readyBubble = shootBubbleList[0];
        shootBubbleList[0] = shootBubbleList[1];
        shootBubbleList[1] = oldReady;
        moveLauncherBubble(shootBubbleList[1], launcherPlace(3), WaitBubble2Scale, SwitchBubbleSpeed, done);
    }
    moveLauncherBubble(readyBubble, readyBubblePos, 1, SwitchBubbleSpeed, done);
    moveLauncherBubble(shootBubbleList[0], launcherPlace(4), WaitBubble1Scale, SwitchBubbleSpeed, done);
}

void GameLogicObject::changeToThreeBallSwitchMode() {
    if (shootBubbleList[0])
        moveLauncherBubble(shootBubbleList[0], launcherPlace(4), shootBubbleList[0]->getScale(), 0.2f, nullptr);
    if (ballNum > 2 && !shootBubbleList[1]) shootBubbleList[1] = dealBubble(launcherPlace(3), WaitBubble2Scale, false);
}

void GameLogicObject::updateShootBubbleColor() {
    if (!readyBubble || readyBubble->type == BubbleType::SKILL_BUBBLE) return;
    const bool boardHasBubbles = hasBubble();
    // A colourless launcher bubble (a scripted special) has no colour that
    // could have left the board.
    auto refresh = [&](BubblePtr& b, engine::Vec2 place, float scale) {
        if (!b || !boardHasBubbles || b->color < 1 || b->color > 5 || isColorInSet(b->color)) return;
        bool visible = b->isVisible();
        b->removeFromParent();
        b = dealBubble(place, scale, false);
        b->setVisible(visible);
    };
    refresh(readyBubble, readyBubblePos, 1);
    refresh(shootBubbleList[0], launcherPlace(threeBallUsed ? 4 : 2), WaitBubble1Scale);
    if (threeBallUsed) refresh(shootBubbleList[1], launcherPlace(3), WaitBubble2Scale);
    updateGuideLinePoints();
    view().updateReadyBubbleBg(readyBubble->color);
}

void GameLogicObject::tapSwitchBubble() {
    if (changingBubble) return;
    if (threeBallUsed) switchThreeBubble();
    else switchBubble();
}
