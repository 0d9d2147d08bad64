// The level's dialogs and its goal banner on a phone of 16:9, a tall phone
// and a 4:3 tablet: each panel and each of its buttons lies inside the
// visible area, the goal banner stops in its middle, and each is saved as a
// picture for a person to look at.
#include <functional>

#include "GameScene/BoosterUnlockDlg.h"
#include "GameScene/GameFailDlg.h"
#include "GameScene/GameWinDlg.h"
#include "GameScene/QuitLevelDlg.h"
#include "GameScene/RetryDlg.h"
#include "GameScene/SuperStreakQuitDlg.h"
#include "GameScene/WatchVideoDlg.h"
#include "LevelEndFixture.h"
#include "Lib/UILoader.h"
#include "Common/UserData.h"
#include "WorldScene/SuperStreakDlg.h"
#include "engine/sys/Clock.h"
#include "engine/core/Director.h"

namespace {

using boardtest::LevelEndTest;

// One screen size that the whole suite is run at. The name ends up both in the picture's file name
// and in the name of the test.
struct Frame {
    const char* name;
    engine::Size size;
};

// One row per dialog. The test opens it, takes its picture and looks up its controls by name in
// the dialog's layout, so a new dialog needs only a new row here.
struct Dialog {
    const char* name;
    // Shows the dialog through the level's host and hands back the host's own pointer. The member
    // is read after the show call, and the base type lets one loop handle dialogs of different
    // classes.
    std::function<std::shared_ptr<DlgBase>(GameSceneUI&)> open;
    const char* close;  // the close button, on the panel's corner
    std::vector<const char*> buttons;
};

const Dialog kDialogs[] = {
    {"leave_level", [](GameSceneUI& h) { h.showQuitDlg(); return h.quitLevelDlg; }, "BtnClose",
     {"BtnContinue", "BtnQuit"}},
    {"out_of_moves", [](GameSceneUI& h) { h.showGameFailDlg(); return h.gameFailDlg; }, "BtnClose",
     {"BtnBuy", "TopBuyDiamond"}},
    {"retry", [](GameSceneUI& h) { h.showRetryDlg(); return h.retryDlg; }, "BtnClose", {"BtnRetryBig", "Tray1", "Tray2"}},
    {"new_booster", [](GameSceneUI& h) { h.showBoosterUnlockDlg("DragonEgg"); return h.boosterUnlockDlg; }, "BtnClose",
     {"BoosterUnlockOk"}},
    {"new_skill", [](GameSceneUI& h) { h.showBoosterUnlockDlg("Fire"); return h.boosterUnlockDlg; }, "BtnClose",
     {"BoosterUnlockOk"}},
    {"video_offer",
     [](GameSceneUI& h) {
         h.showWatchVideoDlg(GameLogicObject::videoRewardBubbles(GameLogic.ballNum));
         return h.watchVideoDlg;
     },
     "BtnCloseWatchAd",
     {"BtnWatchAd"}},
    {"win",
     [](GameSceneUI& h) {
         h.showGameWinDlg(GameLogic.lvStarNum, GameLogic.score);
         return h.gameWinDlg;
     },
     "BtnCloseWinDlg", {"BtnGameWinNext"}},
    {"streak_win",
     [](GameSceneUI& h) {
         // The streak's start and count are written before the dialog is shown, so that it opens
         // on a streak of 2 that began in the past.
         UserData["SuperStreakStartTM"] = engine::clock::now() - 3600;
         UserData["StreakWinCount"] = 2;
         h.showSuperStreakDlg("win");
         return h.superStreakDlg;
     },
     "BtnClose", {"BtnPlayNext", "Light3", "CharHappy"}},
    {"streak_give_up",
     [](GameSceneUI& h) {
         UserData["StreakWinCount"] = 3;
         h.showSuperStreakQuitDlg(true);
         return h.superStreakQuitDlg;
     },
     "BtnClose", {"BtnFailQuit", "Node1", "Node3"}},
};

class LevelDialogPictures : public LevelEndTest, public ::testing::WithParamInterface<Frame> {
protected:
    // Takes the place of the base set-up, which would start the level at 720x1280 whatever the
    // parameter says.
    void SetUp() override { startLevelEnd(GetParam().size); }
    void shot(const std::string& what) { savePicture("level_" + what + "_" + GetParam().name); }

    // The node's box, as drawn, lies inside the visible area.
    static void expectOnScreen(const std::shared_ptr<engine::Node>& node, const std::string& what) {
        // The assertion leaves only this helper, not the test that called it. A missing button is
        // therefore reported by name and the loop goes on to the next one.
        ASSERT_TRUE(node) << what;
        auto& dir = engine::Director::instance();
        const engine::Vec2 origin = dir.getVisibleOrigin();
        const engine::Size visible = dir.getVisibleSize();
        const engine::Size size = node->getContentSize();
        // Two opposite corners are turned into world points and then sorted with min and max, so a
        // mirrored node is measured correctly too. The half unit allows for rounding: with an
        // origin of 0 and a visible width of 720, a box from -0.5 to 720.5 still passes.
        const engine::Vec2 a = node->convertToWorldSpace({0, 0}), b = node->convertToWorldSpace({size.width, size.height});
        EXPECT_GE(std::min(a.x, b.x), origin.x - 0.5f) << what;
        EXPECT_LE(std::max(a.x, b.x), origin.x + visible.width + 0.5f) << what;
        EXPECT_GE(std::min(a.y, b.y), origin.y - 0.5f) << what;
        EXPECT_LE(std::max(a.y, b.y), origin.y + visible.height + 0.5f) << what;
    }
};

TEST_P(LevelDialogPictures, EachDialogLiesInsideTheScreenWithItsButtons) {
    for (const Dialog& d : kDialogs) {
        // The set-up has already done this once. Doing it again for each dialog puts every one on
        // a level of its own, not on top of the dialog before it.
        startLevelEnd(GetParam().size);
        enterLevel(testsupport::playableLevel());
        waitUntilAimable();
        // The score and stars are set by hand because no shot is fired here. The "win" row passes
        // exactly these two values to its dialog.
        g.score = 23456;
        g.lvStarNum = 2;
        auto dlg = d.open(*hud());
        ASSERT_TRUE(dlg && dlg->isOpen()) << d.name;
        wait(0.8);  // past the entry motion
        shot(d.name);
        auto panel = UILoader::seekNodeByName(dlg->layout(), "Bg");
        expectOnScreen(panel, std::string(d.name) + " panel");
        for (const char* b : d.buttons)
            expectOnScreen(UILoader::seekNodeByName(dlg->layout(), b), std::string(d.name) + " " + b);
        auto close = UILoader::seekNodeByName(dlg->layout(), d.close);
        expectOnScreen(close, std::string(d.name) + " close");
        // The close button's middle stands on the panel.
        const engine::Vec2 at = centreOf(close);
        const engine::Size p = panel->getContentSize();
        // These corners are not sorted as in expectOnScreen, so the comparison below relies on the
        // panel being neither mirrored nor turned: the first corner must be the lower left one.
        const engine::Vec2 lo = panel->convertToWorldSpace({0, 0}), hi = panel->convertToWorldSpace({p.width, p.height});
        EXPECT_TRUE(at.x >= lo.x && at.x <= hi.x && at.y >= lo.y && at.y <= hi.y) << d.name << " close";
    }
}

TEST_P(LevelDialogPictures, TheGoalBannerStopsInTheMiddleOfTheScreen) {
    enterLevel(testsupport::playableLevel());
    // One second after the level opens the banner must be in its stop, visible and in the middle.
    // A change to the banner's timing has to be matched here.
    wait(1);
    auto banner = hud()->targetDlg;
    ASSERT_TRUE(banner && banner->isVisible());
    shot("goal_banner");
    auto panel = UILoader::seekNodeByName(banner, "Bg");
    expectOnScreen(panel, "the goal banner");
    const engine::Size size = panel->getContentSize();
    // The middle is taken in the panel's own space and then converted, so its anchor and scale do
    // not matter. Only x is compared, with a tolerance of 1; the height of the stop is left open.
    const float middle = panel->convertToWorldSpace({size.width / 2, size.height / 2}).x;
    auto& dir = engine::Director::instance();
    EXPECT_NEAR(middle, dir.getVisibleOrigin().x + dir.getVisibleSize().width / 2, 1);
}

// Each test of the suite runs once per frame, and the last argument names the runs, for instance
// f720x1280. The names must differ from each other and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Frames, LevelDialogPictures,
                         ::testing::Values(Frame{"720x1280", {720, 1280}},
                                           Frame{"1080x2340", {1080, 2340}},
                                           Frame{"1536x2048", {1536, 2048}}),
                         [](const auto& info) { return std::string("f") + info.param.name; });

}  // namespace
