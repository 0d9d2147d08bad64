// The level's HUD and its flying effects: the shots label and its warning,
// the goal counter, the score bar's marks, the combo banner, the bars on
// frames of every height, the character, and what flies to a counter and
// when it counts.
#include <algorithm>

#include "Common/RunGlobals.h"
#include "Common/ScreenFit.h"
#include "Common/UserData.h"
#include "GameScene/Bucket.h"
#include "GameScene/GameAnim.h"
#include "LevelEndFixture.h"
#include "Lib/UILoader.h"
#include "engine/core/Director.h"
#include "engine/resources/SkeletonAnimation.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace {

using boardtest::LevelEndTest;

std::string textOf(const std::shared_ptr<engine::ui::Text>& t) { return t ? t->getString() : "<none>"; }

TEST_F(LevelEndTest, TheShotsLabelTurnsRedAndPulsesOnceAtFiveOrFewer) {
    enterLevel(testsupport::playableLevel());
    auto h = hud();
    h->setShootBubbleNum(6);
    EXPECT_TRUE(h->shootBubbleNum->isVisible());
    EXPECT_FALSE(h->redShootBubbleNum->isVisible());
    // Five calls in a row at or below the threshold. Starting the pulse on each call would leave
    // up to five actions running on the red label; the check below allows one.
    for (int n = 5; n >= 1; --n) h->setShootBubbleNum(n);
    EXPECT_FALSE(h->shootBubbleNum->isVisible());
    EXPECT_TRUE(h->redShootBubbleNum->isVisible());
    EXPECT_EQ(textOf(h->redShootBubbleNum), "1");
    EXPECT_EQ(h->redShootBubbleNum->getNumberOfRunningActions(), 1u) << "one pulse, not one per shot";
    // Going back above five must undo the whole warning: the labels swap back and the pulse is
    // stopped, not merely hidden with its label.
    h->setShootBubbleNum(10);  // a continue
    EXPECT_TRUE(h->shootBubbleNum->isVisible());
    EXPECT_EQ(textOf(h->shootBubbleNum), "10");
    EXPECT_FALSE(h->redShootBubbleNum->isVisible());
    EXPECT_EQ(h->redShootBubbleNum->getNumberOfRunningActions(), 0u);
    // 3 is within the warning range, yet this setter writes to the ordinary label and leaves the
    // red one hidden.
    h->setShootBubbleNumNoWarn(3);
    EXPECT_EQ(textOf(h->shootBubbleNum), "3");
    EXPECT_FALSE(h->redShootBubbleNum->isVisible());
}

TEST_F(LevelEndTest, TheGoalCounterStopsAtTheGoalAndTheIconBouncesOnProgress) {
    auto level = testsupport::playableLevel();
    level["GoalNum"] = 10;
    enterLevel(level);
    auto h = hud();
    struct Case {
        int count;
        const char* text;
        bool bounces;
    };
    // With a goal of 10, a count of 12 is shown as "10/10" but still bounces the icon, while a
    // count of 0 changes the text without a bounce.
    for (Case c : {Case{0, "0/10", false}, Case{3, "3/10", true}, Case{12, "10/10", true}}) {
        // Clears a bounce left over from the previous case, so that the action count below
        // reflects this call alone.
        h->goalImgNode->stopAllActions();
        h->setGoalNum(c.count);
        EXPECT_EQ(textOf(h->goalNum), c.text);
        EXPECT_EQ(h->goalImgNode->getNumberOfRunningActions() > 0, c.bounces) << c.count;
    }
}

TEST_F(LevelEndTest, TheStarMarksStandAtTheStarScoresOnTheBar) {
    auto level = testsupport::playableLevel();
    level["Star1Score"] = 1500;
    level["Star2Score"] = 2400;
    level["Star3Score"] = 3000;
    enterLevel(level);
    auto h = hud();
    const float w = h->scoreBar->getContentSize().width;
    // Each mark's fraction is its score over the three-star score: 1500/3000 = 0.5, 2400/3000 =
    // 0.8 and 3000/3000 = 1. The bar is centred on scoreBarX, so a mark stands at scoreBarX +
    // (fraction - 0.5) * width, which puts 0.8 at 0.3 of the width right of the centre.
    EXPECT_DOUBLE_EQ(g.p1, 0.5);
    EXPECT_DOUBLE_EQ(g.p2, 0.8);
    EXPECT_DOUBLE_EQ(g.p3, 1);
    EXPECT_NEAR(h->starBg[0]->getPositionX(), h->scoreBarX, 1e-3) << "half the three-star score: mid-bar";
    EXPECT_NEAR(h->starBg[1]->getPositionX(), h->scoreBarX + 0.3f * w, 1e-3);
    EXPECT_NEAR(h->starBg[2]->getPositionX(), h->scoreBarX + w / 2, 1e-3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(h->starBg[static_cast<size_t>(i)]->getPositionY(), h->scoreBarY + 10, 1e-3);
        EXPECT_FALSE(h->star[static_cast<size_t>(i)]->isVisible());
    }
}

TEST_F(LevelEndTest, TheComboBannerShowsMaxAtSixAndSlidesInAndOut) {
    enterLevel(testsupport::playableLevel());
    auto h = hud();
    // Read before the first showCombo, as the place the banner has to return to once it has slid
    // out.
    const float parked = h->comboBg->getPositionX();
    h->showCombo(6);
    EXPECT_TRUE(h->comboMaxImg->isVisible());
    EXPECT_FALSE(h->comboHitImg->isVisible());
    wait(0.3);
    const float half = h->comboBg->getContentSize().width / 2;
    EXPECT_NEAR(h->comboBg->getPositionX(), gVisibleSize.width - half - gVisibleOffsetX, 1);
    // Called while the banner is still out from the first combo: the pictures must swap, and the
    // slide out must still end at the parked place.
    h->showCombo(3);
    EXPECT_FALSE(h->comboMaxImg->isVisible());
    EXPECT_TRUE(h->comboHitImg->isVisible());
    EXPECT_EQ(textOf(h->comboNumLabel), "3");
    wait(2.6);
    EXPECT_FALSE(h->comboBg->isVisible());
    EXPECT_NEAR(h->comboBg->getPositionX(), parked, 1);
}

TEST_F(LevelEndTest, OnEveryFrameTheTopBarMeetsTheBoardAndTheScreensTopAndTheSlotsKeepToTheBottom) {
    struct Case {
        engine::Size frame;
    };
    for (Case c : {Case{{720, 1280}}, Case{{1080, 2340}}, Case{{1440, 3200}}, Case{{768, 1024}}}) {
        // The board is started again for each frame size, so the HUD and the visible size are
        // fetched inside the loop, after the start.
        startLevelEnd(c.frame);
        enterLevel(testsupport::playableLevel());
        auto h = hud();
        const float top = engine::Director::instance().getVisibleSize().height;
        const std::string frame = std::to_string(static_cast<int>(c.frame.width)) + "x" +
                                  std::to_string(static_cast<int>(c.frame.height));
        // The top bar's panel reaches the top of the screen and its lower
        // edge is the board's top line, so that a short board hangs right
        // under it, with no sky between; the level's name and the goal sit
        // on the panel, clear of its edges.
        auto panel = UILoader::seekNodeByName(h->topUI, "TopBg");
        ASSERT_TRUE(panel);
        const float panelTop = panel->convertToWorldSpace({0, panel->getContentSize().height}).y;
        const float panelBottom = panel->convertToWorldSpace({0, 0}).y;
        // The panel and the bubbles hang under different parents, so both edges are turned into
        // world coordinates before they are compared.
        const float topLine = g.bubbleNode->getParent()->convertToWorldSpace({0, g.getTopBubbleY() + 30}).y;
        EXPECT_GE(panelTop, top) << frame;
        EXPECT_NEAR(panelBottom, topLine, 1) << frame;
        // The cast gives both entries the same pointer type, which the braced list needs.
        for (const auto& node : {std::static_pointer_cast<engine::Node>(h->levelLabel), h->goalImgNode}) {
            float y = node->convertToWorldSpaceAR({}).y;
            EXPECT_LT(y, top - 30) << frame;
            EXPECT_GT(y, panelBottom + 20) << frame;
        }
        // The booster slots along the bottom edge, below the bucket row.
        auto slot = UILoader::seekNodeByName(h->bottomUI, "BgImage1");
        float y = slot->convertToWorldSpaceAR({}).y;
        EXPECT_GT(y, 10) << frame;
        EXPECT_LT(y, g.bucket->convertToWorldSpaceAR({}).y - 60) << frame;
    }
}

TEST_F(LevelEndTest, TheCharacterIdlesLoopsItsLossAndStartsAgainAfterAContinue) {
    enterLevel(noKittenLevel(1));
    waitUntilAimable();
    auto h = hud();
    ASSERT_TRUE(h->girlAnim);
    EXPECT_EQ(h->girlAnim->getCurrentAnimationName(0), "daiji");
    EXPECT_TRUE(h->girlAnim->isLooping(0));
    shootUp();
    ASSERT_TRUE(stepUntil([&] { return g.gameFail; }));
    wait(2);
    EXPECT_EQ(h->girlAnim->getCurrentAnimationName(0), "shibai");
    // The gold is set before the purchase, so the continue does not depend on what an earlier test
    // left saved.
    UserData.saveInt("Gold", "Gold", 30);
    g.purchaseContinue();
    EXPECT_EQ(h->girlNode->getChildrenCount(), 1u) << "the character is made anew, not twice";
    // Read through the HUD again instead of from a kept pointer, since the continue makes a new
    // character.
    EXPECT_EQ(h->girlAnim->getCurrentAnimationName(0), "daiji");
}

// --- flying effects -------------------------------------------------------------

TEST_F(LevelEndTest, TwoBubblesMoreShowOnTheCounterWhenTheyArriveAndThePictureGoes) {
    enterLevel(testsupport::playableLevel());
    waitUntilAimable();
    auto h = hud();
    const size_t children = levelLayer()->getChildrenCount();
    const int pending = g.processingStartBoosterCount;
    // This effect only brings the label up to date: ballNum is already 32 while the label still
    // says 30, until the picture lands between 2.3 and 2.4 s.
    g.ballNum += 2;  // the rules count them at once
    GameAnim::ShowAddBallEffect(200, 900);
    wait(2.3);
    EXPECT_EQ(textOf(h->shootBubbleNum), "30");
    wait(0.1);
    EXPECT_EQ(textOf(h->shootBubbleNum), "32") << "shown on arrival, 2.36 s later";
    EXPECT_EQ(g.processingStartBoosterCount, pending) << "no start booster was on its way";
    EXPECT_EQ(levelLayer()->getChildrenCount(), children) << "the picture is gone";
}

TEST_F(LevelEndTest, AStartBoostersBubblesAreAddedWhenItsPictureArrives) {
    enterLevel(testsupport::playableLevel());
    waitUntilAimable();
    struct Case {
        int ballsLeft, reward;
    };
    // The video's reward by the bubbles left.
    for (Case c : {Case{20, 1}, Case{21, 2}, Case{40, 2}, Case{41, 3}}) {
        g.ballNum = c.ballsLeft;
        hud()->addWatchVideoMove();
        EXPECT_EQ(g.processingStartBoosterCount, 1);
        wait(1.1);
        EXPECT_EQ(g.ballNum, c.ballsLeft);
        wait(0.1);
        EXPECT_EQ(g.ballNum, c.ballsLeft + c.reward) << c.ballsLeft;
        EXPECT_EQ(g.processingStartBoosterCount, 0);
    }
    g.ballNum = 30;
    GameAnim::ShowAdd5BallEffect(462, 262);
    wait(1.2);
    EXPECT_EQ(g.ballNum, 35);
}

TEST_F(LevelEndTest, TheVideosBubblesFlyOntoTheShotsCounterOnEveryFrame) {
    for (engine::Size frame : {engine::Size{720, 1280}, engine::Size{1080, 2340}, engine::Size{768, 1024}}) {
        startLevelEnd(frame);
        enterLevel(testsupport::playableLevel());
        waitUntilAimable();
        const std::string name = std::to_string(static_cast<int>(frame.width)) + "x" +
                                 std::to_string(static_cast<int>(frame.height));
        auto layer = levelLayer();
        // A copy of the child list from before the effect; the flying picture is then the child
        // that is not in it.
        const auto before = layer->getChildren();
        g.ballNum = 30;
        hud()->addWatchVideoMove();
        std::shared_ptr<engine::Node> picture;
        for (const auto& c : layer->getChildren())
            if (std::find(before.begin(), before.end(), c) == before.end()) picture = c;
        ASSERT_TRUE(picture) << name;
        // 0.4 s in the middle, 0.4 s on the way, then it fades where it is.
        wait(0.9);
        // Taken at 0.9 s, after the 0.8 s of rest and flight but before the picture is removed.
        // World coordinates are needed because the picture belongs to the level layer and the
        // counter to the HUD.
        const engine::Vec2 at = picture->convertToWorldSpaceAR({});
        const engine::Vec2 counter = hud()->shootBubbleNum->convertToWorldSpaceAR({});
        EXPECT_NEAR(at.x, counter.x, 1) << name;
        EXPECT_NEAR(at.y, counter.y, 1) << name;
        wait(0.4);
        EXPECT_EQ(g.ballNum, 32) << name;
    }
}

TEST_F(LevelEndTest, AKittenAndAStarCountForTheGoalWhenTheyArrive) {
    auto level = testsupport::playableLevel();
    level["GoalNum"] = 5;
    enterLevel(level);
    waitUntilAimable();
    GameAnim::collectAnimal(580, 240);  // at most 128 units from its spot
    // While the kitten is in flight it is held in collectingCount; on arrival it leaves that count
    // and enters goalNum.
    EXPECT_EQ(g.collectingCount, 1);
    EXPECT_EQ(g.goalNum, 0);
    wait(0.3);
    EXPECT_EQ(g.collectingCount, 0);
    EXPECT_EQ(g.goalNum, 1);
    EXPECT_EQ(g.animNode->getChildrenCount(), 1u) << "the kitten stays in its corner";

    // 1.5 - 1000/2800 is about 1.143 s, so the star is still flying at 1.1 s and has counted by
    // 1.2 s.
    EXPECT_NEAR(GameAnim::starFlightSeconds(360, 1000), 1.5 - 1000 / 2800.0, 1e-6);
    const size_t children = levelLayer()->getChildrenCount();
    GameAnim::collectStar(360, 1000);
    wait(1.1);
    EXPECT_EQ(g.goalNum, 1);
    wait(0.1);
    EXPECT_EQ(g.goalNum, 2);
    EXPECT_EQ(levelLayer()->getChildrenCount(), children) << "the star is gone";
}

TEST_F(LevelEndTest, AFlightTheLevelOutlivesAppliesNothing) {
    enterLevel(testsupport::playableLevel());
    waitUntilAimable();
    GameAnim::ShowAdd5BallEffect(462, 262);
    const int balls = g.ballNum;
    // Replaces the level's scene while the five bubbles are in flight. The 2 s wait outlasts the
    // 1.2 s the effect needs, so a callback that outlived the level would show as five more in
    // ballNum.
    run(engine::Scene::create());
    wait(2);
    EXPECT_EQ(g.ballNum, balls);
}

}  // namespace
