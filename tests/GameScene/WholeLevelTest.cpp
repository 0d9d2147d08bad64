// Whole levels played through the real scene and input: one won (the
// bonus shots, the win dialog counting up, Next to the map), one lost (the
// out-of-moves dialog, a paid continue, a second loss, the retry dialog,
// Retry), on a phone of 16:9 and a tall one. The pictures they save are
// for a person to look at.
#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "GameScene/GameFailDlg.h"
#include "GameScene/GameWinDlg.h"
#include "GameScene/RetryDlg.h"
#include "LevelEndFixture.h"
#include "Lib/UILoader.h"
#include "engine/ui/Text.h"

namespace {

using boardtest::LevelEndTest;

struct Frame {
    const char* name;
    engine::Size size;
};

class WholeLevel : public LevelEndTest, public ::testing::WithParamInterface<Frame> {
protected:
    void SetUp() override { startLevelEnd(GetParam().size); }
    std::string picture(const std::string& what) const { return what + "_" + GetParam().name; }
    std::string textOf(const std::shared_ptr<DlgBase>& dlg, const std::string& name) const {
        auto t = UILoader::seek<engine::ui::Text>(dlg->layout(), name);
        return t ? t->getString() : "";
    }
};

TEST_P(WholeLevel, WonWithOneShotThenBonusShotsTheWinDialogAndNextToTheMap) {
    enterLevel(oneShotWin(6));
    waitUntilAimable();
    const int livesAtStart = static_cast<int>(UserData.integer("Life"));

    // The aim is up on the screen while the finger is down.
    engine::Vec2 aim = onScreen({g.readyBubblePos.x - 40, g.readyBubblePos.y + 500});
    touch(Phase::Began, aim);
    step();
    touch(Phase::Moved, aim);
    step(30);
    savePicture(picture("level_hud_mid_level"));
    touch(Phase::Ended, aim);
    ASSERT_TRUE(g.bubbleShot);

    // The whole board bursts: the level is won, and the five bubbles left
    // fly as bonus shots.
    ASSERT_TRUE(stepUntil([&] { return g.gameWin; }));
    ASSERT_TRUE(stepUntil([&] { return g.winRecorded; }));
    EXPECT_EQ(g.rewardCount, 5);
    EXPECT_EQ(g.ballNum, 0);
    EXPECT_EQ(GlobalData.get("GameStatus").text(""), "GameWin");
    EXPECT_EQ(UserData.integer("Life"), livesAtStart + 1) << "the life comes back";

    ASSERT_TRUE(stepUntil([&] { return hud()->gameWinDlg && hud()->gameWinDlg->isOpen(); }, 60));
    auto win = hud()->gameWinDlg;
    ASSERT_TRUE(stepUntil([&] { return !win->counting(); }, 120));
    wait(0.6);
    EXPECT_EQ(textOf(win, "GameWinScore"), std::to_string(g.score));
    EXPECT_EQ(g.lvStarNum, 3);
    for (const char* s : {"Star1", "Star2", "Star3"})
        EXPECT_TRUE(UILoader::seekNodeByName(win->layout(), s)->isVisible()) << s;
    savePicture(picture("win_dialog_three_stars"));

    tapControl(win, "BtnGameWinNext");
    EXPECT_TRUE(stepUntilScene("WorldScene"));
}

TEST_P(WholeLevel, LostThenAPaidContinueThenLostAgainThenRetry) {
    enterLevel(noKittenLevel(1));
    waitUntilAimable();
    const long long gold = UserData.integer("Gold");
    const long long lives = UserData.integer("Life");

    shootUp();
    ASSERT_TRUE(stepUntil([&] { return g.gameFail; }));
    EXPECT_EQ(GlobalData.get("GameStatus").text(""), "GameFail");
    ASSERT_TRUE(stepUntil([&] { return hud()->gameFailDlg && hud()->gameFailDlg->isOpen(); }, 3 * 60));
    auto fail = hud()->gameFailDlg;
    EXPECT_EQ(textOf(fail, "Price"), "10");
    EXPECT_EQ(textOf(fail, "TopDiamondNum"), std::to_string(gold));
    step(10);
    savePicture(picture("out_of_moves_dialog"));

    // Buy: 10 diamonds, 10 more bubbles, the dialog and its mask gone.
    tapControl(fail, "BtnBuy");
    step();
    EXPECT_EQ(UserData.integer("Gold"), gold - 10);
    EXPECT_EQ(g.ballNum, 10);
    EXPECT_FALSE(g.levelComplete);
    EXPECT_EQ(hud()->dlgNest, 0);
    EXPECT_FALSE(hud()->maskLayer);

    // Shot after shot until the bubbles run out again.
    for (int shot = 0; shot < 10 && !g.levelComplete; ++shot) {
        waitUntilAimable();
        aimAndShoot({g.readyBubblePos.x + (shot % 2 == 0 ? -160.f : 160.f), g.readyBubblePos.y + 500});
        ASSERT_TRUE(stepUntil([&] { return !g.bubbleShot && g.removeCount == 0; }));
    }
    ASSERT_TRUE(stepUntil([&] { return g.gameFail && g.levelComplete; }));
    ASSERT_TRUE(stepUntil([&] { return fail->isOpen(); }, 3 * 60));
    EXPECT_EQ(fail->secondsLeft(), 8) << "a new loss brings a new discount";

    // Give up: the retry dialog over the mask, the back key off.
    tapControl(fail, "BtnClose");
    ASSERT_TRUE(stepUntil([&] { return hud()->retryDlg && hud()->retryDlg->isOpen(); }, 10));
    auto retry = hud()->retryDlg;
    wait(0.6);
    EXPECT_FALSE(fail->isVisible());
    EXPECT_TRUE(hud()->maskLayer);
    EXPECT_FALSE(levelLayer()->keyboard_enabled);
    savePicture(picture("retry_dialog"));

    auto lost = rootLayer();
    tapControl(retry, "BtnRetryBig");
    ASSERT_TRUE(stepUntil([&] { return rootLayer() && rootLayer() != lost && rootLayer()->name == "GameScene"; }, 60));
    step(2);
    EXPECT_EQ(UserData.integer("Life"), lives - 1) << "the new attempt takes a life";
    EXPECT_EQ(g.ballNum, 1);
}

INSTANTIATE_TEST_SUITE_P(Frames, WholeLevel,
                         ::testing::Values(Frame{"720x1280", {720, 1280}}, Frame{"1080x2340", {1080, 2340}}),
                         [](const auto& info) { return std::string("f") + info.param.name; });

}  // namespace
