#include "LevelBot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Conf/BoosterConfig.h"
#include "Conf/GameModes.h"
#include "Conf/TeachConfig.h"
#include "Estimate.h"
#include "GameScene/GameLogic.h"
#include "GameScene/GameScene.h"
#include "LoadingScene/LoadingSteps.h"
#include "ShotChoice.h"
#include "engine/core/Director.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/sys/Clock.h"

namespace levelbot {

namespace {

using Phase = engine::EventDispatcher::Phase;

// Limits in game frames, far above what any play takes: a play that hits
// one is stuck, and says so.
constexpr long kPlayFrames = 60L * 60 * 20;   // twenty minutes of play
constexpr long kIdleFrames = 60L * 60;        // a minute without a shot
constexpr long kRecordFrames = 60L * 40;      // a win's bonus shots and falls

bool gDrawFrames = false;
std::vector<std::string>* gTouchLog = nullptr;
double gTouchClock = 0;
// Frames stepped, the frame of the last logged action, and the frames the
// script spends on that action itself (a press and a release wait one
// frame each; a tap's release comes with the next frame by itself).
long gFramesStepped = 0, gLastActionFrame = 0, gActionFrames = 0;

// Appends "wait N" (the frames since the last action) and the action.
// `at` is the frame the action began in (a tap taken a frame later).
void logAction(const std::string& what, long ownFrames = 0, long at = -1) {
    if (!gTouchLog) return;
    if (at < 0) at = gFramesStepped;
    gTouchLog->push_back("wait " + std::to_string(at - gLastActionFrame - gActionFrames));
    gTouchLog->push_back(what);
    gLastActionFrame = at;
    gActionFrames = ownFrames;
}

// Frame pixels of a 720 x 1280 frame, where the design and the frame agree
// but y grows downward.
std::string framePoint(engine::Vec2 world) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f %.3f", world.x, 1280.0 - world.y);
    return buf;
}

void step() {
    ++gFramesStepped;
    engine::Director::instance().mainLoopStep();
    if (gDrawFrames) engine::Director::instance().drawScene();
}

std::shared_ptr<GameScene> levelLayer() {
    auto running = engine::Director::instance().getRunningScene();
    if (!running) return nullptr;
    for (auto& c : running->getChildren())
        if (auto layer = std::dynamic_pointer_cast<GameScene>(c)) return layer;
    return nullptr;
}

void touch(Phase phase, engine::Vec2 at) {
    auto& d = engine::Director::instance();
    d.getEventDispatcher().dispatchTouch(d.getRunningScene().get(), phase, at);
}

// Whether the level scene passes a finger's aim to the rules (its own test
// of the lesson phase and the input gates).
bool boardTakesAim(const GameLogicObject& g) {
    return !g.statusShowGameGoal && !g.teaching && g.isTouchEnabled() && !g.levelComplete && g.readyBubble;
}

bool winRecorded() { return GlobalData.get("GameStatus") == Value("GameWin"); }

// The skill bottles the player could fire now.
std::vector<int> chargedBottles(const GameLogicObject& g) {
    std::vector<int> out;
    for (int s = 1; s <= 4; ++s) {
        const auto& bottle = g.skillBottles[static_cast<size_t>(s - 1)];
        if (bottle.active && bottle.charged) out.push_back(s);
    }
    return out;
}

// A finger's tap on a control: down, a frame, up; the control takes it
// while its gate lets it, at the touch and at its end. Answers whether it
// took the tap.
bool tapThrough(const std::function<bool()>& gate, const std::function<void()>& act, Result& r) {
    const bool taken = gate();
    step();
    ++r.frames;
    if (!taken || !gate()) return false;
    act();
    return true;
}

bool tapBottle(GameLogicObject& g, int skill, Result& r) {
    return tapThrough([&] { return g.canUseSkill(); }, [&] { g.tapSkillBottle(skill); }, r);
}

// What the level's text lesson asks a player to tap, done as a player
// would once the board takes an aim: a booster lesson's button at the
// start, a skill lesson's bottle once a bottle has first filled up. The
// level is played unseen, so the lesson itself never shows; what it hands
// over is taken all the same. Answers whether it tapped.
class Lesson {
public:
    explicit Lesson(int level) : level_(level) {
        if (const TextTeachRow* row = gTeachConfig.textTeach(std::to_string(level))) node_ = row->nodeName;
    }
    bool take(GameLogicObject& g, Result& r) {
        if (done_ || node_.empty()) return false;
        // The lesson waits until its control takes the tap.
        if (node_.rfind("BgImage", 0) == 0) {
            const int slot = node_.back() - '0';
            // The long aim's button asks no gate.
            const long at = gFramesStepped;
            done_ = tapThrough([&] { return slot == 2 || g.canUseBooster(); }, [&] { g.tapBooster(slot); }, r);
            if (done_) logAction("# the lesson's tap on booster button " + std::to_string(slot), 0, at);
            return true;
        }
        if (node_.rfind("Skill", 0) != 0 || !GameLogicObject::teachesSkillOnFirstFill(level_)) {
            done_ = true;
            return false;
        }
        if (chargedBottles(g).empty()) return false;
        const int bottle = std::clamp(node_.back() - '0', 1, 4);
        const long at = gFramesStepped;
        done_ = tapBottle(g, bottle, r);
        if (done_) logAction("# the lesson's tap on skill bottle " + std::to_string(bottle), 0, at);
        return true;
    }

private:
    int level_;
    std::string node_;
    bool done_ = false;
};

// The person-like bot's finger: an angle error drawn from a normal
// distribution (Box-Muller over the standard engine, whose output the
// standard fixes), the same for every run of a (level, seed).
class Finger {
public:
    Finger(int level, std::uint64_t seed, double sigma)
        : rng_(seed * 1000003u + static_cast<std::uint64_t>(level)), sigma_(sigma) {}
    double error() {
        if (sigma_ <= 0) return 0;
        const double u1 = (static_cast<double>(rng_() >> 11) + 1.0) / 9007199254740993.0;
        const double u2 = static_cast<double>(rng_() >> 11) / 9007199254740992.0;
        return sigma_ * std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.14159265358979323846 * u2);
    }

private:
    std::mt19937_64 rng_;
    double sigma_;
};

}  // namespace

void drawFrames(bool on) { gDrawFrames = on; }

void logTouches(std::vector<std::string>* out, double clock) {
    gTouchLog = out;
    gTouchClock = clock;
}

void prepareGame() {
    loadLevelArt();
    gTeachConfig = TeachConfig::create();
    gBoosterConfig = BoosterConfig::create();
    GameModes.init();
    loadPlayerRecord();
    // The bot plays as often as it likes: no life is taken at a level's start.
    UserData.set("UnlimitedLifeForever", true);
}

double playClock(int level, std::uint64_t seed) {
    // The level reseeds the random generator from the clock's seconds; each
    // (level, seed) starts on a second of its own.
    return 1.7e9 + static_cast<double>(seed) * 100003.0 + level * 17.0;
}

bool enterLevel(int level, std::uint64_t seed, std::string* why) {
    engine::clock::set(gTouchLog ? gTouchClock : playClock(level, seed));
    gLastActionFrame = gFramesStepped;
    gActionFrames = 0;
    GlobalData["GameStatus"] = Value();
    gCurrentLevel = level;
    engine::Director::instance().replaceScene(GameScene::createScene(GameScene::Seen::Unseen));
    step();
    auto layer = levelLayer();
    if (layer && layer->levelLoaded) return true;
    if (why) *why = "the level did not load: " + GameLogic.loadError;
    return false;
}

void leaveLevel() {
    engine::Director::instance().replaceScene(engine::Scene::create());
    step();
}

bool reachAim(long maxFrames) {
    auto& g = GameLogic;
    if (!levelLayer()) return false;
    for (long f = 0; f < maxFrames; ++f) {
        if (boardTakesAim(g) && !g.bubbleShot && !aims(g).empty()) {
            g.hideGuideLine();
            return true;
        }
        step();
    }
    return false;
}

Result play(int level, std::uint64_t seed, bool untilRecorded, Style style) {
    Result r;
    Finger finger(level, seed, style.aimError);
    r.level = level;
    r.seed = seed;
    auto& g = GameLogic;
    if (!enterLevel(level, seed, &r.end)) {
        leaveLevel();
        return r;
    }
    r.ballNum = g.levelData.BallNum;
    const int ballNum = r.ballNum;

    long idle = 0;
    bool swapped = false;

    Lesson lesson(level);
    while (!g.levelComplete && r.frames < kPlayFrames && idle < kIdleFrames) {
        if (boardTakesAim(g) && !g.bubbleShot && !lesson.take(g, r)) {
            if (auto shot = chooseShot(g, chargedBottles(g), style.maxBounces)) {
                if (shot->bottleFirst) {
                    g.hideGuideLine();
                    const long at = gFramesStepped;
                    if (tapBottle(g, shot->bottleFirst, r))
                        logAction("# the bot taps skill bottle " + std::to_string(shot->bottleFirst), 0, at);
                    ++r.skillsUsed;
                } else if (shot->swapFirst && !swapped) {
                    logAction("# the bot swaps the launcher's bubbles");
                    g.switchBubble();
                    swapped = true;
                } else {
                    // The finger goes down on the aim (or, missing, beside
                    // it) and comes up there.
                    g.hideGuideLine();
                    const double miss = finger.error();
                    const engine::Vec2 at = miss == 0 ? shot->aim.point : aimPoint(g, shot->aim.angle + miss);
                    touch(Phase::Began, at);
                    if (gTouchLog) {
                        logAction("press " + framePoint(at), 2);
                        step();
                        ++r.frames;
                        gTouchLog->push_back("release " + framePoint(at));
                    }
                    touch(Phase::Ended, at);
                    if (g.bubbleShot) {
                        ++r.fired;
                        r.shots = std::max(r.shots, ballNum - g.ballNum);
                        swapped = false;
                        idle = 0;
                    }
                }
            }
        }
        step();
        ++r.frames;
        ++idle;
    }

    if (g.gameWin) {
        r.won = true;
        // The win's own points, without its bonus shots (the k-th to burst
        // brings 1000 x k): once the board's last bubble has landed, or
        // when the win is recorded.
        auto boardDone = [&] { return g.winDropBubblesDone && g.fallingBubbles.empty() && g.collectingCount == 0; };
        for (long f = 0; f < kRecordFrames && !winRecorded() && (untilRecorded || !boardDone()); ++f, ++r.frames)
            step();
        r.score = g.score - levelgen::bonusPoints(g.rewardCount);
        r.finalScore = g.score;
        r.stars = g.lvStarNum;
    } else {
        r.score = r.finalScore = g.score;
        r.end = g.hitDeathBubble  ? "a death bubble"
                : g.levelComplete ? (g.ballNum <= 0 ? "out of shots" : "lost with shots left")
                : idle >= kIdleFrames ? "no shot was possible for a minute"
                                      : "not decided in twenty minutes";
    }
    leaveLevel();
    return r;
}

}  // namespace levelbot
