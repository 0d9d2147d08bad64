/*
 * Prepares a level scene together with the tables that the end of a level reads, and gives the
 * tests small boards whose outcome is known beforehand. The board is started first and the tables
 * are built on it; the teardown releases them before the base scene goes. Each board begins as a
 * copy of the common playable level with some fields replaced, so a test can change further fields
 * before it enters the level. The remaining helpers drive the scene by frames and touches and find
 * controls by their layout names.
 */
#include "LevelEndFixture.h"

#include "BoardRulesFixture.h"
#include "Common/LevelManager.h"
#include "Common/SuperStreakManager.h"
#include "Conf/BoosterConfig.h"
#include "Lang/Language.h"
#include "Lib/UILoader.h"

namespace boardtest {

void LevelEndTest::startLevelEnd(engine::Size frame) {
    startBoard(frame);
    gLanguage.reset();
    gRes.reset();
    gBoosterConfig = BoosterConfig::create();
    LevelManager::initLevelList();
    SuperStreakManager::reset();
}

void LevelEndTest::TearDown() {
    SuperStreakManager::reset();
    LevelManager::reset();
    gBoosterConfig = {};
    BoardScene::TearDown();
}

nlohmann::json LevelEndTest::oneShotWin(int shots) {
    auto level = testsupport::playableLevel();
    level["GameMode"] = "Star";
    level["GoalNum"] = 0;
    level["BallNum"] = shots;
    // With a single colour the launcher has only the board's own colour to give, so the first shot
    // always matches.
    level["ColorNum"] = 1;
    level["BubbleMap"] = mapOf({std::vector<long long>(12, 1), std::vector<long long>(11, 1)});
    level["Star1Score"] = 100;
    level["Star2Score"] = 200;
    level["Star3Score"] = 300;
    return level;
}

nlohmann::json LevelEndTest::noKittenLevel(int shots) {
    Rows rows;
    // Rows alternate between 12 and 11 cells. By the formula below an even row starts 2, 1, 3 and
    // an odd one 3, 2, 1.
    for (int r = 0; r < 4; ++r) {
        std::vector<long long> row;
        const int width = r % 2 == 0 ? 12 : 11;
        // The colour of a cell by its x in half cells, modulo 3: every
        // neighbour (two half cells along the row, one on the rows beside)
        // has another colour.
        for (int c = 0; c < width; ++c) row.push_back(1 + (2 * c + (r % 2 == 0 ? 1 : 2)) % 3);
        rows.push_back(row);
    }
    auto level = testsupport::playableLevel();
    level["BallNum"] = shots;
    level["BubbleMap"] = mapOf(rows);
    return level;
}

std::shared_ptr<GameSceneUI> LevelEndTest::hud() const { return boardtest::levelHud(); }

void LevelEndTest::shootUp() { aimAndShoot({g.readyBubblePos.x, g.readyBubblePos.y + 500}); }

// The condition is tested before each frame and once more after the last. One that already holds
// costs no frame, and one that comes true in the last frame still counts.
bool LevelEndTest::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
    }
    return done();
}

// A missing dialog and a missing control both fail here with the control's name. The assertion
// ends only this helper, so the calling test runs on.
void LevelEndTest::tapControl(const std::shared_ptr<DlgBase>& dlg, const std::string& name) {
    auto node = dlg ? UILoader::seekNodeByName(dlg->layout(), name) : nullptr;
    ASSERT_TRUE(node) << name;
    tap(node);
}

}  // namespace boardtest
