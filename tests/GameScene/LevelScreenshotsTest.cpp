// Pictures of a level, written to <build>/screenshots/ for a person to look
// at: at rest, and while aiming to the left with the guide dots bouncing
// once, on a 16:9 and on a tall phone.
#include "BoardScene.h"
#include "Common/RunGlobals.h"
#include "Common/SceneSwitch.h"
#include "GameScene/GameSceneUI.h"

namespace {

struct Frame {
    const char* name;
    engine::Size size;
};

// Nine rows in four colours, a kitten pair and a few specials.
nlohmann::json restingLevel() {
    auto level = testsupport::playableLevel();
    std::vector<long long> map;
    const int colours[] = {1, 2, 3, 4};
    for (int r = 1; r <= 9; ++r) {
        int cells = r % 2 ? 12 : 11;
        for (int c = 1; c <= cells; ++c) map.push_back(colours[((r - 1) / 2 + (c - 1) / 3) % 4]);
    }
    map[5] = 105;   // kittens
    map[30] = 102;
    map[50] = 5001;  // iron
    map[70] = 5002;  // crystal
    level["ColorNum"] = 4;
    level["BubbleMap"] = map;
    return level;
}

class LevelScreenshots : public boardtest::BoardScene, public ::testing::WithParamInterface<Frame> {
protected:
    void SetUp() override { startBoard(GetParam().size); }
    void shot(const std::string& what) { savePicture("level_" + what + "_" + GetParam().name); }
};

TEST_P(LevelScreenshots, ALevelAtRest) {
    enterLevel(restingLevel());
    waitUntilAimable();
    wait(0.5);
    shot("at_rest");
    // The launcher and the board's lowest row are on screen.
    auto ready = g.readyBubble->convertToWorldSpaceAR({});
    EXPECT_GT(ready.y, gVisibleOrigin.y + 100);
    EXPECT_LT(ready.x, gVisibleOrigin.x + gVisibleSize.width);
}

TEST_P(LevelScreenshots, AimingLeftWithOneBounce) {
    enterLevel(restingLevel());
    waitUntilAimable();
    // Low and to the left: the path meets the left wall once.
    engine::Vec2 aim = g.readyBubblePos + engine::Vec2{-300, 160};
    touch(Phase::Began, onScreen(aim));
    step();
    touch(Phase::Moved, onScreen(aim));
    for (int i = 0; i < 50; ++i) step();
    EXPECT_EQ(g.brokenLineCount, 1);
    EXPECT_TRUE(g.guideLineOk);
    shot("aiming_left");
    touch(Phase::Ended, onScreen(aim));
    for (int i = 0; i < 8; ++i) step();
    shot("shot_in_flight");
}

INSTANTIATE_TEST_SUITE_P(Frames, LevelScreenshots,
                         ::testing::Values(Frame{"720x1280", {720, 1280}}, Frame{"1080x2340", {1080, 2340}}),
                         [](const auto& info) { return std::string("f") + info.param.name; });

}  // namespace
