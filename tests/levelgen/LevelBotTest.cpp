// The level bot through the real level scene: what it weighs on a board of
// our own, that a play reports what happened (a loss as a loss), that the
// person-like bot wins a board of our own with more shots, the proof
// that every level file is won from the first seed within its shots, that
// the shots and star scores come from the bot's plays of the boards as they
// are, that no play wins a level in one shot outside the lessons that ask
// for it, that a "Pet" level's kittens are in sight once its board has
// settled, and a picture of one level of each episode range and of each
// lesson level's board, for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Common/RunGlobals.h"
#include "Conf/Config.h"
#include "Conf/GameModes.h"
#include "Conf/TeachConfig.h"
#include "GameScene/GameLogic.h"
#include "GameScene/GameScene.h"
#include "GameScene/GameSceneUI.h"
#include "Lib/UILoader.h"
#include "LevelBot.h"
#include "LevelFiles.h"
#include "Plays.h"
#include "SceneTest.h"
#include "ShotChoice.h"
#include "engine/sys/Files.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLevels = 615;

nlohmann::json levelFile(int n) {
    std::ifstream in(fs::path(ORBALON_RES_DIR) / "Levels" / ("Level_" + std::to_string(n) + ".json"));
    return nlohmann::json::parse(in);
}

class Bot : public testsupport::SceneTest {
protected:
    void SetUp() override {
        startScenes({720, 1280});
        // "res/Levels/..." names resolve from the resource tree's parent, as
        // the program's start sets it.
        engine::files::addSearchPath(fs::path(ORBALON_RES_DIR).parent_path().string() + "/");
        levelbot::prepareGame();
    }
    void TearDown() override {
        GameLogic = GameLogicObject();
        SceneTest::TearDown();
    }
};

// Three rows: row 1 red, a blue pair under its left end, a death bubble
// under its middle with red around it, two kittens to free.
nlohmann::json boardWithADeathBubble() {
    auto level = testsupport::playableLevel();
    std::vector<long long> map(12, 1);
    std::vector<long long> row2 = {3, 3, 0, 0, 1, 5004, 1, 0, 0, 0, 0};
    map.insert(map.end(), row2.begin(), row2.end());
    std::vector<long long> row3 = {0, 101, 0, 0, 0, 0, 0, 0, 0, 0, 101, 0};
    map.insert(map.end(), row3.begin(), row3.end());
    level["BubbleMap"] = map;
    level["BubbleOrder"] = {1, 1, 1, 0};
    return level;
}

TEST_F(Bot, WeighsBurstsAboveStrayShotsAndNeverShootsBesideADeathBubble) {
    testsupport::writeLevel(9101, boardWithADeathBubble());
    ASSERT_TRUE(levelbot::enterLevel(9101, 1));
    ASSERT_TRUE(levelbot::reachAim());
    auto& g = GameLogic;
    const levelbot::Load red{levelbot::Load::Plain, 1, 0};
    // Beside the death bubble (row 2, column 6): the level would end.
    EXPECT_EQ(levelbot::weigh(g, {3, 6}, red), levelbot::kFatal);
    EXPECT_EQ(levelbot::weigh(g, {3, 7}, red), levelbot::kFatal);
    // Red under row 1's red bursts with it; blue there bursts nothing.
    const double burst = levelbot::weigh(g, {2, 9}, red);
    EXPECT_GT(burst, levelbot::weigh(g, {2, 9}, {levelbot::Load::Plain, 3, 0}));
    EXPECT_GT(burst, 0);
    // The ready bubble is red: the chosen shot bursts and keeps away from
    // the death bubble.
    auto shot = levelbot::chooseShot(g);
    ASSERT_TRUE(shot);
    EXPECT_GT(shot->value, 0);
    for (Neighbour n : kHazardOrder) {
        BubblePtr b = g.getNeighbour(shot->aim.attach, n);
        EXPECT_FALSE(b && b->type == BubbleType::DEATH_BUBBLE)
            << "the shot lands beside the death bubble at (" << shot->aim.attach.row << ", " << shot->aim.attach.col
            << ")";
    }
    levelbot::leaveLevel();
}

TEST_F(Bot, APlayReportsAWinAndALossAsTheyHappenedAndReplaysAlike) {
    testsupport::writeLevel(9102, boardWithADeathBubble());
    levelbot::Result won = levelbot::play(9102, 3);
    EXPECT_TRUE(won.won) << won.end;
    EXPECT_EQ(won.end, "");
    EXPECT_GE(won.shots, 1);
    EXPECT_LE(won.shots, won.ballNum);
    EXPECT_EQ(won.ballNum, 30);
    EXPECT_GT(won.score, 0);
    // The bonus shots of the bubbles left come on top of the win's points.
    EXPECT_GT(won.finalScore, won.score);
    EXPECT_GE(won.stars, 1);

    levelbot::Result again = levelbot::play(9102, 3);
    EXPECT_EQ(again.shots, won.shots);
    EXPECT_EQ(again.score, won.score);
    EXPECT_EQ(again.finalScore, won.finalScore);

    // A board where no shot bursts anything, one shot to free two kittens
    // it does not hold: out of shots, lost.
    auto hopeless = testsupport::playableLevel();
    hopeless["BallNum"] = 1;
    testsupport::writeLevel(9103, hopeless);
    levelbot::Result lost = levelbot::play(9103, 3);
    EXPECT_FALSE(lost.won);
    EXPECT_EQ(lost.fired, 1);
    EXPECT_EQ(lost.end, "out of shots");
    EXPECT_EQ(lost.stars, 0);
}

// Four rows in patches of three, two kittens in row 3, shots to spare: a
// board both bots win, where a miss costs shots.
nlohmann::json patchBoard() {
    auto level = testsupport::playableLevel();
    level["BallNum"] = 80;
    level["BubbleMap"] = std::vector<long long>{1, 1, 1, 2, 2, 2, 3, 3,   3, 1, 1, 1,  //
                                                1, 1, 2, 2, 2, 3, 3, 3,   1, 1, 1,     //
                                                2, 2, 101, 3, 3, 1, 1, 2, 2, 101, 3, 3,  //
                                                3, 3, 3, 1, 1, 1, 2, 2,   2, 3, 3};
    return level;
}

TEST_F(Bot, ThePersonLikeBotWinsReplaysAlikeAndItsMissesCostShots) {
    testsupport::writeLevel(9104, patchBoard());
    int greedyShots = 0, personShots = 0;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        levelbot::Result greedy = levelbot::play(9104, seed);
        levelbot::Result person = levelbot::play(9104, seed, true, levelbot::kPerson);
        EXPECT_TRUE(greedy.won) << "seed " << seed << ": " << greedy.end;
        EXPECT_TRUE(person.won) << "seed " << seed << ": " << person.end;
        greedyShots += greedy.fired;
        personShots += person.fired;
    }
    EXPECT_GT(personShots, greedyShots);

    // Its misses come from the play's own generator: the same play again.
    levelbot::Result once = levelbot::play(9104, 2, true, levelbot::kPerson);
    levelbot::Result again = levelbot::play(9104, 2, true, levelbot::kPerson);
    EXPECT_EQ(again.fired, once.fired);
    EXPECT_EQ(again.finalScore, once.finalScore);
}

// The proof, by range of 15 levels so that the ranges play in parallel.
class EveryLevel : public Bot, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLevel, IsWonFromTheFirstSeedWithinItsShots) {
    const int first = GetParam();
    for (int n = first; n < first + 15 && n <= kLevels; ++n) {
        levelbot::Result r = levelbot::play(n, 1);
        EXPECT_TRUE(r.won) << "level " << n << ": " << r.end << " after " << r.fired << " shots of " << r.ballNum;
        EXPECT_LE(r.shots, r.ballNum) << "level " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, EveryLevel, ::testing::Range(1, kLevels + 1, 15),
                         [](const auto& info) { return "Levels" + std::to_string(info.param); });

TEST(BotPlays, EveryLevelsShotsAndStarsComeFromThePlaysOfItsBoardAsItIs) {
    auto plays = levelgen::Plays::load(std::string(ORBALON_SOURCE_DIR) + "/assets/levels/plays.json");
    ASSERT_FALSE(plays.seeds.empty());
    EXPECT_EQ(plays.seeds.front(), 1u) << "CI replays the first seed";
    std::vector<int> stale;
    for (int n = 1; n <= kLevels; ++n) {
        const auto* samples = plays.samplesFor(n, levelgen::playKey(levelFile(n)));
        if (!samples) {
            stale.push_back(n);
            continue;
        }
        EXPECT_EQ(samples->size(), plays.seeds.size()) << "level " << n;
        EXPECT_TRUE(!samples->empty() && samples->front().won) << "level " << n << ": the first seed's play lost";
    }
    EXPECT_TRUE(stale.empty()) << stale.size() << " levels changed since the bot played them, the first "
                               << stale.front() << ": run tools/levelbot/play-all.sh";
}

// The lessons whose board is meant to be won by its first shot, and why.
// Every other level needs at least two shots in every recorded play.
const std::map<int, const char*> kOneShotLessons = {
    {1, "the game's first shot: its lesson is dragging, letting go and seeing the kittens freed"},
    {25, "the phoenix egg's lesson hands over the egg, and its one blast is what the lesson shows"},
    {106, "the plus bubbles' lesson: bursting them gives the shots back, so a win can cost one"},
};

TEST(BotPlays, NoPlayWinsALevelInOneShotOutsideTheLessonsThatAskForIt) {
    gTeachConfig = TeachConfig::create();
    auto plays = levelgen::Plays::load(std::string(ORBALON_SOURCE_DIR) + "/assets/levels/plays.json");
    std::ostringstream found;
    int count = 0;
    for (int n = 1; n <= kLevels; ++n) {
        if (kOneShotLessons.count(n)) continue;
        const std::string key = levelgen::playKey(levelFile(n));
        std::vector<std::string> bots;
        for (const auto& [bot, samples] : {std::pair{"greedy", plays.samplesFor(n, key)},
                                           std::pair{"person-like", plays.personFor(n, key)}}) {
            if (!samples) continue;
            int oneShot = 0;
            for (const auto& s : *samples) oneShot += s.won && s.shots <= 1;
            if (oneShot) bots.push_back(std::to_string(oneShot) + " of " + std::to_string(samples->size()) + " " + bot);
        }
        if (bots.empty()) continue;
        ++count;
        found << "\n  level " << n << ":";
        for (const auto& b : bots) found << " " << b;
    }
    EXPECT_EQ(count, 0) << "levels won in one shot (plays of the bot):" << found.str();
    // A lesson in the table still asks for a board that is won at all.
    for (const auto& [n, why] : kOneShotLessons) {
        EXPECT_TRUE(gTeachConfig.graphTeach(std::to_string(n)) || gTeachConfig.textTeach(std::to_string(n)))
            << "level " << n << " has no lesson: " << why;
    }
}

// A "Pet" level's goal is in sight when the board has settled: the
// kittens' bubbles lie below the top bar (whose lower edge is the board's
// top line), inside the screen's width, on a 16:9 phone. By range of 15
// levels, as the proof.
class PetGoal : public Bot, public ::testing::WithParamInterface<int> {
protected:
    // The top bar's lower edge, in the scene, as the player's level scene
    // lays it out (the same for every level of a frame).
    float topBarEdge(int n) {
        gCurrentLevel = n;
        engine::Director::instance().replaceScene(GameScene::createScene());
        step();
        auto layer = gGameSceneHandler.lock();
        auto hud = layer ? layer->gameUI() : nullptr;
        auto bar = hud ? UILoader::seekNodeByName(hud->topUI, "TopBg") : nullptr;
        const float edge = bar ? bar->convertToWorldSpace({0, 0}).y : 0;
        levelbot::leaveLevel();
        return edge;
    }
};

TEST_P(PetGoal, EveryKittenIsInSightOnceTheBoardHasSettled) {
    const int first = GetParam();
    const float width = engine::Director::instance().getVisibleSize().width;
    float edge = 0;
    for (int n = first; n < first + 15 && n <= kLevels; ++n) {
        if (GameModes.mode(n) != "Pet") continue;
        if (edge == 0) edge = topBarEdge(n);
        ASSERT_GT(edge, 0) << "level " << n << ": no top bar";
        ASSERT_TRUE(levelbot::enterLevel(n, 1)) << n;
        ASSERT_TRUE(levelbot::reachAim()) << "level " << n << " never took an aim";
        auto& g = GameLogic;
        int kittens = 0;
        std::vector<std::string> hidden;
        for (int r = 1; r <= g.rowTableCount(); ++r)
            for (int c = 1; c <= g.getColNum(r); ++c) {
                BubblePtr b = g.getBubble(r, c);
                if (!b || b->type != BubbleType::ANIMAL_BUBBLE) continue;
                ++kittens;
                const engine::Vec2 at = b->getParent()->convertToWorldSpace(b->getPosition());
                const float radius = GameConfig::BubbleRadius;
                const bool inSight = at.y + radius <= edge + 1 && at.y - radius >= 0 && at.x - radius >= -1 &&
                                     at.x + radius <= width + 1;
                if (!inSight) hidden.push_back("(" + std::to_string(r) + ", " + std::to_string(c) + ")");
            }
        EXPECT_GT(kittens, 0) << "level " << n << " has no kitten";
        std::string cells;
        for (const auto& h : hidden) cells += " " + h;
        EXPECT_TRUE(hidden.empty()) << "level " << n << ": " << hidden.size() << " of " << kittens
                                    << " kittens out of sight (the board's lowest row is " << g.lvTotalRowNum
                                    << "):" << cells;
        levelbot::leaveLevel();
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, PetGoal, ::testing::Range(1, kLevels + 1, 15),
                         [](const auto& info) { return "Levels" + std::to_string(info.param); });

// Pictures of the boards as the player meets them, once the lessons are
// passed: <build>/screenshots/levels/.
TEST_F(Bot, PicturesOfOneLevelOfEachEpisodeRangeAndOfEachLessonLevel) {
    std::set<int> levels;
    for (int n = 1; n <= kLevels; n += 15) levels.insert(n);
    for (int n = 1; n <= kLevels; ++n)
        if (gTeachConfig.graphTeach(std::to_string(n)) || gTeachConfig.textTeach(std::to_string(n))) levels.insert(n);
    EXPECT_GT(levels.size(), 41u) << "no lesson level";
    fs::create_directories(fs::path(ORBALON_TEST_BINARY_DIR) / "screenshots/levels");
    for (int n : levels) {
        ASSERT_TRUE(levelbot::enterLevel(n, 1)) << n;
        EXPECT_TRUE(levelbot::reachAim()) << "level " << n << " never took an aim";
        savePicture("levels/Level_" + std::to_string(n));
        levelbot::leaveLevel();
    }
}

}  // namespace
