/*
 * Starts the level rules for a test, either inside a full level scene or on a plain layer, and
 * drives them by touches and frames. startBoard prepares scenes, art, player record and rules;
 * then enterLevel runs a GameScene, or bareBoard builds board and launcher itself. Both paths
 * write the level file first, and both act on the one global GameLogic, which TearDown replaces
 * with a fresh object.
 */
#include "BoardScene.h"

#include <algorithm>

#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Common/UserDataLoader.h"
#include "GameScene/GameSceneUI.h"
#include "LoadingScene/LoadingSteps.h"
#include "engine/core/Director.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"

namespace boardtest {

std::vector<long long> mapOf(int rows, const std::function<long long(int, int)>& code) {
    std::vector<long long> map;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= Board::getColNum(r); ++c) map.push_back(code(r, c));
    return map;
}

nlohmann::json levelWithMap(std::vector<long long> map) {
    auto level = testsupport::playableLevel();
    // A "Pet" level with a goal and an empty board is refused (it cannot be
    // won); an empty board plays as a "Star" level.
    if (std::all_of(map.begin(), map.end(), [](long long c) { return c == 0; })) level["GameMode"] = "Star";
    level["BubbleMap"] = std::move(map);
    return level;
}

bool shows(const engine::Sprite& sprite, const std::string& frame) {
    auto f = engine::SpriteFrameCache::instance().getSpriteFrame(frame);
    // The check on f keeps an unknown frame name from matching a sprite that has no frame.
    return f && sprite.getSpriteFrame() == f;
}

std::shared_ptr<GameSceneUI> levelHud() {
    auto level = std::dynamic_pointer_cast<GameScene>(GameLogic.layer());
    return level ? level->gameUI() : nullptr;
}

std::shared_ptr<engine::Node> BoardScene::bareBoard(const nlohmann::json& level, int n) {
    testsupport::writeLevel(n, level);
    if (!engine::PhysicsWorld::of(*scene)) engine::PhysicsWorld::attachTo(*scene);
    auto layer = engine::Layer::create();
    scene->addChild(layer);
    g.create(layer);
    // The bubbles are built from the data read here, so a refused level ends with null before any
    // are made.
    if (!g.initGameData(n)) return nullptr;
    g.createGameBubbles();
    g.createShootBubble();
    g.createWaitBubble();
    g.createGuideLinePoints();
    return layer;
}

void BoardScene::startBoard(engine::Size frame) {
    startScenes(frame);
    loadLevelArt();
    UserDataLoader::init();
    GameLogic.reset();
}

void BoardScene::TearDown() {
    engine::Director::instance().reset();
    GameLogic = GameLogicObject();
    SceneTest::TearDown();
}

void BoardScene::enterLevel(const nlohmann::json& level, int n, GameScene::Seen seen) {
    testsupport::writeLevel(n, level);
    // createScene is given no level number, so this has to be set before the call.
    gCurrentLevel = n;
    run(GameScene::createScene(seen));
}

std::shared_ptr<GameScene> BoardScene::levelLayer() const { return std::dynamic_pointer_cast<GameScene>(rootLayer()); }

// The state is checked before each step, so a ready board costs no frame. A timeout fails the test
// but returns to the caller, which carries on.
void BoardScene::waitUntilAimable(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (!g.initMoving && !g.teaching && !g.statusShowGameGoal && g.isTouchEnabled() && !g.changingBubble &&
            g.canShootBubble && !g.bubbleShot)
            return;
        step();
    }
    FAIL() << "the board never took aiming touches";
}

engine::Vec2 BoardScene::onScreen(engine::Vec2 p) const {
    auto layer = levelLayer();
    return layer ? layer->convertToWorldSpace(p) : p;
}

// The touch stays on one point, with a frame run between its phases. No frame follows the release;
// the caller steps on, for example with waitForLanding.
void BoardScene::aimAndShoot(engine::Vec2 at) {
    engine::Vec2 screen = onScreen(at);
    touch(Phase::Began, screen);
    step();
    touch(Phase::Moved, screen);
    step();
    touch(Phase::Ended, screen);
}

bool BoardScene::waitForLanding(int maxFrames) {
    // Also true, without running a frame, when no shot is in flight.
    for (int i = 0; i < maxFrames && g.bubbleShot; ++i) step();
    return !g.bubbleShot;
}

}  // namespace boardtest
