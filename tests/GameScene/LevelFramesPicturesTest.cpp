// Pictures of a level on the three frame shapes a player holds (16:9, a
// tall phone, a 4:3 tablet), for a person to look at: a "Star" level's top
// row with its goal stars on a short board, and the guide dots bouncing off
// the field's side.
#include "BoardScene.h"
#include "Common/RunGlobals.h"

namespace {

struct Frame {
    const char* name;
    engine::Size size;
};

// Four rows in four colours; every bubble of row 1 carries a star.
nlohmann::json shortStarLevel() {
    auto level = testsupport::playableLevel();
    level["BubbleMap"] = boardtest::mapOf(4, [](int r, int c) { return 1 + ((r - 1) / 2 + (c - 1) / 3) % 4; });
    level["ColorNum"] = 4;
    level["GameMode"] = "Star";
    level["GoalNum"] = 12;
    return level;
}

class LevelFramesPictures : public boardtest::BoardScene, public ::testing::WithParamInterface<Frame> {
protected:
    void SetUp() override { startBoard(GetParam().size); }
    void shot(const std::string& what) { savePicture("level_" + what + "_" + GetParam().name); }
};

TEST_P(LevelFramesPictures, AStarLevelsTopRowAndTheGuideBouncingOffTheSide) {
    enterLevel(shortStarLevel());
    waitUntilAimable();
    wait(0.5);
    shot("star_top_row");
    engine::Vec2 aim = g.readyBubblePos + engine::Vec2{-300, 160};
    touch(Phase::Began, onScreen(aim));
    step();
    touch(Phase::Moved, onScreen(aim));
    for (int i = 0; i < 50; ++i) step();
    EXPECT_GE(g.brokenLineCount, 1);
    shot("star_aiming_left");
    touch(Phase::Ended, onScreen(aim));
}

INSTANTIATE_TEST_SUITE_P(Frames, LevelFramesPictures,
                         ::testing::Values(Frame{"720x1280", {720, 1280}}, Frame{"1080x2340", {1080, 2340}},
                                           Frame{"1536x2048", {1536, 2048}}),
                         [](const auto& info) { return std::string("f") + info.param.name; });

}  // namespace
