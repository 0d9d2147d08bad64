// The guard against a frozen game: a thousand random shots, aimed and fired
// as a player would, on random valid boards holding every kind of bubble.
// After every shot the board must come back to rest: every counter that
// gates the next shot or the end of the level at 0, no bubble in two cells
// or both on the board and falling, and every fallen bubble in a slot
// within a bounded time.
//
// The board's kinds and the ways a shot can be armed (the rainbow and the
// egg, the four skills, the booster buttons and the bottles) are the two
// tables below; whoever adds a kind of bubble or a booster to the rules
// adds it there too. Some levels start with start boosters and a streak
// reward.
//
// The boards are played unseen, as the level bot plays them: the rules
// speak to the view that draws nothing, and the player's taps are the
// rules' own operations that the HUD's buttons call.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>

#include "BoardRulesFixture.h"
#include "Common/GlobalData.h"
#include "Common/UserData.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Random.h"

namespace boardtest {
namespace {

constexpr long long link(int type, long long group, long long kind) {
    return type * 100000000LL + 1000000 + group * 10000 + kind;
}

// Every kind a board can hold, by weight. `k` is a colour the level deals.
struct Kind {
    int weight;
    long long (*code)(std::mt19937&, int colours);
};

long long colour(std::mt19937& rng, int colours) { return std::uniform_int_distribution<int>(1, colours)(rng); }
long long colourAbove(std::mt19937& rng, int colours, long long base) { return base + colour(rng, colours); }

const std::vector<Kind> kBoardKinds = {
    {60, [](std::mt19937& r, int k) { return colour(r, k); }},                         // plain
    {3, [](std::mt19937&, int) { return 9LL; }},                                         // plain from the bag
    {4, [](std::mt19937& r, int k) { return colourAbove(r, k, 100); }},                 // kitten
    {4, [](std::mt19937& r, int k) { return colourAbove(r, k, 200); }},                 // ice
    {3, [](std::mt19937& r, int k) { return colourAbove(r, k, 300); }},                 // vary
    {2, [](std::mt19937& r, int k) { return colourAbove(r, k, 400); }},                 // plus two
    {2, [](std::mt19937& r, int k) { return colourAbove(r, k, 500); }},                 // minus two
    {2, [](std::mt19937& r, int) { return 600 + colour(r, 4); }},                       // skill charge
    {2, [](std::mt19937& r, int) { return 700 + colour(r, 4); }},                       // skill
    {2, [](std::mt19937& r, int k) { return colourAbove(r, k, 800); }},                 // mask closed
    {2, [](std::mt19937& r, int k) { return colourAbove(r, k, 900); }},                 // mask open
    {2, [](std::mt19937& r, int k) { return colourAbove(r, k, 1000); }},                // hidden, faded
    {2, [](std::mt19937& r, int k) { return colourAbove(r, k, 1100); }},                // hidden, visible
    {2, [](std::mt19937& r, int k) { return colourAbove(r, k, 1200); }},                // colour cloud
    {2, [](std::mt19937&, int) { return 5001LL; }},                                      // iron
    {2, [](std::mt19937&, int) { return 5002LL; }},                                      // crystal
    {2, [](std::mt19937&, int) { return 5003LL; }},                                      // thorn
    {1, [](std::mt19937&, int) { return 5004LL; }},                                      // death
    {3, [](std::mt19937&, int) { return 5005LL; }},                                      // cloud
    {1, [](std::mt19937&, int) { return 5006LL; }},                                      // empty skill
    {2, [](std::mt19937&, int) { return 5007LL; }},                                      // gift
    {2, [](std::mt19937& r, int) { return r() % 2 ? 5008LL : 6108LL; }},                 // smoke off, on
    {2, [](std::mt19937& r, int) { return r() % 2 ? 5109LL : 5209LL; }},                 // switch open, closed
    {1, [](std::mt19937&, int) { return 5010LL; }},                                      // cannon
    {4, [](std::mt19937& r, int k) { return link(1, 1 + r() % 3, colour(r, k)); }},      // chain piece
    {2, [](std::mt19937& r, int k) { return link(2, 1 + r() % 3, colour(r, k)); }},      // lock
};

// The ways a shot can be armed before it is fired, by weight.
struct Arming {
    int weight;
    void (*arm)(GameLogicObject&);
};

// A skill loaded from its bottle as the HUD does it once the spark has
// reached the launcher.
void armSkill(GameLogicObject& g, int skill) {
    if (!g.canUseSkill()) return;
    g.btnSkillUsed = true;
    ++g.useSkillNum;
    g.changeShootBubbleToSkillBubble(400 + skill);
}

// A booster button tapped, with stock to spend.
void tapBooster(GameLogicObject& g, const std::string& booster) {
    UserData[booster] = 5;
    for (int slot = 1; slot <= 4; ++slot)
        if (g.boosterTable[static_cast<size_t>(slot - 1)] == booster) g.tapBooster(slot);
}

const std::vector<Arming> kArmings = {
    {78, [](GameLogicObject&) {}},
    {4, [](GameLogicObject& g) { g.setColorBubble(); }},
    {3, [](GameLogicObject& g) { g.setDragonBubble(); }},
    {2, [](GameLogicObject& g) { armSkill(g, 1); }},
    {2, [](GameLogicObject& g) { armSkill(g, 2); }},
    {2, [](GameLogicObject& g) { armSkill(g, 3); }},
    {2, [](GameLogicObject& g) { armSkill(g, 4); }},
    {2, [](GameLogicObject& g) { tapBooster(g, "ColorBall"); }},
    {1, [](GameLogicObject& g) { tapBooster(g, "DragonEgg"); }},
    {1, [](GameLogicObject& g) {
         // Armed and taken back.
         tapBooster(g, "ColorBall");
         tapBooster(g, "ColorBall");
     }},
    {1, [](GameLogicObject& g) { tapBooster(g, "GuideLine"); }},
    {1, [](GameLogicObject& g) { tapBooster(g, "ThreeBall"); }},
    {1, [](GameLogicObject& g) {
         // A bottle filled at once, or all of them emptied.
         if (g.booster_purchase[5] % 2) g.emptyAllSkills();
         else g.fillSkill(1 + static_cast<int>(g.shootCount % 4));
     }},
};

template <class T>
const T& pick(std::mt19937& rng, const std::vector<T>& table) {
    int total = 0;
    for (const auto& t : table) total += t.weight;
    int n = std::uniform_int_distribution<int>(1, total)(rng);
    for (const auto& t : table)
        if ((n -= t.weight) <= 0) return t;
    return table.back();
}

// Longest a bubble may take from its drop to its slot: the stall watch's
// bound of 12 s and the slide into the slot.
constexpr int kLongestFallFrames = 12 * 60 + 20;

class Soak : public BoardRulesTest {
protected:
    // ORBALON_SOAK_SEED plays other boards, to look for a fault further.
    std::mt19937 rng{std::getenv("ORBALON_SOAK_SEED") ? static_cast<unsigned>(std::atoi(std::getenv("ORBALON_SOAK_SEED")))
                                                      : 20261227u};
    int shots = 0, levels = 0, longestFall = 0;

    nlohmann::json randomLevel() {
        const int colours = std::uniform_int_distribution<int>(3, 5)(rng);
        const int rows = std::uniform_int_distribution<int>(3, 16)(rng);
        Rows board;
        int kittens = 0;
        for (int r = 1; r <= rows; ++r) {
            // Dense at the top, thinning out downward.
            const double fill = r == 1 ? 0.95 : std::max(0.25, 0.9 - 0.05 * r);
            std::vector<long long> row;
            for (int c = 1; c <= (r % 2 ? 12 : 11); ++c) {
                long long code = 0;
                if (std::uniform_real_distribution<double>(0, 1)(rng) < fill) {
                    code = pick(rng, kBoardKinds).code(rng, colours);
                    if (code % 10000 > 100 && code % 10000 <= 200) ++kittens;
                }
                row.push_back(code);
            }
            board.push_back(row);
        }
        std::vector<long long> order(12, 0);
        for (auto& o : order)
            if (rng() % 10 == 0) o = 700 + colour(rng, 4);
        auto level = testsupport::playableLevel();
        level["BubbleMap"] = mapOf(board);
        level["BubbleOrder"] = order;
        level["ColorNum"] = colours;
        level["BallNum"] = 30;
        level["Skill"] = {1, 1, 1, 1};
        level["SkillChargeNum"] = {8, 8, 8, 8};
        const bool pet = kittens > 0 && rng() % 2;
        level["GameMode"] = pet ? "Pet" : "Star";
        level["GoalNum"] = pet ? std::min(kittens, 3) : static_cast<int>(rng() % 3);
        return level;
    }

    void newLevel() {
        ++levels;
        engine::clock::set(1.7e9 + levels);
        // Now and then the level starts with chosen start boosters and a
        // win streak's reward, which fly in before the first shot.
        if (rng() % 3 == 0) {
            UserData["Add5BallSelected"] = rng() % 2 == 0;
            UserData["RandomFillOneSkillSelected"] = rng() % 2 == 0;
            GlobalData["StreakRewardType"] = static_cast<int>(rng() % 4);
        } else {
            GlobalData["StreakRewardType"] = -1;
        }
        enterLevel(randomLevel(), 9001, GameScene::Seen::Unseen);
        waitUntilAimable(60 * 20);
        EXPECT_LE(g.processingStartBoosterCount, 0) << "start items still due once input opened, " << where();
        // The dispenser stops at its first tick with nothing left.
        for (int f = 0; f < 60 && g.startBoosterScheduler; ++f) step();
        EXPECT_FALSE(g.startBoosterScheduler) << "the dispenser runs on, " << where();
    }

    std::string where() const {
        std::ostringstream s;
        s << "shot " << shots << " on level " << levels << ": removeCount " << g.removeCount << ", ripple "
          << g.bubbleHitMoveCount << ", falling " << g.droppingBubbleCount << "/" << g.fallingBubbles.size()
          << ", collecting " << g.collectingCount << ", canShoot " << g.canShootBubble << ", moving "
          << g.bubblesMoving << g.bubblesMovingUp << ", complete " << g.levelComplete << " (won " << g.gameWin
          << "), changing " << g.changingBubble << g.changingColor << g.changingSkillBubble << ", shots "
          << g.ballNum << (g.readyBubble ? "" : " none ready") << ", goal " << g.goalNum << "/" << g.levelData.GoalNum
          << " " << g.levelData.GameMode << (g.hasBubble() ? "" : " cleared") << (g.hitDeathBubble ? " death" : "")
          << (g.isTouchEnabled() ? "" : " touch off");
        return s.str();
    }

    // Aims at random until an aim is allowed, then fires; false when no aim
    // is allowed at all.
    bool shoot() {
        if (g.bubbleSwitchable()) pick(rng, kArmings).arm(g);
        for (int tries = 0; tries < 40; ++tries) {
            const double angle = std::uniform_real_distribution<double>(-68, 68)(rng) * 3.14159265 / 180;
            engine::Vec2 to{g.readyBubblePos.x + static_cast<float>(400 * std::sin(angle)),
                            g.readyBubblePos.y + static_cast<float>(400 * std::cos(angle))};
            g.simCount = 0;
            g.simGuideLine(to);
            if (!g.guideLineOk) continue;
            g.hideGuideLine();
            g.shootBubble(to);
            if (!g.bubbleShot) continue;
            ++shots;
            return true;
        }
        return false;
    }

    // Runs the turn to rest, watching how long each fallen bubble falls.
    bool runTurn() {
        for (int frame = 0; frame < 60 * 30; ++frame) {
            if (!g.bubbleShot && atRest()) return true;
            step();
            for (const auto& f : g.fallingBubbles) longestFall = std::max(longestFall, f.frames);
        }
        return false;
    }

    void checkBoard() {
        std::set<Bubble*> inGrid;
        for (int r = 1; r <= g.rowTableCount(); ++r)
            for (int c = 1; c <= g.getColNum(r); ++c) {
                BubblePtr b = g.getBubble(r, c);
                if (!b) continue;
                EXPECT_TRUE(inGrid.insert(b.get()).second) << "a bubble in two cells, " << where();
                EXPECT_EQ(b->row, r) << where();
                EXPECT_EQ(b->col, c) << where();
                EXPECT_TRUE(b->alive) << where();
                EXPECT_FALSE(b->removed) << typeName(b->type) << " marked removed in (" << r << ", " << c << "), "
                                         << where();
                EXPECT_EQ(b->getParent(), g.bubbleNode.get()) << where();
                EXPECT_EQ(b->getPhysicsBody(), nullptr) << "a bubble both on the board and falling, " << where();
            }
        // Whatever is drawn on the board is in the grid (once its pop is over).
        for (const auto& child : g.bubbleNode->getChildren()) {
            if (auto b = std::dynamic_pointer_cast<Bubble>(child)) {
                EXPECT_TRUE(inGrid.count(b.get())) << typeName(b->type) << " drawn outside the grid, " << where();
            }
        }
        EXPECT_EQ(inGrid.count(g.readyBubble.get()), 0u) << where();
        EXPECT_GE(g.bubbleNode->getPositionY(), -0.01f) << "the board below its home position, " << where();
        const float rows = g.bubbleNode->getPositionY() / GameConfig::RowPitch;
        EXPECT_NEAR(rows, std::round(rows), 0.01f) << "the board came to rest between two rows, " << where();
    }
};

// The same boards played in haste: the next shot leaves as soon as the
// board takes it (bubbles still falling, kittens still on their way), the
// launcher is swapped and charged bottles and boosters are tapped while a
// turn resolves, a lost level is now and then continued for diamonds, and
// a won level records its win. After every shot the board must take a
// shot again within a bounded time, unless the level is decided.
class HastySoak : public Soak {
protected:
    // What a player may tap while a turn resolves, each through its gate.
    void fidget() {
        if (g.levelComplete) return;
        switch (rng() % 60) {
            case 0:
                if (!g.changingBubble) {
                    if (g.threeBallUsed) g.switchThreeBubble();
                    else g.switchBubble();
                }
                break;
            case 1:
                for (int skill = 1; skill <= 4; ++skill)
                    if (g.skillBottles[static_cast<size_t>(skill - 1)].charged && g.canUseSkill()) {
                        g.tapSkillBottle(skill);
                        break;
                    }
                break;
            case 2:
                if (g.canUseBooster()) tapBooster(g, rng() % 2 ? "ColorBall" : "DragonEgg");
                break;
            default: break;
        }
    }

    // Everything the aim asks of the board but the touch itself.
    bool takesAShot() const {
        const bool goalIn = g.levelData.GoalNum > 0 && g.collectingCount + g.goalNum >= g.levelData.GoalNum;
        return !g.levelComplete && !g.bubbleShot && !g.initMoving && !g.bubblesMoving && !g.bubblesMovingUp && !g.changingBubble &&
               !g.changingColor && !g.changingSkillBubble && g.canShootBubble && g.ballNum > 0 && !g.hitDeathBubble &&
               g.removeCount == 0 && !goalIn && g.isTouchEnabled() && g.readyBubble;
    }

    // Frames run, with the player fidgeting, until the board takes a shot
    // or the level is decided; false when neither comes.
    bool untilTheNextShot(int maxFrames = 60 * 30) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (g.levelComplete || takesAShot()) return true;
            step();
            fidget();
            for (const auto& f : g.fallingBubbles) longestFall = std::max(longestFall, f.frames);
        }
        return false;
    }

    // A decided level: a win must be recorded once everything has landed; a
    // loss is sometimes bought back. True when the level goes on.
    bool decided() {
        if (g.gameWin) {
            for (int frame = 0; frame < 60 * 30 && !g.winRecorded; ++frame) step();
            EXPECT_TRUE(g.winRecorded) << "a won level never recorded its win, " << where();
            EXPECT_EQ(g.droppingBubbleCount, 0) << where();
            EXPECT_TRUE(g.fallingBubbles.empty()) << where();
            ++wins;
            return false;
        }
        // The out-of-moves offer stands two seconds after the loss, where
        // more bubbles can help.
        step(60 * 2 + 1);
        if (!g.continueCanHelp() || rng() % 2 || continuesHere >= 3) return false;
        UserData["Gold"] = 100;
        g.purchaseContinue();
        step();
        // A loss by a death bubble on a level whose goal was in is won at
        // once; any other continue plays on.
        EXPECT_TRUE(!g.levelComplete || g.gameWin) << "a bought continue was lost again at once, " << where();
        ++continues;
        ++continuesHere;
        return true;
    }

    void newLevel() {
        continuesHere = 0;
        Soak::newLevel();
    }

    int continuesHere = 0;

    int wins = 0, continues = 0;
};

TEST_F(HastySoak, AThousandHastyShotsNeverFreezeTheBoard) {
    newLevel();
    while (shots < 1000 && !HasFailure()) {
        if (g.levelComplete) {
            if (!decided()) newLevel();
            continue;
        }
        if (!g.readyBubble || !shoot()) {
            ASSERT_FALSE(takesAShot()) << "the board takes a shot but no aim is allowed, " << where();
            newLevel();
            continue;
        }
        ASSERT_TRUE(untilTheNextShot()) << "the board froze: " << where();
        // Now and then the player waits for the board to settle.
        if (!g.levelComplete && rng() % 4 == 0) {
            ASSERT_TRUE(runTurn()) << "the board never came to rest: " << where();
            step(25);
            checkBoard();
        }
    }
    EXPECT_LE(longestFall, kLongestFallFrames);
    EXPECT_GT(wins, 0);
    EXPECT_GT(continues, 0);
}

TEST_F(Soak, AThousandRandomShotsAlwaysComeBackToRest) {
    newLevel();
    while (shots < 1000 && !HasFailure()) {
        if (g.levelComplete || !g.readyBubble || !shoot()) {
            newLevel();
            continue;
        }
        ASSERT_TRUE(runTurn()) << "the board froze: " << where();
        step(25);  // the last pops end
        // A won level drops its whole board and ends.
        if (!g.gameWin) checkBoard();
    }
    EXPECT_LE(longestFall, kLongestFallFrames);
    RecordProperty("levels", levels);
    RecordProperty("longestFallFrames", longestFall);
}

}  // namespace
}  // namespace boardtest
