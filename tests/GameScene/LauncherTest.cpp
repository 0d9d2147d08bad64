// The launcher: bubbles dealt from the level's BubbleOrder, then in colours
// from the colour bag; the queue moved forward after each shot, swapped,
// switched to three bubbles, and refreshed when a colour leaves the board.
#include "BoardScene.h"
#include "GameScene/GameSceneUI.h"
#include "Lib/UILoader.h"
#include "engine/ui/LayoutNode.h"
#include "engine/sys/Random.h"

namespace {

using boardtest::BoardScene;

// Drives a real level through the game object `g` and reads the launcher's slots directly:
// `readyBubble` to be fired, `shootBubbleList[0]` waiting behind it, `shootBubbleList[1]` filled
// in three-bubble mode. Most tests enter a level, wait until it can be aimed, act, then compare
// slot pointers, so a bubble that moves is told apart from a new one of the same colour.
class Launcher : public BoardScene {
protected:
    // A shot straight up that the stand-in landing lets through at once.
    void shoot() {
        waitUntilAimable();
        aimAndShoot(g.readyBubblePos + engine::Vec2{0, 200});
        // A failed ASSERT here leaves this helper alone; the calling test runs on with whatever
        // state the launcher is in.
        ASSERT_TRUE(waitForLanding());
    }
    // Red in the launcher, blue alone on the board: the colour refresh
    // has red to replace.
    void enterRedLauncherOverABlueBoard() {
        auto level = testsupport::playableLevel();
        // Both slots get colour 1 from the first two entries, while the twelve 3s below fill row 1
        // of the board.
        level["BubbleOrder"] = {1, 1, 0};
        level["BubbleMap"] = std::vector<long long>(12, 3);
        enterLevel(level);
        waitUntilAimable();
    }
    // Counts filled slots, not shots left: with 30 bubbles to fire it is still 2, or 3 in
    // three-bubble mode.
    int queued() const {
        return (g.readyBubble ? 1 : 0) + (g.shootBubbleList[0] ? 1 : 0) + (g.shootBubbleList[1] ? 1 : 0);
    }
};

// Entries 2, 4 and 5 must arrive in their places. Shots 3 and 5 are left unchecked: the 0 hands
// its turn to the bag, and the last entry is not dealt as written.
TEST_F(Launcher, DealsTheScriptedBubblesButTheLastThenTheBag) {
    auto level = testsupport::playableLevel();
    level["ColorNum"] = 5;
    level["BubbleOrder"] = {2, 4, 0, 5, 3};
    enterLevel(level);
    std::vector<int> readyColours;
    for (int i = 0; i < 5; ++i) {
        // Read before the shot, because the shot moves another bubble into `readyBubble`.
        readyColours.push_back(g.readyBubble->color);
        shoot();
    }
    EXPECT_EQ(readyColours[0], 2);
    EXPECT_EQ(readyColours[1], 4);
    EXPECT_EQ(readyColours[3], 5) << "an entry 0 deals from the bag and the next entry comes next";
    // Five fired plus one ready and one waiting makes 7 dealt, so the counter stands at 8.
    EXPECT_EQ(g.shootCount, 8) << "one more than the bubbles dealt";
}

TEST_F(Launcher, RandomBubblesTakeTheColoursStillOnTheBoard) {
    engine::Random::seed(5);
    auto level = testsupport::playableLevel();
    level["ColorNum"] = 5;
    enterLevel(level);
    // As a drop leaves it: only yellow and green still on the board.
    g.bubbleColorSet = {2, 4};
    g.countColorSet.clear();
    for (int i = 0; i < 12; ++i) {
        shoot();
        // The waiting slot is the one to check, as the newest bubble enters there. The two bubbles
        // dealt before the colour set was narrowed have already moved past it after the first
        // shot.
        ASSERT_TRUE(g.shootBubbleList[0]);
        int c = g.shootBubbleList[0]->color;
        EXPECT_TRUE(c == 2 || c == 4) << c;
    }
}

// With 3 bubbles in all, the slots go 2, 2, 1, 0: the first shot is still followed by a refill,
// the second and third are not.
TEST_F(Launcher, TheQueueMovesUpAfterEachShotAndEmptiesAtTheLast) {
    auto level = testsupport::playableLevel();
    level["BallNum"] = 3;
    enterLevel(level);
    waitUntilAimable();
    auto waiting = g.shootBubbleList[0];
    EXPECT_FLOAT_EQ(waiting->getScale(), 0.92f);
    shoot();
    waitUntilAimable();
    EXPECT_EQ(g.readyBubble, waiting);
    EXPECT_EQ(g.readyBubble->getPosition(), g.readyBubblePos);
    EXPECT_FLOAT_EQ(g.readyBubble->getScale(), 1);
    EXPECT_EQ(queued(), 2);
    shoot();
    EXPECT_EQ(queued(), 1) << "one bubble left, none waits";
    shoot();
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(g.ballNum, 0);
}

// The flag `changingBubble` rises within the call and falls once the move is over, so straight
// after a call it tells an accepted swap from a refused one.
TEST_F(Launcher, ASwapExchangesReadyAndWaitingUnlessItMayNot) {
    auto level = testsupport::playableLevel();
    level["BubbleOrder"] = {1, 2, 3, 0};
    enterLevel(level);
    waitUntilAimable();
    auto ready = g.readyBubble, waiting = g.shootBubbleList[0];
    g.switchBubble();
    EXPECT_TRUE(g.changingBubble);
    wait(0.2);
    EXPECT_FALSE(g.changingBubble);
    EXPECT_EQ(g.readyBubble, waiting);
    EXPECT_EQ(g.shootBubbleList[0], ready);
    EXPECT_EQ(waiting->getPosition(), g.readyBubblePos);
    EXPECT_FLOAT_EQ(ready->getScale(), 0.92f);

    g.readyBubble->setColorBubble();
    g.switchBubble();
    EXPECT_FALSE(g.changingBubble) << "a rainbow in the launcher stays where it is";
    // Back to an ordinary bubble, so that the next refusal can come from the count alone.
    g.readyBubble->setStandardBubbleImg();
    g.ballNum = 1;
    g.switchBubble();
    EXPECT_FALSE(g.changingBubble) << "with one bubble left there is nothing to swap";
}

TEST_F(Launcher, ThreeBallModeAddsASecondWaitingBubbleAndRotates) {
    enterLevel(testsupport::playableLevel());
    waitUntilAimable();
    int dealt = g.shootCount;
    g.threeBallUsed = true;
    g.changeToThreeBallSwitchMode();
    ASSERT_TRUE(g.shootBubbleList[1]);
    EXPECT_FLOAT_EQ(g.shootBubbleList[1]->getScale(), 0.75f);
    EXPECT_EQ(g.shootCount, dealt) << "the extra bubble reads no BubbleOrder";
    // Lets the new bubble settle before the three pointers are taken and the rotation is asked
    // for.
    wait(0.3);
    auto a = g.readyBubble, b = g.shootBubbleList[0], c = g.shootBubbleList[1];
    g.switchThreeBubble();
    wait(0.2);
    // One step of rotation turns a, b, c into b, c, a: the ready bubble goes to the back.
    EXPECT_EQ(g.readyBubble, b);
    EXPECT_EQ(g.shootBubbleList[0], c);
    EXPECT_EQ(g.shootBubbleList[1], a);
    shoot();
    waitUntilAimable();
    EXPECT_EQ(queued(), 3);
}

// The two bubbles left already fill the ready and waiting slots, so a third would be one more than
// the level has.
TEST_F(Launcher, ThreeBallModeWithTwoLeftMakesNoThird) {
    auto level = testsupport::playableLevel();
    level["BallNum"] = 2;
    enterLevel(level);
    waitUntilAimable();
    g.threeBallUsed = true;
    g.changeToThreeBallSwitchMode();
    EXPECT_FALSE(g.shootBubbleList[1]);
}

TEST_F(Launcher, TheColourRefreshReplacesColoursGoneFromTheBoard) {
    enterRedLauncherOverABlueBoard();
    ASSERT_EQ(g.readyBubble->color, 1);
    g.bubbleColorSet = {3};  // red has left the board
    g.updateShootBubbleColor();
    EXPECT_EQ(g.readyBubble->color, 3);
    EXPECT_EQ(g.shootBubbleList[0]->color, 3);
    EXPECT_EQ(g.readyBubble->getPosition(), g.readyBubblePos);
    EXPECT_FLOAT_EQ(g.shootBubbleList[0]->getScale(), 0.92f);

    // An armed skill is never replaced; with an empty board nothing is.
    g.bubbleColorSet = {2};
    // Its colour is 3 and the set now holds just 2, so as an ordinary bubble it would be replaced;
    // the skill type is what protects it.
    auto skill = g.readyBubble;
    skill->type = BubbleType::SKILL_BUBBLE;
    g.updateShootBubbleColor();
    EXPECT_EQ(g.readyBubble, skill);
    skill->type = BubbleType::BUBBLE;
    // Clears the whole row of twelve. The colour is still missing from the set, so the bubble now
    // stays because the board is empty.
    for (int c = 1; c <= 12; ++c) g.directRemove(g.getBubble(1, c));
    g.updateShootBubbleColor();
    EXPECT_EQ(g.readyBubble, skill);
}

}  // namespace

namespace {

TEST_F(Launcher, TappingTheWaitingBubbleSwapsIt) {
    enterLevel(testsupport::playableLevel());
    waitUntilAimable();
    auto ready = g.readyBubble, waiting = g.shootBubbleList[0];
    auto hud = levelLayer()->gameUI();
    auto button = UILoader::seekNodeByName(std::static_pointer_cast<engine::Node>(hud->launcher), "BtnSwitchBubble");
    ASSERT_TRUE(button);
    EXPECT_LT(button->convertToWorldSpaceAR({}).distance(waiting->convertToWorldSpaceAR({})), 1) << "over the bubble";
    tap(button);
    wait(0.5);
    EXPECT_EQ(g.readyBubble, waiting);
    EXPECT_EQ(g.shootBubbleList[0], ready);
    EXPECT_FALSE(g.bubbleShot) << "the tap did not also fire";
    // The playable level starts with 30, so a swap costs no bubble.
    EXPECT_EQ(g.ballNum, 30);
}

TEST_F(Launcher, ARefreshDuringASwapLeavesTheLauncherSettled) {
    enterRedLauncherOverABlueBoard();
    g.switchBubble();
    ASSERT_TRUE(g.changingBubble);
    g.bubbleColorSet = {3};  // red left the board while the two swapped
    // Falls in the middle of the swap's movement, with both moving bubbles of a colour to be
    // replaced. The flag must still come down, or later swaps and shots would wait on it.
    g.updateShootBubbleColor();
    wait(0.5);
    EXPECT_FALSE(g.changingBubble) << "the launcher never settled";
}

}  // namespace
