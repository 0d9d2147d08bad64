#pragma once
// A level scene started directly (as the map's Start would), on a level
// file of the test's own, with the level's sheets and animations loaded
// as the loading screen leaves them and a new player record.

#include <nlohmann/json.hpp>

#include "GameScene/GameLogic.h"
#include "GameScene/GameScene.h"
#include "LevelFiles.h"
#include "Printers.h"
#include "SceneTest.h"

namespace boardtest {

// A level map of `rows` rows whose cell (r, c) holds code(r, c).
std::vector<long long> mapOf(int rows, const std::function<long long(int, int)>& code);
// The playable level with that map.
nlohmann::json levelWithMap(std::vector<long long> map);
// Whether the sprite shows that frame of the loaded sheets.
bool shows(const engine::Sprite& sprite, const std::string& frame);
// The HUD of the level scene the rules are bound to; empty on a bare layer.
std::shared_ptr<GameSceneUI> levelHud();

class BoardScene : public testsupport::SceneTest {
protected:
    void SetUp() override { startBoard({720, 1280}); }
    void TearDown() override;
    void startBoard(engine::Size frame);

    // Writes the level as level `n` and enters it, seen by a player (the
    // HUD bound as the rules' view) or unseen (the view that draws nothing).
    void enterLevel(const nlohmann::json& level, int n = 9001, GameScene::Seen seen = GameScene::Seen::ByAPlayer);
    std::shared_ptr<GameScene> levelLayer() const;
    // Steps until the board takes aiming touches (after the intro scroll).
    void waitUntilAimable(int maxFrames = 600);
    // A whole touch: down at `from`, moves to `to`, up there.
    void aimAndShoot(engine::Vec2 at);
    // Steps until no shot flies; false after `maxFrames`.
    bool waitForLanding(int maxFrames = 300);
    // The touch point, in design space, of a point of the level layer.
    engine::Vec2 onScreen(engine::Vec2 layerPoint) const;

    // The rules on a plain layer, without a level scene around them (as the
    // level bot runs them): the level read, the board and launcher built.
    std::shared_ptr<engine::Node> bareBoard(const nlohmann::json& level, int n = 9002);

    GameLogicObject& g = GameLogic;
};

}  // namespace boardtest
