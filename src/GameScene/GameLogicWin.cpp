// The win: the board emptied, the launcher's bubbles fired as bonus shots
// (the k-th to burst worth 1000 x k), and, once every falling bubble and
// bonus shot is done, the result recorded once: progress and stars, the
// player's next level and the hand-over to the map, the life back,
// statistics, the streak, analytics and the level report; then the win
// dialog, the booster unlock and the way to the map.
#include <algorithm>
#include <cmath>

#include "Common/Action.h"
#include "Common/Ad.h"
#include "Common/Analytics.h"
#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/LifeManager.h"
#include "Common/MyServer.h"
#include "Common/Res.h"
#include "Common/RunGlobals.h"
#include "Common/SuperStreakManager.h"
#include "Common/UserData.h"
#include "Conf/BoosterConfig.h"
#include "Conf/Config.h"
#include "GameScene/Effects.h"
#include "GameScene/GameLogic.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "engine/audio/Audio.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/resources/Sprite.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/resources/Animate.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SkeletonAnimation.h"
#include "engine/sys/Random.h"

using namespace GameConfig;

namespace {

// Above everything of the level, the HUD included.
constexpr int kWinPictureZ = 10000;

bool isEpisodeGate(int level) { return level > 30 && (level - 45) % 15 == 0; }

}  // namespace

void GameLogicObject::levelWin() {
    levelComplete = gameWin = true;
    view().setPhysicsRunning(true);
    // The back key, the boosters, the bottles, the settings fan and the swap.
    disableShowGameGoalTouches();
    // The board is idle while the goal's last kitten or star is on its way,
    // so the leave dialog may be open: the level it asks about is over.
    view().closeQuitDlg();
    for (int c = 1; c <= levelData.ColorNum; ++c) bubbleColorSet.insert(c);

    auto lay = layer();
    view().playCharacter(LevelView::Pose::Win);
    if (lay) {
        auto burst = engine::Sprite::createWithSpriteFrameName("jssd_01.png");
        burst->setPosition(360, 1200);
        burst->setScale(2);
        lay->addChild(burst, kWinPictureZ);
        std::vector<engine::FiniteActionPtr> steps;
        if (auto anim = engine::AnimationCache::instance().getAnimation("JSSD"))
            steps.push_back(engine::Animate::create(anim));
        steps.push_back(engine::RemoveSelf::create());
        burst->runAction(engine::Sequence::create(std::move(steps)));

        auto youWin = engine::Sprite::createWithSpriteFrameName("youwin.png");
        youWin->setPosition(360, 640);
        lay->addChild(youWin, kWinPictureZ);
        youWin->runAction(engine::Sequence::create(
            {std::static_pointer_cast<engine::FiniteTimeAction>(Action::getWinSpriteAction()),
             engine::RemoveSelf::create()}));
    }
    engine::Audio::instance().stopMusic();
    PlayEffect(Res::GameWinEffect);

    if (!lay) {
        dropAllBubbles();
        shootRestBubbles();
        return;
    }
    // On the next frame.
    delayCall(0, [this] {
        dropAllBubbles();
        shootRestBubbles();
    }, lay);
}

void GameLogicObject::dropAllBubbles() {
    for (int r = 1; r <= std::min(currentRowTotal, rowTableCount()); ++r) {
        for (int c = 1; c <= getColNum(r); ++c) {
            BubblePtr b = getBubble(r, c);
            if (!b || !b->alive) continue;
            b->alive = false;
            if (b->cloud) b->cloud->removeFromParent();
            // The level is won: a star still on the board counts for nothing.
            b->takeStar();
            if (b->isVisible() && b->hideStatus != "On") dropBubble(b);
            else directRemove(b);
        }
    }
    winDropBubblesDone = true;
    if (droppingBubbleCount > 0)
        view().setPhysicsRunning(true);
}

void GameLogicObject::shootRestBubbles() {
    rewardCount = 0;
    view().HideReadyBubbleBg();
    if (ballNum <= 0) {
        checkGameFinish();
        return;
    }
    PlayMusic(Res::RewardShootMusic, false);
    auto& scheduler = engine::Director::instance().getScheduler();
    if (shootRestBubblesScheduler) scheduler.unschedule(*shootRestBubblesScheduler);
    shootRestBubblesScheduler = scheduler.schedule(
        [this](float) {
            if (changingBubble) return;
            if (ballNum <= 0) {
                if (shootRestBubblesScheduler)
                    engine::Director::instance().getScheduler().unschedule(*shootRestBubblesScheduler);
                shootRestBubblesScheduler.reset();
                return;
            }
            auto lay = layer();
            if (!lay) return;
            // A launcher caught between two bubbles deals its next one.
            if (!readyBubble) createShootBubble();
            BubblePtr shot = readyBubble;
            if (!shot) return;
            shot->setRewardShootBubble();
            engine::Vec2 target{static_cast<float>(engine::Random::range(260, 460)),
                                static_cast<float>(engine::Random::range(600, 1000))};
            engine::Vec2 from = shot->getPosition();
            engine::Vec2 dir = (target - from).normalized();
            shot->setVelocity(RewardShootSpeed * dir.x, RewardShootSpeed * dir.y);
            engine::Random::seed(engine::Random::next());
            const float delay = 0.8f + 0.8f * static_cast<float>(engine::Random::unit());
            // The burst is the level layer's, not the shot's: nothing that
            // happens to the shot can lose its count.
            delayCall(delay, [this, shot] {
                if (droppingBubbleCount > 0) --droppingBubbleCount;
                ++rewardCount;
                addScore(1000LL * rewardCount);
                PlayEffect(Res::BubbleExplodeEffect);
                if (auto parent = shot->getParent())
                    playParticleBurst(parent->shared_from_this(), "Particle/jiesuan.plist", shot->getPosition(),
                                      BubbleZOrder + 3);
                shot->setPhysicsBody(nullptr);
                shot->removeFromParent();
                if (droppingBubbleCount == 0) checkGameFinish();
            }, lay);
            readyBubble.reset();
            decreaseBubbleNoWarn();
            if (threeBallUsed) rewardShootThreeBubbleLaunch();
            else rewareShootlaunchBubble();
            ++droppingBubbleCount;
        },
        0.02f);
}

void GameLogicObject::checkGameFinish() {
    if (droppingBubbleCount == 0 && levelComplete && gameWin && ballNum == 0 && winDropBubblesDone && !winRecorded)
        doGameWin();
}

void GameLogicObject::doGameWin() {
    if (winRecorded) return;
    winRecorded = true;
    GlobalData["GameStatus"] = "GameWin";
    view().setPhysicsRunning(false);
    if (!UserData.on("UnlimitedLife")) LifeManager::addUserLife(1);

    // The stars the score has earned: points of the last frames may still
    // be on their way up the bar, and the record must not lose them.
    lvStarNum = std::max(lvStarNum, starsForScore(score));

    const Value facebookId = GlobalData.get("FacebookID");
    const bool known = gLevelList.has(level);
    const bool firstPass = !known || !gLevelList[level].passed;
    std::map<std::string, Value> changes;
    const std::string l = "L" + std::to_string(level);
    bool newHighScore = false;
    const int total = Config.levelTotal();
    const bool forward = firstPass && !isEpisodeGate(level) && level < total;
    if (!known) Log::w("GameLogic: level %d has no entry in the level list; its result is not kept", level);
    if (firstPass) {
        GlobalData["LevelFirstPass"] = true;
        if (known) {
            gLevelList[level].passed = true;
            gLevelList[level].star = lvStarNum;
            gLevelList[level].highScore = score;
            // Left to the pass's one flush below: flushed on its own, a kill
            // right after it left the level passed with its stars uncounted
            // and the player's level behind it, for good.
            LevelManager::RecordLevel(level, 1, lvStarNum, 0, score, 0, JF::NO_FLUSH_DATA);
        }
        newHighScore = true;
        // Only while the streak's time runs: a win after the streak ended in
        // the middle of the level would leave a count through the wait.
        if (level > Config.integer("SUPER_STREAK_START_LEVEL") && SuperStreakManager::status != "NoStreak" &&
            SuperStreakManager::isRunning()) {
            UserData.saveInt("StreakWinCount", "StreakWinCount", UserData.integer("StreakWinCount") + 1,
                             JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
            SuperStreakManager::UpdateSuperStreakReward();
        }
        if (levelData.GameMode == "Pet")
            UserData.saveInt("SaveBabyNum", "SaveBabyNum", UserData.integer("SaveBabyNum") + levelData.GoalNum,
                             JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
        UserData.saveInt("UseSkillNum", "UseSkillNum", UserData.integer("UseSkillNum") + useSkillNum,
                         JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
        // One flush for the whole pass: the level's record, the counts and
        // (moving on) the player's level, so that a kill never leaves the
        // level passed and the player still on it.
        UserData.saveInt("ShootBubbleNum", "ShootBubbleNum", UserData.integer("ShootBubbleNum") + collectableBubbleNum,
                         JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
        UserData.saveInt("StarNum", "StarNum", UserData.integer("StarNum") + lvStarNum, JF::NO_UPLOAD_DATA,
                         forward ? JF::NO_FLUSH_DATA : JF::FLUSH_DATA);
        changes[l + "Passed"] = true;
        changes[l + "Star"] = lvStarNum;
        changes[l + "HighScore"] = score;
    } else {
        GlobalData["LevelFirstPass"] = false;
        LevelRow& row = gLevelList[level];
        if (lvStarNum > row.star) {
            UserData["StarNum"] = UserData.integer("StarNum") + (lvStarNum - row.star);
            row.star = lvStarNum;
            LevelManager::SaveInt("Star", lvStarNum, level);
            changes[l + "Star"] = lvStarNum;
        }
        if (score > row.highScore) {
            row.highScore = score;
            LevelManager::SaveInt("HighScore", static_cast<double>(score), level);
            changes[l + "HighScore"] = score;
            newHighScore = true;
        }
    }

    if (forward) {
        GlobalData["MoveForward"] = true;
        UserData.saveInt("Level", "Level", level + 1, JF::UPLOAD_DATA, JF::NO_FLUSH_DATA);
        // Flushes the whole first pass.
        LevelManager::SaveInt("Locked", 0, level);
        changes["Level"] = level + 1;
        changes["L" + std::to_string(level + 1) + "Locked"] = false;
    } else if (UserData.integer("Level") < level) {
        // The player's current level never goes back: a replay of an older
        // level leaves it where it stands.
        UserData["Level"] = level;
    }
    if (firstPass && isEpisodeGate(level)) GlobalData["ShowEpisodeLockDlg"] = true;

    if (facebookId.isText() && !facebookId.text().empty()) {
        if (newHighScore) MyServer::submitScore(facebookId, level, score);
        if (forward) MyServer::submitLevel(facebookId, level + 1);
        if (!changes.empty()) MyServer::saveMultiData(facebookId, changes);
    }
    gameFinishRecData(1);
    Analytics::recFinishLevel(level, score);

    engine::Audio::instance().pauseMusic();
    PlayMusic(Res::GameWinMusic, false);
    if (auto lay = layer())
        delayCall(0.3f, [this] {
            view().showGameWinDlg(lvStarNum, score);
        }, lay);
}

void GameLogicObject::gameFinishRecData(int result) {
    std::string usage, purchase;
    for (int slot = 1; slot <= 12; ++slot) {
        usage += std::to_string(std::clamp(booster_usage[static_cast<size_t>(slot)], 0, 9));
        purchase += std::to_string(std::clamp(booster_purchase[static_cast<size_t>(slot)], 0, 9));
    }
    MyServer::saveLevelData(result, usage, purchase);
    booster_usage.fill(0);
    booster_purchase.fill(0);
}

void GameLogicObject::unlockBooster() {
    for (const auto& [id, booster] : gBoosterConfig.Booster) {
        if (booster.UnlockLevel != gCurrentLevel || UserData.on(id + "Unlocked")) continue;
        UserData.saveBool(id + "Unlocked", id + "Unlocked", true, JF::UPLOAD_DATA, JF::FLUSH_DATA);
        if (view().presents()) {
            view().showBoosterUnlockDlg(id);
            return;
        }
        break;
    }
    facebookShareProcess();
}

void GameLogicObject::facebookShareProcess() {
    engine::Audio::instance().stopAllEffects();
    Ad::displayAdmobInterstitialAd(false);
    view().leaveToMap();
}

void GameLogicObject::ForceGameWin() {
    lvStarNum = 3;
    score = levelData.Star3Score;
    levelComplete = gameWin = true;
    doGameWin();
}
