#include "LevelBot.h"

#include <algorithm>
#include <cmath>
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
#include "GameScene/GameSceneUI.h"
#include "GameScene/TeachDlg.h"
#include "Widgets/BuyBoosterDlg.h"
#include "Widgets/BuyMultiBoosterDlg.h"
#include "Lib/UILoader.h"
#include "LoadingScene/LoadingSteps.h"
#include "ShotChoice.h"
#include "engine/core/Director.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/sys/Clock.h"
#include "engine/ui/Button.h"

namespace levelbot {

namespace {

using Phase = engine::EventDispatcher::Phase;

// Limits in game frames, far above what any play takes: a play that hits
// one is stuck, and says so.
constexpr long kPlayFrames = 60L * 60 * 20;   // twenty minutes of play
constexpr long kIdleFrames = 60L * 60;        // a minute without a shot
constexpr long kRecordFrames = 60L * 40;      // a win's bonus shots and falls

bool gDrawFrames = false;

void step() {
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

bool shown(const std::shared_ptr<engine::Node>& node) {
    for (const engine::Node* n = node.get(); n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node && node->getParent();
}

// A finger's tap on a control: down on its centre, a frame, up there.
void tap(const std::shared_ptr<engine::Node>& node, Result& r) {
    auto size = node->getContentSize();
    engine::Vec2 at = node->convertToWorldSpace({size.width / 2, size.height / 2});
    touch(Phase::Began, at);
    step();
    ++r.frames;
    touch(Phase::Ended, at);
}

// What a lesson asks of the player, done: the picture lesson's OK, and for
// a text lesson a tap on what its mask leaves open (a skill bottle, a
// booster button, else the board). Answers whether it tapped.
bool passLesson(const GameLogicObject& g, const std::shared_ptr<GameSceneUI>& hud, Result& r) {
    if (!hud || !g.teaching) return false;
    if (hud->teachDlg && shown(hud->teachDlg->graphTeachDlg)) {
        if (auto ok = UILoader::seekNodeByName(hud->teachDlg->graphTeachDlg, "BtnOk"); ok && shown(ok)) {
            tap(ok, r);
            return true;
        }
    }
    if (!g.teachText) return false;
    const TextTeachRow* lesson = gTeachConfig.textTeach(std::to_string(g.level));
    const std::string node = lesson ? lesson->nodeName : "";
    std::shared_ptr<engine::Node> control;
    if (node.rfind("Skill", 0) == 0) {
        control = hud->skillBtnTable[static_cast<size_t>(std::clamp(node.back() - '1', 0, 3))].button;
    } else if (node.rfind("BgImage", 0) == 0) {
        control = hud->boosterButton(node.back() - '0');
    }
    if (control && shown(control)) {
        tap(control, r);
        return true;
    }
    // Anywhere on the board.
    touch(Phase::Began, {360, 900});
    touch(Phase::Ended, {360, 900});
    return true;
}

// A shop's dialog that a lesson's tap opened (an empty bottle offers its
// charge): the bot buys nothing and closes it. Answers whether it tapped.
bool closeShopDialog(const std::shared_ptr<GameSceneUI>& hud, Result& r) {
    if (!hud) return false;
    for (std::shared_ptr<DlgBase> dlg : {std::static_pointer_cast<DlgBase>(hud->buyBoosterDlg),
                                         std::static_pointer_cast<DlgBase>(hud->buyMultiBoosterDlg)}) {
        if (!dlg || !dlg->isOpen()) continue;
        if (auto close = UILoader::seekNodeByName(dlg->layout(), "BtnClose"); close && shown(close)) tap(close, r);
        return true;
    }
    return false;
}

// The skill bottles the player could fire now.
std::vector<int> chargedBottles(const std::shared_ptr<GameSceneUI>& hud) {
    std::vector<int> out;
    if (!hud) return out;
    for (int s = 1; s <= 4; ++s) {
        const auto& bottle = hud->skillBtnTable[static_cast<size_t>(s - 1)];
        if (bottle.active && bottle.charged && bottle.button && shown(bottle.button)) out.push_back(s);
    }
    return out;
}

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
    engine::clock::set(playClock(level, seed));
    GlobalData["GameStatus"] = Value();
    gCurrentLevel = level;
    engine::Director::instance().replaceScene(GameScene::createScene());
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
    auto layer = levelLayer();
    if (!layer) return false;
    Result r;
    for (long f = 0; f < maxFrames; ++f) {
        if (g.teaching && f % 30 == 29) passLesson(g, layer->gameUI(), r);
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
    auto layer = levelLayer();
    r.ballNum = g.levelData.BallNum;
    const int ballNum = r.ballNum;

    long idle = 0, lessonWait = 0;
    bool swapped = false;
    auto hud = layer->gameUI();
    while (!g.levelComplete && r.frames < kPlayFrames && idle < kIdleFrames) {
        if (hud && ((hud->buyBoosterDlg && hud->buyBoosterDlg->isOpen()) ||
                    (hud->buyMultiBoosterDlg && hud->buyMultiBoosterDlg->isOpen()))) {
            // Its close button comes in with the dialog's motion.
            if (++lessonWait % 30 == 0) closeShopDialog(hud, r);
        } else if (g.teaching) {
            // A lesson's controls come in with a motion: a tap now and then
            // until the lesson is over.
            if (++lessonWait % 30 == 0) passLesson(g, hud, r);
        } else if (boardTakesAim(g) && !g.bubbleShot) {
            if (auto shot = chooseShot(g, chargedBottles(hud), style.maxBounces)) {
                if (shot->bottleFirst) {
                    g.hideGuideLine();
                    tap(hud->skillBtnTable[static_cast<size_t>(shot->bottleFirst - 1)].button, r);
                    ++r.skillsUsed;
                } else if (shot->swapFirst && !swapped) {
                    g.switchBubble();
                    swapped = true;
                } else {
                    // The finger goes down on the aim (or, missing, beside
                    // it) and comes up there.
                    g.hideGuideLine();
                    const double miss = finger.error();
                    const engine::Vec2 at = miss == 0 ? shot->aim.point : aimPoint(g, shot->aim.angle + miss);
                    touch(Phase::Began, at);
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
