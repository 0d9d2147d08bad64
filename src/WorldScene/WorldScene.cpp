#include "WorldScene/WorldScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Common/AchievementManager.h"
#include "Common/Ad.h"
#include "Common/Analytics.h"
#include "Common/GameSaver.h"
#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/LifeManager.h"
#include "Common/Res.h"
#include "Common/RunGlobals.h"
#include "Common/SceneSwitch.h"
#include "Common/SuperSaleManager.h"
#include "Common/SuperStreakManager.h"
#include "Common/TaskMgr.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Facebook/FacebookHelper.h"
#include "Lib/DeviceQueries.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"
#include "Lib/NodeUtil.h"
#include "MaskLayer.h"
#include "WorldScene/Map.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/audio/Audio.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/sys/Clock.h"

std::weak_ptr<WorldScene> gWorldSceneHandler;

namespace {

constexpr float kTapSlop = 20;
constexpr float kMaxFlingY = 40;
constexpr float kWalkTime = 0.8f;

std::string twoDigits(long long n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2lld", n);
    return buf;
}

}  // namespace

std::string FormatHMS(long long s) {
    s = std::max(0LL, s);
    return twoDigits(s / 3600) + ":" + twoDigits(s / 60 % 60) + ":" + twoDigits(s % 60);
}

std::string FormatDHMS(long long s) {
    s = std::max(0LL, s);
    return twoDigits(s / 86400) + ":" + twoDigits(s / 3600 % 24) + ":" + twoDigits(s / 60 % 60) + ":" +
           twoDigits(s % 60);
}

std::string FormatMS(long long s) {
    // Whole minutes, not the minutes of the hour: an hour left reads 60:00,
    // not 00:00.
    s = std::max(0LL, s);
    return twoDigits(s / 60) + ":" + twoDigits(s % 60);
}

std::shared_ptr<engine::Scene> WorldScene::createScene() {
    auto layer = std::make_shared<WorldScene>();
    auto scene = wrapInScene(layer);
    layer->init();
    return scene;
}

WorldScene::WorldScene() { name = "WorldScene"; }

std::shared_ptr<WorldSceneUI> WorldScene::mapUI() const { return std::dynamic_pointer_cast<WorldSceneUI>(ui); }

std::shared_ptr<DlgHost> WorldScene::makeUI() {
    return WorldSceneUI::create(std::static_pointer_cast<SceneBase>(shared_from_this()));
}

void WorldScene::init() {
    if (IsTallFrame()) SwitchToFixedWidthMode(false);
    // Under the frames while they load.
    auto backdrop = engine::ColorLayer::create({128, 196, 120, 255});
    backdrop->setScale(2.f);
    addChild(backdrop, -1);
    holdHandle(gWorldSceneHandler);
    // The map starts when it is built, not when it is entered.
    startScene();
    InitMap();
    updateAchievementFunc();
    SuperSaleManager::InitSuperSale();
    SuperStreakManager::InitSuperStreak();
    if (auto host = mapUI()) host->RefreshFunctionButtons();
}

void WorldScene::InitMap() {
    mapNode = Map::instance();
    if (!mapNode) {
        Log::w("WorldScene: no map node was built during loading; building it now");
        BuildMapNode();
        mapNode = Map::instance();
    }
    mapNode->scene = std::static_pointer_cast<WorldScene>(shared_from_this());
    mapNode->stopAllActions();
    mapNode->removeFromParent();
    mapNode->setAnchorPoint({0, 0});
    addChild(mapNode, 10);
    mapNode->addVisibleMap();
    mapNode->updateLvPoints();
}

void WorldScene::updateAchievementFunc() {
    newAchievements_ = AchievementManager::updateAchievement();
    achievementNum = static_cast<int>(newAchievements_.size());
    if (GlobalData.get("From").text("") != "MainScene")
        if (auto host = mapUI()) host->achievementBoardList(newAchievements_);
}

// --- entry -------------------------------------------------------------------

void WorldScene::onEnter() {
    SceneBase::onEnter();
    if (!UserData.on("FirstEnter")) Ad::ShowBanner(true);
    const std::string from = GlobalData.get("From").text("");
    if (from == "MainScene" || from == "RestoreData") {
        if (UserData.on("FirstEnter"))
            ProcessFirstStartGameEnter();
        else
            ProcessStartGameEnter();
    } else if (from == "GameScene") {
        const std::string status = GlobalData.get("GameStatus").text("");
        if (status == "GameWin")
            ProcessGameWinEnter();
        else if (status == "GameFail" || status == "GameQuit")
            ProcessGameFailEnter();
        PlayMusic(Res::MainBg, true);
    } else {
        // Entered without a hand-over (a developer's direct start).
        ShowCurrentLevel();
    }
    StartUpdate();
    AddListener();
    keyboard_enabled = true;
}

void WorldScene::ProcessFirstStartGameEnter() {
    UserData.saveBool("FirstEnter", "FirstEnter", false, JF::UPLOAD_DATA, JF::FLUSH_DATA);
    mapNode->setPosition(static_cast<float>(Config.num("INIT_MAP_X")),
                         static_cast<float>(Config.num("INIT_MAP_Y")) + gVisibleOrigin.y);
    // Remembered as placed, so that Start and the next visit show the map
    // where the player saw it (on a tablet the visible part starts above
    // the design's bottom).
    UserData["MapX"] = mapNode->getPositionX();
    UserData["MapY"] = mapNode->getPositionY();
    StartFirstGame();
    if (auto host = mapUI()) host->doLvEnter(static_cast<int>(UserData.integer("Level", 1)));
}

void WorldScene::StartFirstGame() {
    if (gameStart) return;
    gameStart = true;
    mapNode->showLvOpenEffect(1);
    std::weak_ptr<Map> map = mapNode;
    delayCall(0.8f, [map] {
        if (auto m = map.lock()) m->openFirstLevel();
    }, shared_from_this());
    keyboard_enabled = true;
}

void WorldScene::ProcessStartGameEnter() {
    auto& queue = GlobalData.OpenDlgList;
    if (GlobalData.get("ShowEpisodeLockDlg").isTrue()) {
        GlobalData["ShowEpisodeLockDlg"] = false;
        queue.enQueue("NewEpisodeStartDlg");
    } else {
        if (SuperSaleManager::status == "InSuperSale" && !SuperSaleManager::displayed) {
            SuperSaleManager::displayed = true;
            queue.enQueue("SuperSaleDlg");
        }
        if (SuperStreakManager::status == "StartSuperStreak") {
            SuperStreakManager::status = "InSuperStreak";
            queue.enQueue("SuperStreakStartDlg");
        }
    }
    auto host = mapUI();
    if (!queue.isEmpty() && host)
        if (auto first = queue.deQueue()) host->showDialog(*first);
    UserData["LastLevel"] = UserData.get("Level");
    ShowCurrentLevel();
    PlayMusic(Res::MainBg, true);
    if (host) host->doLvEnter(static_cast<int>(UserData.integer("Level", 1)));
}

bool WorldScene::PassAllLevel() const {
    const int total = static_cast<int>(Config.integer("LEVEL_TOTAL"));
    return UserData.integer("Level") == total && gLevelList.has(total) && gLevelList[total].passed;
}

bool WorldScene::IsShowRate() const {
    if (GlobalData.get("From").text("") != "GameScene") return false;
    const long long level = UserData.integer("Level");
    for (size_t i = 0; i < Config.RateLevels.size(); ++i)
        if (level == Config.RateLevels[i] + 1 && UserData.on("ShowRate" + std::to_string(i))) return true;
    return false;
}

bool WorldScene::IsShowIosRate() const {
    if (GlobalData.get("From").text("") != "GameScene") return false;
    const long long level = UserData.integer("Level");
    return std::any_of(Config.IosRateLevels.begin(), Config.IosRateLevels.end(),
                       [level](int l) { return level == l + 1; });
}

bool WorldScene::IsShowIosSpecialRate() const {
    if (GlobalData.get("From").text("") != "GameScene") return false;
    const long long level = UserData.integer("Level");
    const size_t n = std::min<size_t>(3, Config.IosRateLevels.size());
    return std::any_of(Config.IosRateLevels.begin(), Config.IosRateLevels.begin() + static_cast<long>(n),
                       [level](int l) { return level == l + 1; });
}

bool WorldScene::CanShowIosSpecialRate() {
    auto r = callIOS(IosAppControllerClass, "JudgeIsShowIosRate", engine::NativeTable{});
    if (!r.ok) return false;
    return r.result.asDouble() == 1.0;
}

void WorldScene::ProcessGameWinEnter() {
    SuperSaleManager::InitSuperSale();
    if (!GlobalData.get("LevelFirstPass").isTrue()) {
        ShowCurrentLevel();
        return;
    }
    auto host = mapUI();
    if (PassAllLevel()) {
        ShowCurrentLevel();
        if (host) host->showNoMoreLevelDlgDlg();
        GlobalData["ShowEpisodeLockDlg"] = false;
        GlobalData["MoveForward"] = false;
        return;
    }
    if (GlobalData.get("ShowEpisodeLockDlg").isTrue()) {
        GlobalData["ShowEpisodeLockDlg"] = false;
        moveToLock(getLockNum(static_cast<int>(UserData.integer("Level"))));
        return;
    }
    if (IsShowRate() || IsShowIosRate()) {
        if (isIOS() || isMac()) {
            if (CanShowIosSpecialRate() && IsShowIosSpecialRate()) {
                callIOS(IosAppControllerClass, "ApplicationGrade", engine::NativeTable{});
                ProcessUserFlag();
            } else if (host) {
                host->showDialog("RateDlg");
            }
        } else {
            // Android, and the desktop, which asks the same way.
            if (host) host->showDialog("RateDlg");
            ShowCurrentLevel();
        }
        return;
    }
    if (SuperStreakManager::status == "StartSuperStreak" &&
        UserData.integer("Level") == Config.integer("SUPER_STREAK_START_LEVEL") + 1) {
        SuperStreakManager::status = "InSuperStreak";
        if (host) host->showDialog("SuperStreakStartDlg");
        return;
    }
    if (SuperSaleManager::status == "InSuperSale" && !SuperSaleManager::displayed) {
        SuperSaleManager::displayed = true;
        if (host) host->showDialog("SuperSaleDlg");
        return;
    }
    ProcessUserFlag();
}

void WorldScene::ProcessGameFailEnter() {
    auto host = mapUI();
    if (gOpenDlg == "BuyLifeDlg") {
        if (host) host->showBuyLifeDlg();
        if (!UserData.on("RecNoLife")) {
            UserData.saveBool("RecNoLife", "RecNoLife", true, JF::UPLOAD_DATA, JF::FLUSH_DATA);
            Analytics::recEventValue("NoLifeLevel", UserData.integer("Level"));
        }
        gOpenDlg.clear();
    } else if (AdConfig.get("EnableCrossPromotion").isTrue() &&
               GlobalData.get("ShowCrossPromotionDialog").isTrue() && UserData.integer("Level") > 15) {
        const auto& pkg = AdConfig.get("CrossPromotionAppName_Android");
        auto installed = isAppInstalled(pkg.isText() ? std::optional<std::string>(pkg.text()) : std::nullopt);
        if (installed == false) {
            GlobalData["ShowCrossPromotionDialog"] = false;
            if (Config.on("ENABLE_RETURN_MAP_PROMOTION") && host) host->showCrossPromotionDlg();
        }
    }
    ShowCurrentLevel();
}

void WorldScene::ShowCurrentLevel() {
    mapNode->showCurrentLv();
    const int level = static_cast<int>(UserData.integer("Level", 1));
    if (auto& flag = GlobalData.UserFlag) {
        flag->stopAllActions();
        flag->setAnchorPoint({0.5f, 0.5f});
        flag->setPosition(mapNode->flagPosForLevel(level));
        flag->setScale(0);
        flag->setVisible(true);
        flag->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.2f), engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.1f, 1.f),
             engine::DelayTime::create(0.2f),
             engine::CallFunc::create(StartFlagBobbing)}));
    }
    mapNode->setPosition(static_cast<float>(UserData.num("MapX")), static_cast<float>(UserData.num("MapY")));
    clampMap();
    keyboard_enabled = true;
}

// --- the walk ------------------------------------------------------------------

int WorldScene::getLockNum(int level) { return (level - 45) / 15 + 1; }

void WorldScene::putForwardMask() {
    auto host = mapUI();
    if (!host || host->forwardMaskLayer) return;
    auto mask = MaskLayer::create(0, true);
    host->addChild(mask, 50);
    host->forwardMaskLayer = mask;
}

void WorldScene::ProcessUserFlag() {
    putForwardMask();
    const int level = static_cast<int>(UserData.integer("Level", 1));
    if (auto& flag = GlobalData.UserFlag) {
        flag->stopAllActions();
        flag->setScale(1);
        flag->setAnchorPoint({0.5f, 0.5f});
        flag->setPosition(mapNode->flagPosForLevel(std::max(1, level - 1)));
        flag->setVisible(true);
        std::weak_ptr<WorldScene> weak = std::static_pointer_cast<WorldScene>(shared_from_this());
        flag->runAction(engine::Sequence::create(
            {engine::DelayTime::create(2.5f * static_cast<float>(achievementNum)), engine::CallFunc::create([weak] {
                 if (auto self = weak.lock()) self->doMoveForward();
             })}));
    }
    achievementNum = 0;
}

void WorldScene::followFlag(float rise) {
    // Re-centred on where the walk takes the view: |MapY| grows as the map
    // moves up.
    mapNode->preloadMap(static_cast<float>(UserData.num("MapY")) - rise - 50);
    mapNode->stopAllActions();
    mapNode->setPosition(static_cast<float>(UserData.num("MapX")), static_cast<float>(UserData.num("MapY")));
    if (!GlobalData.UserFlag) return;
    // The follow keeps the map within (0, 1) and (mapWidth, mapHeight + 80)
    // of the visible part of the screen: where the fit shows less than the
    // whole design (a 4:3 tablet), the bounds widen by what is cut off, so
    // the map's bottom still meets the visible bottom.
    const auto win = engine::Director::instance().getWinSize();
    const engine::Rect bounds{{-gVisibleOrigin.x, 1 - gVisibleOrigin.y},
                              {mapNode->mapWidth + (win.width - gVisibleSize.width),
                               mapNode->mapHeight + 80 + (win.height - gVisibleSize.height)}};
    mapNode->runAction(engine::Follow::create(GlobalData.UserFlag, bounds));
}

void WorldScene::doMoveForward() {
    // Every walk holds touches off the map until the dialog at its end is
    // up, also the walks that start from a dialog's buttons.
    putForwardMask();
    const int level = static_cast<int>(UserData.integer("Level", 1));
    lvToEnter = level;
    auto& flag = GlobalData.UserFlag;
    if (flag) {
        flag->stopAllActions();
        flag->setScale(1);
        flag->setVisible(true);
        std::weak_ptr<WorldScene> weak = std::static_pointer_cast<WorldScene>(shared_from_this());
        flag->runAction(engine::Sequence::create(
            {engine::MoveTo::create(kWalkTime, mapNode->flagPosForLevel(level)), engine::CallFunc::create([weak] {
                 if (auto self = weak.lock()) self->mapFollowCallback();
             })}));
    }
    const float rise = mapNode->flagPosForLevel(level).y - mapNode->flagPosForLevel(std::max(1, level - 1)).y;
    followFlag(rise);
    GlobalData["MoveForward"] = false;
    UserData.saveInt("LastLevel", "LastLevel", level, JF::UPLOAD_DATA, JF::FLUSH_DATA);
    if (!flag) mapFollowCallback();
}

void WorldScene::mapFollowCallback() {
    mapNode->stopAllActions();
    UserData["MapX"] = mapNode->getPositionX();
    UserData["MapY"] = mapNode->getPositionY();
    const int level = static_cast<int>(UserData.integer("Level", 1));
    mapNode->showLvOpenEffect(level);
    std::weak_ptr<Map> map = mapNode;
    runAction(engine::Sequence::create({engine::DelayTime::create(0.8f), engine::CallFunc::create([map] {
                                            if (auto m = map.lock()) m->showCurrentLv();
                                        }),
                                        engine::DelayTime::create(0.2f), engine::CallFunc::create(StartFlagBobbing)}));
    std::weak_ptr<WorldScene> weak = std::static_pointer_cast<WorldScene>(shared_from_this());
    if (mapFollowEnterLevelEntry) unschedule(mapFollowEnterLevelEntry);
    mapFollowEnterLevelEntry = scheduleOnce(
        [weak](float) {
            if (auto self = weak.lock()) self->mapFollowEnterLevel();
        },
        1.2f);
}

void WorldScene::mapFollowEnterLevel() {
    mapFollowEnterLevelEntry = 0;
    keyboard_enabled = true;
    // The walk's end is no tap: a drag left over from before the walk must
    // not keep the entry from opening (and the walk's mask from going).
    touchMoved = false;
    if (auto host = mapUI()) host->doLvEnter(lvToEnter);
}

void WorldScene::moveToLock(int lock) {
    putForwardMask();
    const int level = static_cast<int>(UserData.integer("Level", 1));
    auto host = mapUI();
    const bool haveLock = lock >= 1 && lock < static_cast<int>(GlobalData.MapLock.size()) &&
                          GlobalData.MapLock[static_cast<size_t>(lock)].lock;
    auto& flag = GlobalData.UserFlag;
    if (!haveLock || !flag) {
        Log::w("WorldScene: no lock %d to walk to", lock);
        if (host) host->showDialog("NewEpisodeStartDlg");
        GlobalData["MoveForward"] = false;
        return;
    }
    flag->stopAllActions();
    flag->setScale(1);
    flag->setAnchorPoint({0.5f, 0.5f});
    flag->setPosition(mapNode->flagPosForLevel(level));
    flag->setVisible(true);
    std::weak_ptr<WorldSceneUI> weakHost = host;
    flag->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kWalkTime, mapNode->flagPosForLock(lock)), engine::CallFunc::create([weakHost] {
             if (auto h = weakHost.lock()) h->showDialog("NewEpisodeStartDlg");
         })}));
    followFlag(mapNode->flagPosForLock(lock).y - mapNode->flagPosForLevel(level).y);
    GlobalData["MoveForward"] = false;
}

// --- back key and exit ---------------------------------------------------------

void WorldScene::onBackKey() {
    // Nor while the flag walks: leaving then would leave the walk pending
    // for the next visit.
    auto host = mapUI();
    if (!keyboard_enabled || (ui && ui->dlgNest > 0) || (host && host->forwardMaskLayer)) return;
    GameSaver::saveFloat("MapX", mapNode->getPositionX(), JF::NO_UPLOAD_DATA);
    GameSaver::saveFloat("MapY", mapNode->getPositionY(), JF::NO_UPLOAD_DATA);
    SwitchScene("MainScene");
}

void WorldScene::onExit() {
    if (touchNode_) touchNode_->removeAllListeners();
    engine::Audio::instance().stopMusic();
    for (auto* id : {&updateUISchedulerEntry, &updateTimingFunctionsSchedulerEntry, &processFacebookScheduler,
                     &mapFollowEnterLevelEntry}) {
        if (*id) unschedule(*id);
        *id = 0;
    }
    unscheduleUpdate();
    if (mapNode) {
        mapNode->stopAllActions();
        mapNode->removeCurrentLvAnim();
    }
    SceneBase::onExit();
}

void WorldScene::restoreProgress() {
    GlobalData["From"] = "RestoreData";
    SwitchScene("WorldScene");
}

void WorldScene::pauseGame() { Log::i("WorldScene: the game loop pauses"); }
void WorldScene::resumeGame() { Log::i("WorldScene: the game loop resumes"); }

// --- timers and hooks ------------------------------------------------------------

void WorldScene::StartUpdate() {
    std::weak_ptr<WorldScene> weak = std::static_pointer_cast<WorldScene>(shared_from_this());
    updateUISchedulerEntry = schedule(
        [weak](float) {
            if (auto self = weak.lock())
                if (auto host = self->mapUI()) host->updateUI();
        },
        1.f);
    updateTimingFunctions();
    updateTimingFunctionsSchedulerEntry = schedule(
        [weak](float) {
            if (auto self = weak.lock()) self->updateTimingFunctions();
        },
        1.f);
    processFacebookScheduler = scheduleOnce(
        [weak](float) {
            auto self = weak.lock();
            if (!self) return;
            self->processFacebookScheduler = 0;
            if (FacebookHelper::isFacebookLoggedIn() != true) return;
            GlobalData["FacebookID"] = FacebookHelper::getFacebookID();
            self->mapNode->getUserProfileImage();
            if (GlobalData.UserFriendsList.empty()) FacebookHelper::downloadInfo();
        },
        1.f);
    scheduleUpdate();
}

void WorldScene::update(float dt) { onUpdate(dt); }

void WorldScene::updateTimingFunctions() {
    auto host = mapUI();
    if (!host) return;
    const double now = static_cast<double>(TimeManager::now());
    if (UserData.num("OnSaleStartTM") > 0) {
        const double r = SuperSaleManager::GetSuperRemainTM();
        if (r <= 0) {
            SafeSetVisible(host->superSaleBtn, false);
            SafeSetVisible(host->superSaleBtnTmLabel, false);
            SuperSaleManager::StopSale();
        } else {
            SafeSetString(host->superSaleBtnTmLabel, FormatHMS(static_cast<long long>(r)));
        }
    }
    if (UserData.num("SuperStreakStartTM") > 0) {
        const double r = Config.num("SUPER_STREAK_TM") - (now - UserData.num("SuperStreakStartTM"));
        if (r <= 0) {
            SafeSetVisible(host->superStreakBtn, false);
            SuperStreakManager::StopSuperStreak();
        } else {
            SafeSetString(host->superStreakBtnTmLabel, FormatDHMS(static_cast<long long>(r)));
        }
    }
    if (UserData.num("FirstLoginTM") > 0) {
        const double r = TaskMgr::getInstance().getTaskRemainTime();
        if (r < 0)
            SafeSetVisible(host->GemTask, false);
        else
            SafeSetString(host->gemTaskLabel, FormatHMS(static_cast<long long>(r)));
    }
    if (UserData.num("MineRewardVideoPlayTM") > 0) {
        const double r = Config.num("MINE_REWARD_VIDEO_AD_CDTM") - (now - UserData.num("MineRewardVideoPlayTM"));
        host->mineBtnCDFinish = r < 0;
        SafeSetVisible(host->mineNode, r < 0);
    }
}

void WorldScene::setUnlimitedLife(double hours) {
    const double now = static_cast<double>(TimeManager::now());
    double period = 3600 * hours;
    if (UserData.num("UnlimitedLifeTM") > 0) {
        // What is left of the running period; nothing once it has run out.
        const double left = UserData.num("UnlimitedLifeTM") - (now - UserData.num("UnlimitedLifeStartTM"));
        period += std::max(0.0, left);
    }
    UserData.saveBool("UnlimitedLife", "UnlimitedLife", true, JF::UPLOAD_DATA, JF::FLUSH_DATA);
    UserData.saveInt("UnlimitedLifeTM", "UnlimitedLifeTM", period, JF::UPLOAD_DATA, JF::FLUSH_DATA);
    UserData.saveInt("UnlimitedLifeStartTM", "UnlimitedLifeStartTM", now, JF::UPLOAD_DATA, JF::FLUSH_DATA);
    LifeManager::addUserLife(5);
    if (auto host = mapUI()) host->setUIUnlimitdLifeStatus(true);
}

void WorldScene::setUnlimitedLifeForever() {
    UserData.saveBool("UnlimitedLifeForever", "UnlimitedLifeForever", true, JF::UPLOAD_DATA, JF::FLUSH_DATA);
    LifeManager::addUserLife(5);
}

void WorldScene::stopSuperSale() {
    if (auto host = mapUI()) SafeSetVisible(host->superSaleBtn, false);
}

void WorldScene::processFacebookConnection() {
    if (FacebookHelper::isFacebookLoggedIn() == true) {
        std::weak_ptr<WorldScene> weak = std::static_pointer_cast<WorldScene>(shared_from_this());
        delayCall(3.f, [weak] {
            auto self = weak.lock();
            if (self && !GlobalData.UserFriendsList.empty()) self->mapNode->getUserProfileImage();
        }, shared_from_this());
    }
    updateAchievementFunc();
    if (auto host = mapUI()) host->setTestFacebookID();
}

// --- scrolling -------------------------------------------------------------------

void WorldScene::AddListener() {
    // The drag listener stands in front of everything in the scene and lets
    // every touch through, so a level button sees the same touch.
    if (!touchNode_) {
        touchNode_ = engine::Node::create();
        addChild(touchNode_, 100000);
    }
    touchNode_->removeAllListeners();
    listener_ = engine::TouchListener::create();
    listener_->swallowTouches = false;
    std::weak_ptr<WorldScene> weak = std::static_pointer_cast<WorldScene>(shared_from_this());
    listener_->onTouchBegan = [weak](const engine::Touch& t) {
        auto self = weak.lock();
        return self && self->onTouchBegan(t);
    };
    listener_->onTouchMoved = [weak](const engine::Touch& t) {
        if (auto self = weak.lock()) self->onTouchMoved(t);
    };
    listener_->onTouchEnded = [weak](const engine::Touch& t) {
        if (auto self = weak.lock()) self->onTouchEnded(t);
    };
    // A cancelled touch ends the drag where it was, so the next fling runs.
    listener_->onTouchCancelled = listener_->onTouchEnded;
    touchNode_->addTouchListener(listener_);
    installBackKey();
}

namespace {
bool blocked(const std::shared_ptr<WorldSceneUI>& host) { return host && (host->hasDlgActive() || host->forwardMaskLayer); }
}  // namespace

float WorldScene::maxMapY() const { return gVisibleOrigin.y; }
float WorldScene::minMapY() const {
    return gVisibleOrigin.y - (mapNode ? mapNode->mapHeight : 27960.f) + gVisibleSize.height;
}
float WorldScene::minMapX() const { return -(mapNode ? mapNode->mapWidth : 720.f) + gVisibleSize.width; }

void WorldScene::clampMap() {
    if (!mapNode) return;
    auto p = mapNode->getPosition();
    p.y = std::clamp(p.y, std::min(minMapY(), maxMapY()), maxMapY());
    if (IsTallFrame())
        p.x = 0;
    else
        p.x = std::clamp(p.x, std::min(minMapX(), gVisibleOrigin.x), gVisibleOrigin.x);
    mapNode->setPosition(p);
}

bool WorldScene::onTouchBegan(const engine::Touch& t) {
    dragging = true;
    if (blocked(mapUI())) return false;
    dragStartTM = engine::clock::now();
    touchX = beginX = t.location.x;
    touchY = beginY = t.location.y;
    dragSpeedX = dragSpeedY = 0;
    touchMoved = false;
    return true;
}

void WorldScene::onTouchMoved(const engine::Touch& t) {
    if (blocked(mapUI())) return;
    const engine::Vec2 step{t.location.x - beginX, t.location.y - beginY};
    if (std::fabs(t.location.x - touchX) >= kTapSlop || std::fabs(t.location.y - touchY) >= kTapSlop) touchMoved = true;
    auto p = mapNode->getPosition() + step;
    if (IsTallFrame()) p.x = 0;
    mapNode->setPosition(p);
    mapNeedPreload = true;
    beginX = t.location.x;
    beginY = t.location.y;
    clampMap();
}

void WorldScene::onTouchEnded(const engine::Touch& t) {
    dragging = false;
    if (blocked(mapUI())) return;
    // Wall-clock time of the game (not processor time, which hardly moves
    // while the program waits for the finger).
    dragEndTM = engine::clock::now();
    beginX = t.location.x;
    beginY = t.location.y;
    UserData["MapX"] = mapNode->getPositionX();
    UserData["MapY"] = mapNode->getPositionY();
    dragDis = {t.location.x - touchX, t.location.y - touchY};
    dragTM = dragEndTM - dragStartTM;
    if (dragTM > 0) {
        dragSpeedX = static_cast<float>(dragDis.x / dragTM / 100);
        dragSpeedY = static_cast<float>(dragDis.y / dragTM / 100);
        dragSpeedY = std::clamp(dragSpeedY, -kMaxFlingY, kMaxFlingY);
    }
    mapNode->preloadMap(mapNode->getPositionY());
}

void WorldScene::onUpdate(float) {
    if (dragging || !mapNode) return;
    if (dragDis.y > 0)
        dragSpeedY = dragSpeedY > 0 ? dragSpeedY - 1 : 0;
    else if (dragDis.y < 0)
        dragSpeedY = dragSpeedY < 0 ? dragSpeedY + 1 : 0;
    else
        dragSpeedY = 0;
    if (dragSpeedY != 0) {
        auto p = mapNode->getPosition() + engine::Vec2{dragSpeedX, dragSpeedY};
        if (IsTallFrame()) {
            p.x = 0;
        } else if (p.x <= minMapX()) {
            p.x = minMapX();
        } else if (p.x >= 0) {
            p.x = -1;
        }
        p.y = std::clamp(p.y, std::min(minMapY(), maxMapY()), maxMapY());
        mapNode->setPosition(p);
    } else if (mapNeedPreload) {
        mapNode->preloadMap(mapNode->getPositionY());
        mapNeedPreload = false;
    }
}
