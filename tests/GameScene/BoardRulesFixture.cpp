/*
 * Puts a chosen board into a running level and resolves single shots on it without aiming or
 * flying them. startLevel turns short rows into a full map and waits for the board, land sets the
 * turn's state by hand and attaches the shot, and settle steps frames until atRest holds. All of
 * them work on the shared rules object g, so a test calls them in that order.
 */
#include "BoardRulesFixture.h"

#include <fstream>
#include <sstream>

#include "Common/RunGlobals.h"
#include "Conf/BoosterConfig.h"
#include "Conf/TeachConfig.h"

namespace boardtest {

std::vector<long long> mapOf(const Rows& rows) {
    std::vector<long long> map;
    for (size_t r = 0; r < rows.size(); ++r) {
        // r counts from 0 here, so an even r is an odd, 12-cell row of the board. Codes beyond the
        // width are dropped.
        const size_t width = (r % 2 == 0) ? 12 : 11;
        for (size_t c = 0; c < width; ++c) map.push_back(c < rows[r].size() ? rows[r][c] : 0);
    }
    return map;
}

void BoardRulesTest::startLevel(const Rows& rows, const nlohmann::json& changes) {
    auto level = testsupport::playableLevel();
    level["BubbleMap"] = mapOf(rows);
    // Merged after the map, so changes may replace BubbleMap too; a null value removes its key.
    level.merge_patch(changes);
    enterLevel(level);
    waitUntilAimable();
}

void BoardRulesTest::land(long long code, Cell cell) {
    auto shot = g.makeBubble(code, -1, -1, g.layer(), 9, {360, 200});
    if (g.colorBallUsed) shot->setColorBubble();
    if (g.dragonEggUsed) shot->setDragonBubble();
    // What firing and the flight leave behind them.
    g.shootingBubble = shot;
    g.bubbleShot = false;
    g.canShootBubble = false;
    g.skillUsed = false;
    g.bubbleHitMoveCount = 0;
    g.crystalEffectPlayed = g.iceBreakEffectPlayed = false;
    // attachShootBubble takes no argument: the landing cell reaches it through these two fields.
    g.prevGuideLinePointRow = cell.row;
    g.prevGuideLinePointCol = cell.col;
    g.attachShootBubble();
}

bool BoardRulesTest::atRest() const {
    return g.removeCount == 0 && g.bubbleHitMoveCount == 0 && g.droppingBubbleCount == 0 && g.collectingCount == 0 &&
           !g.bubbleShot && !g.bubblesMoving && !g.bubblesMovingUp && g.fallingBubbles.empty() &&
           (g.canShootBubble || g.levelComplete || !g.hasBubble());
}

bool BoardRulesTest::settle(int maxFrames) {
    // The counter is a member so that tests can read the frames used; a board already at rest
    // gives 0.
    for (settledAfter = 0; settledAfter < maxFrames; ++settledAfter) {
        if (atRest()) return true;
        step();
    }
    return atRest();
}

std::vector<Cell> BoardRulesTest::occupied() const {
    std::vector<Cell> cells;
    for (int r = 1; r <= g.rowTableCount(); ++r)
        for (int c = 1; c <= g.getColNum(r); ++c)
            if (g.getBubble(r, c)) cells.push_back({r, c});
    return cells;
}

void WithGameTables::SetUp() {
    BoardRulesTest::SetUp();
    gTeachConfig = TeachConfig::create();
    gBoosterConfig = BoosterConfig::create();
}

void WithGameTables::enterGameLevel(int n) {
    std::ifstream in(std::string(ORBALON_RES_DIR) + "/Levels/Level_" + std::to_string(n) + ".json");
    std::stringstream text;
    text << in.rdbuf();
    // An unopened file reads as empty text and stops here, but the assertion leaves just this
    // function and the caller runs on.
    ASSERT_FALSE(text.str().empty()) << "level " << n;
    testsupport::writeLevel(n, text.str());
    gCurrentLevel = n;
    run(GameScene::createScene());
}

void WithGameTables::TearDown() {
    gTeachConfig = TeachConfig();
    gBoosterConfig = BoosterConfig();
    BoardRulesTest::TearDown();
}

}  // namespace boardtest
