// The in-level booster buttons: arming and cancelling the rainbow and the
// egg, the long aim and the three bubbles, each against the player's stock,
// free on the booster's lesson level, and the purchase when the stock is
// empty.

#include <gtest/gtest.h>

#include "BoardRulesFixture.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "GameScene/GameSceneUI.h"

namespace boardtest {
namespace {

// Plays a level with set booster stocks and taps the HUD's buttons directly. Tests compare the
// stock, the armed flags in g and the ready bubble before and after each tap.
class Boosters : public BoardRulesTest {
protected:
    // A level on a small board, played as level `asLevel` (the lesson
    // levels are the ones after each unlock level: 11, 12, 13 and 25).
    void play(int asLevel, std::map<std::string, int> stocks, int rows = 8) {
        for (const auto& [booster, n] : stocks) UserData.saveInt(booster, booster, n, JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
        // Rows of three colours in turn: enough board for a shot and an
        // egg's band to leave bubbles.
        Rows board(static_cast<size_t>(rows));
        // The colours run 3, 1, 2 along row 1, since cell (1, 1) gets 1 + 2 % 3 = 3, so no two
        // side neighbours match.
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= Board::getColNum(r); ++c) board[static_cast<size_t>(r - 1)].push_back(1 + (r + c) % 3);
        startLevel(board);
        // Entering the level has just set this to the fixture's own number, so the lesson level
        // has to be assigned afterwards. The buttons are tapped later and meet the new number.
        gCurrentLevel = asLevel;
        hud = boardtest::levelHud();
        ASSERT_TRUE(hud);
    }
    long long stock(const std::string& booster) const { return UserData.integer(booster); }
    // The rainbow or egg on the ready bubble is shot: its landing is what
    // ends a lesson level's free use.
    void shootTheArmedBubble() {
        // Read before the shot, so that the message still names the right booster if the turn
        // clears the flag.
        const bool egg = g.dragonEggUsed;
        aimAndShoot(g.readyBubblePos + engine::Vec2{0, 300});
        ASSERT_TRUE(waitForLanding());
        // Checked at the landing, before the board settles, because the free use has to end there
        // and not at the end of the turn.
        EXPECT_TRUE(g.teachBoosterUsed) << (egg ? "egg" : "rainbow");
        ASSERT_TRUE(settle());
        waitUntilAimable();
    }
    std::shared_ptr<GameSceneUI> hud;
};

// The same button arms and cancels, so the stock goes from 2 to 1 and back to 2.
TEST_F(Boosters, TheRainbowCostsOneAndItsCancelGivesItBack) {
    play(30, {{"ColorBall", 2}});
    hud->ColorBallBtnClicked();
    EXPECT_TRUE(g.colorBallUsed);
    EXPECT_EQ(g.readyBubble->type, BubbleType::COLOR_BUBBLE);
    EXPECT_EQ(stock("ColorBall"), 1);
    hud->ColorBallBtnClicked();
    EXPECT_FALSE(g.colorBallUsed);
    EXPECT_EQ(g.readyBubble->type, BubbleType::BUBBLE);
    EXPECT_EQ(stock("ColorBall"), 2);
}

TEST_F(Boosters, OnItsLessonLevelTheRainbowIsFreeUntilOneHasBeenShot) {
    play(11, {{"ColorBall", 2}});
    hud->ColorBallBtnClicked();
    EXPECT_EQ(stock("ColorBall"), 2) << "free";
    hud->ColorBallBtnClicked();
    EXPECT_EQ(stock("ColorBall"), 2) << "and nothing back";
    // The third tap arms the rainbow again, still free, so the shot leaves the stock at 2. The
    // next tap pays, giving 1, and its cancel refunds, giving 2.
    hud->ColorBallBtnClicked();
    shootTheArmedBubble();
    hud->ColorBallBtnClicked();
    EXPECT_EQ(stock("ColorBall"), 1) << "after a rainbow was shot it costs one";
    hud->ColorBallBtnClicked();
    EXPECT_EQ(stock("ColorBall"), 2);
}

// The rainbow is set on the rules directly, so no stock was paid for it. A cancel that refunded
// regardless would leave 1 instead of 0.
TEST_F(Boosters, ARainbowThatCameFreeGivesNothingBackWhenCancelled) {
    play(30, {{"ColorBall", 0}});
    // A streak reward's rainbow, as its flight leaves it.
    g.setColorBubble();
    hud->ColorBallBtnClicked();
    EXPECT_FALSE(g.colorBallUsed);
    EXPECT_EQ(g.readyBubble->type, BubbleType::BUBBLE);
    EXPECT_EQ(stock("ColorBall"), 0);
}

// Code 401 arms a skill on the ready bubble. Both taps have to be refused before anything is
// charged, so the stocks stay at 3 as well as the bubble keeping its type.
TEST_F(Boosters, TheRainbowAndTheEggLeaveAnArmedSkillAlone) {
    play(30, {{"ColorBall", 3}, {"DragonEgg", 3}});
    g.changeShootBubbleToSkillBubble(401);
    hud->ColorBallBtnClicked();
    hud->DragonEggBtnClicked();
    EXPECT_EQ(g.readyBubble->type, BubbleType::SKILL_BUBBLE);
    EXPECT_FALSE(g.colorBallUsed || g.dragonEggUsed);
    EXPECT_EQ(stock("ColorBall"), 3);
    EXPECT_EQ(stock("DragonEgg"), 3);
}

TEST_F(Boosters, TheEggCostsOneAndIsFreeOnItsLessonLevel) {
    play(30, {{"DragonEgg", 1}});
    hud->DragonEggBtnClicked();
    EXPECT_TRUE(g.dragonEggUsed);
    EXPECT_EQ(g.readyBubble->type, BubbleType::DRAGON_BUBBLE);
    EXPECT_EQ(stock("DragonEgg"), 0);
    hud->DragonEggBtnClicked();
    EXPECT_EQ(stock("DragonEgg"), 1);

    // A second level within the same test: play saves the stock anew and fetches the new scene's
    // HUD, so nothing relies on the first half's result.
    play(25, {{"DragonEgg", 1}});
    hud->DragonEggBtnClicked();
    EXPECT_EQ(stock("DragonEgg"), 1);
    shootTheArmedBubble();
    hud->DragonEggBtnClicked();
    EXPECT_EQ(stock("DragonEgg"), 0);
}

TEST_F(Boosters, AnEmptyStockOpensThePurchaseAndEndsTheFreeUse) {
    for (const char* booster : {"ColorBall", "GuideLine", "ThreeBall", "DragonEgg"}) {
        play(30, {{booster, 0}});
        // Cleared by hand, so that finding it true below shows that the tap on the empty stock set
        // it.
        g.teachBoosterUsed = false;
        // The button is picked by the slot the HUD reports. A booster without a slot from 1 to 4
        // would get no tap, and the check of teachBoosterUsed would then fail.
        const int slot = hud->getBoosterPos(booster);
        if (slot == 1) hud->ColorBallBtnClicked();
        if (slot == 2) hud->GuideLineBtnClicked();
        if (slot == 3) hud->ThreeBallBtnClicked();
        if (slot == 4) hud->DragonEggBtnClicked();
        EXPECT_TRUE(g.teachBoosterUsed) << booster;
        EXPECT_FALSE(g.colorBallUsed || g.dragonEggUsed || g.guideLineUsed || g.threeBallUsed) << booster;
        // The refused tap must not take the stock below zero.
        EXPECT_EQ(stock(booster), 0);
    }
}

// Unlike the rainbow and the egg, these have no cancel: the second tap neither switches the
// booster off nor charges again. From a stock of 2, 1 is left on level 30 and 2 on the lesson
// level.
TEST_F(Boosters, TheLongAimAndTheThreeBubblesLastTheLevelAndCostOnce) {
    struct Case {
        const char* booster;
        int lessonLevel;
        int slot;
    };
    for (const Case& k : {Case{"GuideLine", 12, 2}, Case{"ThreeBall", 13, 3}}) {
        for (bool lesson : {false, true}) {
            play(lesson ? k.lessonLevel : 30, {{k.booster, 2}});
            auto tap = [&] {
                if (k.slot == 2) hud->GuideLineBtnClicked();
                else hud->ThreeBallBtnClicked();
            };
            tap();
            tap();
            EXPECT_TRUE(k.slot == 2 ? g.guideLineUsed : g.threeBallUsed) << k.booster;
            EXPECT_EQ(stock(k.booster), lesson ? 2 : 1) << k.booster << (lesson ? " on its lesson level" : "");
            // Free uses are counted too, and the second tap adds nothing, so the count is 1 in
            // both runs.
            EXPECT_EQ(g.booster_usage[static_cast<size_t>(k.slot)], 1) << k.booster;
        }
    }
}

TEST_F(Boosters, TheThreeBubblesShowTheSecondWaitingPlace) {
    play(30, {{"ThreeBall", 1}});
    hud->ThreeBallBtnClicked();
    EXPECT_TRUE(g.shootBubbleList[1]) << "a second waiting bubble";
    auto place = [&](int n) { return hud->launcherNode(n); };
    // The nodes are checked just when the HUD has them; the bubble in the list above is required
    // either way.
    if (place(2)) {
        EXPECT_FALSE(place(2)->isVisible());
        EXPECT_TRUE(place(3)->isVisible());
        EXPECT_TRUE(place(4)->isVisible());
    }
}

TEST_F(Boosters, TheLongAimWaitsWhileAShotFlies) {
    play(30, {{"GuideLine", 1}});
    // The flag alone stands for a flying shot, so the tap is refused without one being fired. Once
    // it is cleared, the same tap works and takes the stock from 1 to 0.
    g.bubbleShot = true;
    hud->GuideLineBtnClicked();
    EXPECT_FALSE(g.guideLineUsed);
    g.bubbleShot = false;
    hud->GuideLineBtnClicked();
    EXPECT_TRUE(g.guideLineUsed);
    EXPECT_EQ(stock("GuideLine"), 0);
}

}  // namespace
}  // namespace boardtest
