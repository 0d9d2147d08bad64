#include "LevelBot.h"

#include <cmath>

#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Conf/BoosterConfig.h"
#include "Conf/GameModes.h"
#include "Conf/TeachConfig.h"
#include "GameScene/GameLogic.h"
#include "GameScene/GameScene.h"
#include "LoadingScene/LoadingLists.h"
#include "LoadingScene/LoadingSteps.h"
#include "ShotChoice.h"
#include "engine/core/Director.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/sys/Clock.h"

namespace levelbot {

namespace {

using Phase = engine::EventDispatcher::Phase;

// Limits in game frames, far above what any play takes: a play that hits
// one is stuck, and says so.
constexpr long kPlayFrames = 60L * 60 * 20;   // twenty minutes of play
constexpr long kIdleFrames = 60L * 60;        // a minute without a shot
constexpr long kRecordFrames = 60L * 40;      // a win's bonus shots and falls

void loadLevelArt() {
    auto& frames = engine::SpriteFrameCache::instance();
    for (const auto& s : LoadingLists::sheets())
        if (!frames.isSheetLoaded(s.plist)) frames.addSpriteFramesWithFile(s.plist, s.image);
    for (const auto& row : LoadingLists::animations()) {
        if (!frames.isSheetLoaded(row.plist)) frames.addSpriteFramesWithFile(row.plist, row.image);
        if (!engine::AnimationCache::instance().getAnimation(row.name))
            if (auto anim = engine::Animation::createWithPattern(row.pattern, row.first, row.last, row.delay))
                engine::AnimationCache::instance().addAnimation(anim, row.name);
    }
}

void step() { engine::Director::instance().mainLoopStep(); }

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

}  // namespace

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

Result play(int level, std::uint64_t seed) {
    Result r;
    r.level = level;
    r.seed = seed;
    auto& d = engine::Director::instance();
    auto& g = GameLogic;
    engine::clock::set(playClock(level, seed));
    GlobalData["GameStatus"] = Value();
    gCurrentLevel = level;
    d.replaceScene(GameScene::createScene());
    step();
    auto layer = levelLayer();
    if (!layer || !layer->levelLoaded) {
        r.end = "the level did not load: " + g.loadError;
        d.replaceScene(engine::Scene::create());
        step();
        return r;
    }
    r.ballNum = g.levelData.BallNum;
    const int ballNum = r.ballNum;
    auto onScreen = [&](engine::Vec2 p) { return layer->convertToWorldSpace(p); };

    long idle = 0;
    bool swapped = false;
    while (!g.levelComplete && r.frames < kPlayFrames && idle < kIdleFrames) {
        if (g.teachText) {
            // A text lesson waits for a tap anywhere.
            touch(Phase::Began, {360, 640});
            touch(Phase::Ended, {360, 640});
        } else if (boardTakesAim(g) && !g.bubbleShot) {
            if (auto shot = chooseShot(g)) {
                if (shot->swapFirst && !swapped) {
                    g.switchBubble();
                    swapped = true;
                } else {
                    // The finger goes down on the aim and comes up there.
                    g.hideGuideLine();
                    touch(Phase::Began, onScreen(shot->aim.point));
                    touch(Phase::Ended, onScreen(shot->aim.point));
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
        // The points of the win before its bonus shots: the score until the
        // first bonus shot bursts.
        r.score = g.score;
        for (long f = 0; f < kRecordFrames && !winRecorded(); ++f, ++r.frames) {
            step();
            if (g.rewardCount == 0) r.score = g.score;
        }
        r.finalScore = g.score;
        r.stars = g.lvStarNum;
    } else {
        r.score = r.finalScore = g.score;
        r.end = g.hitDeathBubble  ? "a death bubble"
                : g.levelComplete ? (g.ballNum <= 0 ? "out of shots" : "lost with shots left")
                : idle >= kIdleFrames ? "no shot was possible for a minute"
                                      : "not decided in twenty minutes";
    }
    d.replaceScene(engine::Scene::create());
    step();
    return r;
}

}  // namespace levelbot
