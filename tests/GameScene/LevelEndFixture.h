#pragma once
// A level scene with the game data a level's end reads: the booster table,
// the level list of 615 levels and a new player record, and the win-streak
// event at rest. Fixture levels of the end of a level: one won with a
// single shot, one lost with a single shot.

#include <nlohmann/json.hpp>

#include "BoardScene.h"
#include "Common/DlgBase.h"
#include "GameScene/GameSceneUI.h"

namespace boardtest {

class LevelEndTest : public BoardScene {
protected:
    void SetUp() override { startLevelEnd({720, 1280}); }
    void TearDown() override;
    void startLevelEnd(engine::Size frame);

    // A "Star" level without a goal of its own: two full rows of red, so
    // that one red shot bursts the whole board and wins.
    static nlohmann::json oneShotWin(int shots = 6);
    // A "Pet" level of four rows in three colours that never touch their
    // own colour, and no kitten: a shot bursts nothing and the goal (two
    // kittens) cannot be reached.
    static nlohmann::json noKittenLevel(int shots = 1);

    std::shared_ptr<GameSceneUI> hud() const;
    // Fires the ready bubble straight up.
    void shootUp();
    // Steps until `done` holds; false after `maxFrames`.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 60 * 30);
    // Taps the named control of a dialog's layout.
    void tapControl(const std::shared_ptr<DlgBase>& dlg, const std::string& name);
};

}  // namespace boardtest
