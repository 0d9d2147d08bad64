// Pictures of level boards as a player meets them, with the level's top
// bar and launcher, once the intro scroll and the goal panel have gone:
// one level of each range of 50 and every hard level, for a person to
// judge after the boards change. tools/level-shots.sh runs it; it writes
// nothing (and is skipped) unless ORBALON_LEVEL_SHOTS names the directory.
// ORBALON_LEVEL_SHOTS_LEVELS picks other levels (e.g. "450 451 300-305");
// ORBALON_LEVEL_SHOTS_FRAME the frame (default 360x640, a 16:9 phone at
// half the design size).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Conf/Config.h"
#include "Conf/TeachConfig.h"
#include "GameScene/GameLogic.h"
#include "GameScene/GameScene.h"
#include "LevelBot.h"
#include "SceneTest.h"
#include "engine/core/Director.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Files.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLevels = 615;

const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// "450 451 300-305" (commas too); levels outside the map are left out.
std::set<int> parseLevels(const std::string& text) {
    std::set<int> out;
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ' ')) {
        std::istringstream parts(item);
        std::string piece;
        while (std::getline(parts, piece, ',')) {
            if (piece.empty()) continue;
            auto dash = piece.find('-');
            int a = std::atoi(piece.substr(0, dash).c_str());
            int b = dash == std::string::npos ? a : std::atoi(piece.substr(dash + 1).c_str());
            for (int n = std::max(1, a); n <= std::min(kLevels, b); ++n) out.insert(n);
        }
    }
    return out;
}

bool isLesson(int n) {
    const std::string key = std::to_string(n);
    return gTeachConfig.graphTeach(key) || gTeachConfig.textTeach(key);
}

// The middle of each range of 50 (the first ordinary level from there: no
// lesson, whose panel would cover the board, and not a hard level, which
// are all pictured anyway) and every hard level.
std::set<int> defaultLevels() {
    std::set<int> out(Config.HardLevels.begin(), Config.HardLevels.end());
    for (int first = 1; first <= kLevels; first += 50) {
        int n = std::min(first + 24, kLevels);
        while (n < kLevels && (isLesson(n) || Config.isHardLevel(n))) ++n;
        out.insert(n);
    }
    return out;
}

engine::Size frameOf(const char* text) {
    int w = 360, h = 640;
    if (text) std::sscanf(text, "%dx%d", &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

class LevelShots : public testsupport::SceneTest {
protected:
    void SetUp() override {
        if (!env("ORBALON_LEVEL_SHOTS")) GTEST_SKIP() << "ORBALON_LEVEL_SHOTS names no directory";
        startScenes(frameOf(env("ORBALON_LEVEL_SHOTS_FRAME")));
        engine::files::addSearchPath(fs::path(ORBALON_RES_DIR).parent_path().string() + "/");
        levelbot::prepareGame();
    }
    void TearDown() override {
        GameLogic = GameLogicObject();
        SceneTest::TearDown();
    }
};

TEST_F(LevelShots, OneLevelOfEachRangeAndEveryHardLevelAsThePlayerMeetsIt) {
    const fs::path dir = env("ORBALON_LEVEL_SHOTS");
    fs::create_directories(dir);
    const char* pick = env("ORBALON_LEVEL_SHOTS_LEVELS");
    const std::set<int> levels = pick ? parseLevels(pick) : defaultLevels();
    ASSERT_FALSE(levels.empty()) << "no level in \"" << (pick ? pick : "") << "\"";
    auto& g = GameLogic;
    for (int n : levels) {
        engine::clock::set(levelbot::playClock(n, 1));
        GlobalData["GameStatus"] = Value();
        gCurrentLevel = n;
        engine::Director::instance().replaceScene(GameScene::createScene());
        // The intro scroll, the goal panel's four seconds, and what a
        // lesson shows first; a lesson waiting for its tap is pictured so.
        for (int f = 0; f < 60 * 20; ++f) {
            step();
            auto layer = gGameSceneHandler.lock();
            if (layer && layer->levelLoaded && !g.initMoving && !g.statusShowGameGoal && (g.teaching || g.isTouchEnabled())) break;
        }
        wait(0.3);
        const std::string name = (Config.isHardLevel(n) ? "hard_Level_" : "Level_") + std::to_string(n) + ".png";
        EXPECT_TRUE(engine::Director::instance().saveScreenshot((dir / name).string())) << n;
        levelbot::leaveLevel();
    }
}

}  // namespace
