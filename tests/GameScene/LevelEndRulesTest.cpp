// The end of a level by its rules: when a move wins or loses, what the bonus
// shots are worth, what a win records (and what a restart reads back), what
// the continue costs, the stars the climbing bar lights, and that a win is
// recorded once.
#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/RunGlobals.h"
#include "Common/SuperStreakManager.h"
#include "Common/UserData.h"
#include "Common/UserDataLoader.h"
#include "GameScene/GameFailDlg.h"
#include "GameScene/RetryDlg.h"
#include "LevelEndFixture.h"
#include "engine/sys/Clock.h"
#include "BoardRulesFixture.h"
#include "engine/store/KeyValueStore.h"

namespace {

using boardtest::LevelEndTest;
using boardtest::mapOf;
using boardtest::Rows;

// PlayOn stands for neither flag being set, a level that goes on after the move.
enum class Outcome { PlayOn, Win, Loss };

// Two rows of plain bubbles, or of iron bubbles (a board without bubbles
// for the rules: iron, death, thorn, cannon, switch and cloud do not count).
nlohmann::json gateLevel(const std::string& mode, int goal, bool plain) {
    // Both boards have the same shape and differ only in the bubble code, so a different outcome
    // comes from what counts as a bubble and not from the layout.
    auto level = testsupport::playableLevel();
    level["GameMode"] = mode;
    level["GoalNum"] = goal;
    long long code = plain ? 1 : 5001;
    level["BubbleMap"] = mapOf(Rows{std::vector<long long>(12, code), std::vector<long long>(11, code)});
    return level;
}

// No shot is fired. Each case enters a new level, writes the state a move would have left into the
// logic object and asks for the verdict once.
TEST_F(LevelEndTest, EachMoveEndsInAWinALossOrPlayByTheModeTheBoardTheShotsAndTheGoal) {
    struct Case {
        const char* what;
        const char* mode;
        int goal;
        bool bubbles;  // the board holds bubbles that count
        // How much of the goal is reached and how many bubbles the launcher has left. They are
        // written to goalNum and ballNum.
        int collected, balls;
        bool death = false;
        // Things still in motion: collections on their way, removals that run and, below, a shot
        // in the air. Any one of them holds the verdict back. Two of two kittens with an empty
        // launcher would be a win, but with one still flying the level plays on.
        int flying = 0, removing = 0;
        bool shot = false;
        Outcome outcome;
    };
    const Case cases[] = {
        {"Pet: goal reached with bubbles left", "Pet", 2, true, 2, 5, false, 0, 0, false, Outcome::Win},
        {"Pet: goal short, play on", "Pet", 2, true, 1, 5, false, 0, 0, false, Outcome::PlayOn},
        {"Pet: launcher empty, goal short", "Pet", 2, true, 1, 0, false, 0, 0, false, Outcome::Loss},
        {"Pet: goal reached with the last bubble", "Pet", 2, true, 2, 0, false, 0, 0, false, Outcome::Win},
        {"Pet: only iron left, goal short", "Pet", 2, false, 1, 5, false, 0, 0, false, Outcome::Loss},
        {"Star without a goal: bubbles left, play on", "Star", 0, true, 0, 5, false, 0, 0, false, Outcome::PlayOn},
        {"Star: the board cleared", "Star", 0, false, 0, 5, false, 0, 0, false, Outcome::Win},
        {"Star: its goal of stars reached", "Star", 3, true, 3, 5, false, 0, 0, false, Outcome::Win},
        {"Star: launcher empty, not done", "Star", 3, true, 2, 0, false, 0, 0, false, Outcome::Loss},
        {"a death bubble hit beats the goal", "Pet", 2, true, 2, 5, true, 0, 0, false, Outcome::Loss},
        {"a kitten still on its way", "Pet", 2, true, 2, 0, false, 1, 0, false, Outcome::PlayOn},
        {"a removal still running", "Pet", 2, true, 1, 0, false, 0, 1, false, Outcome::PlayOn},
        {"a shot still flying", "Star", 0, false, 0, 5, false, 0, 0, true, Outcome::PlayOn},
    };
    for (const Case& c : cases) {
        enterLevel(gateLevel(c.mode, c.goal, c.bubbles));
        g.goalNum = c.collected;
        g.ballNum = c.balls;
        g.hitDeathBubble = c.death;
        g.collectingCount = c.flying;
        g.removeCount = c.removing;
        g.bubbleShot = c.shot;
        g.checkGameWin();
        Outcome got = g.gameWin ? Outcome::Win : g.gameFail ? Outcome::Loss : Outcome::PlayOn;
        EXPECT_EQ(got, c.outcome) << c.what;
        // The level is complete with either verdict and stays open while play goes on.
        EXPECT_EQ(g.levelComplete, c.outcome != Outcome::PlayOn) << c.what;
        if (c.outcome == Outcome::Loss) {
            EXPECT_EQ(GlobalData.get("GameStatus").text(""), "GameFail") << c.what;
        }
        // The counters of things in motion were set by hand and nothing will ever count them down,
        // so they are cleared before the next level is entered.
        g.collectingCount = g.removeCount = 0;
        g.bubbleShot = false;
    }
}

TEST_F(LevelEndTest, TheBonusShotsAreWorthAThousandTimesTheirOrderOfBursting) {
    // Of the four bubbles one wins the level and three are left as bonus shots, which gives 1000 +
    // 2000 + 3000 = 6000.
    enterLevel(oneShotWin(4));
    waitUntilAimable();
    shootUp();
    ASSERT_TRUE(stepUntil([&] { return g.gameWin; }));
    const long long beforeBonus = g.score;
    // The win is known before it is recorded, and the bonus shots burst in between. That is why
    // the score is noted at the first moment and compared at the second.
    EXPECT_FALSE(g.winRecorded);
    ASSERT_TRUE(stepUntil([&] { return g.winRecorded; }));
    EXPECT_EQ(g.rewardCount, 3);
    EXPECT_EQ(g.score - beforeBonus, 1000 + 2000 + 3000);
    EXPECT_EQ(g.ballNum, 0);
    EXPECT_EQ(g.droppingBubbleCount, 0);
    EXPECT_FALSE(g.shootRestBubblesScheduler) << "the bonus-shot timer ends with the launcher";
}

TEST_F(LevelEndTest, AWinWithTheLastBubbleHasNoBonusShotsAndIsRecordedAtOnce) {
    enterLevel(oneShotWin(1));
    waitUntilAimable();
    shootUp();
    ASSERT_TRUE(stepUntil([&] { return g.gameWin; }));
    // At most three frames are allowed. Nothing is left to burst, so the record must not wait for
    // a bonus.
    ASSERT_TRUE(stepUntil([&] { return g.winRecorded; }, 3));
    EXPECT_EQ(g.rewardCount, 0);
}

TEST_F(LevelEndTest, AWinIsRecordedOnceWhateverCallsTheFinishCheckAfterIt) {
    enterLevel(oneShotWin(1));
    waitUntilAimable();
    shootUp();
    ASSERT_TRUE(stepUntil([&] { return g.winRecorded; }));
    // These three would change if the win were recorded again; a life, for example, is given back
    // with each recorded win. Both ways into the recording are called below and must leave them as
    // they are.
    const std::string record = GameSaver::readString("LevelData").value_or("");
    const long long stars = UserData.integer("StarNum"), lives = UserData.integer("Life");
    g.checkGameFinish();
    g.doGameWin();
    EXPECT_EQ(GameSaver::readString("LevelData").value_or(""), record);
    EXPECT_EQ(UserData.integer("StarNum"), stars);
    EXPECT_EQ(UserData.integer("Life"), lives);
}

// --- recording -------------------------------------------------------------------

class Recording : public LevelEndTest {
protected:
    // Records a win of `level` with that score and stars, as the win's end
    // does once every bonus shot has burst.
    void win(int level, long long score, int stars) {
        // Both level numbers are set together, and winRecorded is taken back to false. Without
        // that the second win in the same scene would count as already recorded and doGameWin
        // would change nothing.
        gCurrentLevel = g.level = level;
        g.levelComplete = g.gameWin = true;
        g.winRecorded = false;
        g.score = score;
        g.lvStarNum = stars;
        g.doGameWin();
    }
    // The app closed and opened again: only what was flushed is there.
    void restart() {
        // The order matters: the store is closed and its file opened again before the player's
        // data is loaded from it, and the level list is built anew before the saved results are
        // read into it.
        auto& kv = engine::KeyValueStore::instance();
        kv.reset();
        kv.open(dataDir.file(engine::KeyValueStore::fileName()));
        UserData.reset();
        UserDataLoader::load();
        LevelManager::reset();
        LevelManager::initLevelList();
        LevelManager::loadLevelList();
    }
};

TEST_F(Recording, AFirstPassABetterReplayAndAWorseOneAreKeptAndReadBackAfterARestart) {
    auto level = oneShotWin(1);
    // The thresholds fit the stars passed to win() below, since the recording works out the stars
    // from the score: 2500 lies between 2000 and 4000 and gives two, 4000 gives three, and 100
    // still gives one.
    level["Star1Score"] = 1000;
    level["Star2Score"] = 2000;
    level["Star3Score"] = 4000;
    enterLevel(level);
    // Starting at 3 leaves room to see the life come back twice, 3 to 4 to 5, and then stop at 5
    // with the third win.
    UserData.saveInt("Life", "Life", 3);
    const long long shotStat = UserData.integer("ShootBubbleNum");

    win(1, 2500, 2);
    EXPECT_TRUE(GlobalData.get("LevelFirstPass").isTrue());
    EXPECT_TRUE(GlobalData.get("MoveForward").isTrue());
    EXPECT_EQ(GlobalData.get("GameStatus").text(""), "GameWin");
    EXPECT_TRUE(gLevelList[1].passed);
    EXPECT_EQ(gLevelList[1].star, 2);
    EXPECT_EQ(UserData.integer("Level"), 2);
    EXPECT_EQ(UserData.integer("StarNum"), 2);
    EXPECT_EQ(UserData.integer("Life"), 4) << "the life comes back";
    EXPECT_EQ(UserData.integer("ShootBubbleNum"), shotStat + g.collectableBubbleNum);
    EXPECT_EQ(GameSaver::readString("LevelData").value_or(""), "1-1-2-2500");

    // Cleared by hand, because the first pass has set it. If it is still false after the replay,
    // the replay has not raised it.
    GlobalData["MoveForward"] = false;
    win(1, 4000, 3);
    EXPECT_FALSE(GlobalData.get("LevelFirstPass").isTrue());
    EXPECT_FALSE(GlobalData.get("MoveForward").isTrue());
    EXPECT_EQ(gLevelList[1].star, 3);
    EXPECT_EQ(gLevelList[1].highScore, 4000);
    // Only the difference is added: the level had 2 stars and now has 3, so the total goes from 2
    // to 3. Adding all three again would give 5.
    EXPECT_EQ(UserData.integer("StarNum"), 3) << "the replay adds the star it gained";
    EXPECT_EQ(UserData.integer("Level"), 2) << "a replay never moves the player's level back";
    EXPECT_EQ(UserData.integer("Life"), 5);
    EXPECT_EQ(GameSaver::readString("Star").value_or(""), "1-3");
    EXPECT_EQ(GameSaver::readString("HighScore").value_or(""), "1-4000");

    win(1, 100, 1);
    EXPECT_EQ(gLevelList[1].star, 3);
    EXPECT_EQ(gLevelList[1].highScore, 4000);
    EXPECT_EQ(GameSaver::readString("Star").value_or(""), "1-3") << "a worse replay writes nothing";
    EXPECT_EQ(GameSaver::readString("HighScore").value_or(""), "1-4000");
    EXPECT_EQ(UserData.integer("Life"), 5) << "at most the total";

    // Until here the checks could be met from memory. After the restart the same values have to
    // come from what was written to the file.
    restart();
    EXPECT_TRUE(gLevelList[1].passed);
    EXPECT_EQ(gLevelList[1].star, 3);
    EXPECT_EQ(gLevelList[1].highScore, 4000);
    EXPECT_EQ(UserData.integer("StarNum"), 3);
    EXPECT_EQ(UserData.integer("Level"), 2);
    EXPECT_EQ(UserData.integer("Life"), 5);
}

TEST_F(Recording, AFirstPassMovesThePlayerOnExceptAtAnEpisodeGateAndAfterTheLastLevel) {
    struct Case {
        int level;
        bool firstPass;
        int levelAfter;
        bool moveForward, episodeLock;
    };
    // Level 44 moves the player on to 45. Levels 45 and 60 are gates and 615 is the last level;
    // there the player's level stays and the lock dialog is asked for. Level 46 is a replay by a
    // player already at 50, and it changes neither.
    const Case cases[] = {
        {44, true, 45, true, false},   {45, true, 45, false, true},   {60, true, 60, false, true},
        {615, true, 615, false, true}, {46, false, 50, false, false},
    };
    enterLevel(oneShotWin(1));
    for (const Case& c : cases) {
        // On a first pass the player stands at the very level being won. For a replay the player
        // is put further on, at 50.
        UserData.saveInt("Level", "Level", c.firstPass ? c.level : 50);
        // This flag decides whether the win counts as a first pass, so it is set for each case
        // whatever earlier wins have left.
        gLevelList[c.level].passed = !c.firstPass;
        GlobalData["MoveForward"] = false;
        GlobalData["ShowEpisodeLockDlg"] = false;
        win(c.level, 500, 1);
        EXPECT_EQ(UserData.integer("Level"), c.levelAfter) << c.level;
        EXPECT_EQ(GlobalData.get("MoveForward").isTrue(), c.moveForward) << c.level;
        EXPECT_EQ(GlobalData.get("ShowEpisodeLockDlg").isTrue(), c.episodeLock) << c.level;
    }
}

TEST_F(Recording, AStreakCountsFirstPassesAboveLevelThirtyOnly) {
    enterLevel(oneShotWin(1));
    SuperStreakManager::status = "InSuperStreak";
    UserData["SuperStreakStartTM"] = engine::clock::now() - 100;
    // Level 30 is the last that does not count for a streak and 31 the first that does, so these
    // two wins stand on either side of the limit.
    win(30, 500, 1);
    EXPECT_EQ(UserData.integer("StreakWinCount"), 0);
    win(31, 500, 1);
    EXPECT_EQ(UserData.integer("StreakWinCount"), 1);
    EXPECT_EQ(GlobalData.get("StreakRewardType").toInt(), 1);
    win(31, 900, 2);
    EXPECT_EQ(UserData.integer("StreakWinCount"), 1) << "a replay never counts";
    // Level 32 is a first pass above the limit, so only the status can keep it from counting.
    SuperStreakManager::status = "NoStreak";
    win(32, 500, 1);
    EXPECT_EQ(UserData.integer("StreakWinCount"), 1);
    // A streak stopped during the level leaves the status, but its time is
    // over: nothing is counted into the wait.
    SuperStreakManager::status = "InSuperStreak";
    // Here the status still says that a streak runs, while the start time of -1 says that none
    // does. The recording has to look at both.
    UserData["SuperStreakStartTM"] = -1;
    win(33, 500, 1);
    EXPECT_EQ(UserData.integer("StreakWinCount"), 1);
}

TEST_F(Recording, TheLevelReportIsTwelveDigitsEachAndStartsAgainAfterwards) {
    enterLevel(oneShotWin(1));
    // Twelve uses are counted as 9. Each of the twelve slots thus stays a single digit, and the
    // report keeps its fixed length.
    for (int i = 0; i < 12; ++i) g.addBooster_usage(3);
    g.addBooster_purchase(9);
    EXPECT_EQ(g.booster_usage[3], 9) << "a counter stops at 9";
    g.gameFinishRecData(2);
    // The slots are numbered from 1 to 12, so the loop begins at 1 and includes 12.
    for (int slot = 1; slot <= 12; ++slot) {
        EXPECT_EQ(g.booster_usage[static_cast<size_t>(slot)], 0);
        EXPECT_EQ(g.booster_purchase[static_cast<size_t>(slot)], 0);
    }
}

// --- stars and the score -------------------------------------------------------------

TEST_F(LevelEndTest, TheBarLightsAStarAtItsThresholdNeverBelowIt) {
    struct Case {
        long long score;
        int stars;
    };
    // Thresholds 3000, 6000 and 10000.
    for (Case c : {Case{2950, 1}, Case{3000, 1}, Case{5990, 1}, Case{6000, 2}, Case{9999, 2}, Case{10000, 3}}) {
        // A new level for each score, since the stars are lit while the bar climbs and every case
        // has to begin with none lit.
        auto level = testsupport::playableLevel();
        level["Star1Score"] = 3000;
        level["Star2Score"] = 6000;
        level["Star3Score"] = 10000;
        enterLevel(level);
        g.addScore(c.score);
        // The label and bar climb to the score over a number of frames. The stars are read only
        // once they have had time to arrive.
        step(150);
        // The number of stars never falls below 1, even when the first star is not lit: 2950 gives
        // one star while star1Set is still false. At 5990 the second star stays dark, and at
        // exactly 6000 it lights.
        EXPECT_EQ(g.lvStarNum, c.stars) << c.score;
        EXPECT_EQ(g.star1Set, c.score >= 3000) << c.score;
        EXPECT_EQ(g.star2Set, c.score >= 6000) << c.score;
        EXPECT_EQ(g.star3Set, c.score >= 10000) << c.score;
        EXPECT_EQ(g.showScore, c.score) << "the label reaches the score";
    }
}

TEST_F(LevelEndTest, AWinRecordsTheStarsItsScoreEarnedEvenBeforeTheBarHasClimbed) {
    enterLevel(oneShotWin(1));
    gCurrentLevel = g.level = 2;
    g.levelComplete = g.gameWin = true;
    // The board's third star needs 300, so 500 has earned all three. No frame runs before the
    // recording, so lvStarNum still holds the 1 it started with.
    g.addScore(500);  // three stars' worth, the bar still at 0
    EXPECT_EQ(g.lvStarNum, 1);
    g.doGameWin();
    // The recording takes the stars from the score itself and does not wait for the bar.
    EXPECT_EQ(g.lvStarNum, 3);
    EXPECT_EQ(gLevelList[2].star, 3);
}

// --- the continue ----------------------------------------------------------------------

TEST_F(LevelEndTest, TheContinueCostsTheDiscountDuringTheOfferAndTheFullPriceOtherwise) {
    struct Case {
        bool offerOver;
        GameLogicObject::ContinuePrice price;
        int cost;
    };
    using P = GameLogicObject::ContinuePrice;
    for (Case c :
         {Case{false, P::Offer, 10}, Case{true, P::Offer, 12}, Case{false, P::Full, 12}, Case{true, P::Full, 12}}) {
        enterLevel(noKittenLevel(1));
        UserData.saveInt("Gold", "Gold", 30);
        g.levelFail();
        // Set by hand instead of letting the eight seconds of the offer pass.
        g.purchaseTimeout = c.offerOver;
        // The lower price needs both conditions, a purchase asked for as the offer and an offer
        // that has not run out. Then 30 becomes 20; in the other three cases it becomes 18.
        g.purchaseContinue(c.price);
        EXPECT_EQ(UserData.integer("Gold"), 30 - c.cost) << c.offerOver << static_cast<int>(c.price);
        EXPECT_EQ(g.ballNum, 11);
        // Buying takes the loss back: the level is open again and the player has 11 bubbles, the
        // unused one and 10 new ones.
        EXPECT_FALSE(g.levelComplete);
        EXPECT_FALSE(g.hitDeathBubble);
        EXPECT_EQ(g.booster_purchase[9], 1);
    }
}

TEST_F(LevelEndTest, ALossMoreBubblesCannotUndoOffersNoContinueAndChargesNothing) {
    // A "Pet" level of iron only: no bubble left to rescue a kitten with.
    enterLevel(gateLevel("Pet", 2, false));
    waitUntilAimable();
    UserData.saveInt("Gold", "Gold", 30);
    // The launcher still holds bubbles, but iron does not count as a bubble and no kitten is
    // saved, so the verdict is a loss at once.
    g.checkGameWin();
    ASSERT_TRUE(g.gameFail);
    EXPECT_FALSE(g.continueCanHelp());
    // Long enough for the offer to have opened if there were one. The retry dialog has to stand in
    // its place.
    wait(2.2);
    EXPECT_FALSE(hud()->gameFailDlg && hud()->gameFailDlg->isOpen()) << "no offer that cannot help";
    ASSERT_TRUE(hud()->retryDlg);
    EXPECT_TRUE(hud()->retryDlg->isOpen());
    // Called without any dialog, to show that the refusal lies in the purchase itself and does not
    // depend on the offer being hidden.
    g.purchaseContinue();
    EXPECT_EQ(UserData.integer("Gold"), 30);
    EXPECT_TRUE(g.levelComplete);
}

}  // namespace
