// Where the map comes from decides what the player sees first: after the
// title, after a win, after a loss.
#include <algorithm>
#include <optional>

#include "Common/Ad.h"
#include "Common/Analytics.h"
#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/Res.h"
#include "Common/RunGlobals.h"
#include "Common/SuperSaleManager.h"
#include "Common/SuperStreakManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Lib/DeviceQueries.h"
#include "Lib/NativeBridge.h"
#include "Lib/NodeUtil.h"
#include "WorldScene/Map.h"
#include "WorldScene/WorldScene.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/core/Actions.h"

// FirstEnter is read for the banner before the routing clears it, so the very first entry shows
// none. The timers and the touch listener start after the routing has placed the map and the flag.
// The back key is enabled last, even if a walk has begun; onBackKey() then holds it off by the
// forward mask.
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

// FirstEnter is cleared before anything is shown, so a later entry goes through
// ProcessStartGameEnter() instead.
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

// The gameStart guard lets the opening run once per scene; a second call would schedule
// openFirstLevel() again.
void WorldScene::StartFirstGame() {
    if (gameStart) return;
    gameStart = true;
    mapNode->showLvOpenEffect(1);
    // Held weakly, so the pending call does not keep the map alive; if the map is gone after 0.8
    // s, nothing opens.
    std::weak_ptr<Map> map = mapNode;
    delayCall(0.8f, [map] {
        if (auto m = map.lock()) m->openFirstLevel();
    }, shared_from_this());
    keyboard_enabled = true;
}

// A pending episode lock keeps the sale and streak dialogs out of the queue. Only the first queued
// dialog opens here; the host's openNextOrWalk() takes the others as dialogs close. With an empty
// queue and both offers due, SuperSaleDlg opens now and SuperStreakStartDlg waits.
void WorldScene::ProcessStartGameEnter() {
    auto& queue = GlobalData.OpenDlgList;
    if (GlobalData.get("ShowEpisodeLockDlg").isTrue()) {
        GlobalData["ShowEpisodeLockDlg"] = false;
        queue.enQueue("NewEpisodeStartDlg");
    } else {
        if (SuperSaleManager::status == "InSuperSale" && !SuperSaleManager::displayed) {
            // Marked when queued, not when seen, so the win routing does not offer the sale a
            // second time.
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

// Standing at the last level is not enough, it must also be passed: with a total of 100, Level 100
// gives true only once level 100 is won. has() is asked first so that the list is indexed only for
// a level it holds.
bool WorldScene::PassAllLevel() const {
    const int total = static_cast<int>(Config.integer("LEVEL_TOTAL"));
    return UserData.integer("Level") == total && gLevelList.has(total) && gLevelList[total].passed;
}

bool WorldScene::IsShowRate() const {
    if (GlobalData.get("From").text("") != "GameScene") return false;
    const long long level = UserData.integer("Level");
    // Level has already moved on after a win, hence the + 1. Each entry has its own flag by index:
    // if the second entry is 20, Level 21 with ShowRate1 on gives true.
    for (size_t i = 0; i < Config.RateLevels.size(); ++i)
        if (level == Config.RateLevels[i] + 1 && UserData.on("ShowRate" + std::to_string(i))) return true;
    return false;
}

// Has no flag per entry as IsShowRate() has; repeats are held off by the LevelFirstPass test in
// ProcessGameWinEnter().
bool WorldScene::IsShowIosRate() const {
    if (GlobalData.get("From").text("") != "GameScene") return false;
    const long long level = UserData.integer("Level");
    return std::any_of(Config.IosRateLevels.begin(), Config.IosRateLevels.end(),
                       [level](int l) { return level == l + 1; });
}

bool WorldScene::IsShowIosSpecialRate() const {
    if (GlobalData.get("From").text("") != "GameScene") return false;
    const long long level = UserData.integer("Level");
    // Only the first three entries count. The minimum keeps the end iterator inside a shorter
    // list: two entries give n = 2.
    const size_t n = std::min<size_t>(3, Config.IosRateLevels.size());
    return std::any_of(Config.IosRateLevels.begin(), Config.IosRateLevels.begin() + static_cast<long>(n),
                       [level](int l) { return level == l + 1; });
}

// Asks the native side; a failed call counts as no, and so does an answer other than 1.
bool WorldScene::CanShowIosSpecialRate() {
    auto r = callIOS(IosAppControllerClass, "JudgeIsShowIosRate", engine::NativeTable{});
    if (!r.ok) return false;
    return r.result.asDouble() == 1.0;
}

// The cases are tried by priority and the first that fits returns, so one win brings up at most
// one of these dialogs. Where a dialog opens without ProcessUserFlag(), the flag's walk is left to
// openNextOrWalk(), which starts it if MoveForward is set.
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
        // There is no further level to walk to. Left true, MoveForward would start a walk when the
        // dialog closes, and the lock flag would queue NewEpisodeStartDlg at the next start from
        // the title.
        GlobalData["ShowEpisodeLockDlg"] = false;
        GlobalData["MoveForward"] = false;
        return;
    }
    if (GlobalData.get("ShowEpisodeLockDlg").isTrue()) {
        // Cleared because ProcessStartGameEnter() tests the same flag, and moveToLock() opens the
        // dialog itself.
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
        // The status moves on before the dialog shows, so neither this test nor the one after the
        // title matches again for this start. With a start level of 10, the case above needs Level
        // 11.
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

// A request to buy lives takes precedence over the cross promotion, and the current level is shown
// in either case.
void WorldScene::ProcessGameFailEnter() {
    auto host = mapUI();
    if (gOpenDlg == "BuyLifeDlg") {
        if (host) host->showBuyLifeDlg();
        // RecNoLife makes the analytics event a one-time record of the level where lives first ran
        // out.
        if (!UserData.on("RecNoLife")) {
            UserData.saveBool("RecNoLife", "RecNoLife", true, JF::UPLOAD_DATA, JF::FLUSH_DATA);
            Analytics::recEventValue("NoLifeLevel", UserData.integer("Level"));
        }
        // Used up here, or the next loss would open the dialog again.
        gOpenDlg.clear();
    } else if (AdConfig.get("EnableCrossPromotion").isTrue() &&
               GlobalData.get("ShowCrossPromotionDialog").isTrue() && UserData.integer("Level") > 15) {
        const auto& pkg = AdConfig.get("CrossPromotionAppName_Android");
        auto installed = isAppInstalled(pkg.isText() ? std::optional<std::string>(pkg.text()) : std::nullopt);
        if (installed == false) {
            // Cleared even if the config switch or an absent host keeps the dialog from showing.
            GlobalData["ShowCrossPromotionDialog"] = false;
            if (Config.on("ENABLE_RETURN_MAP_PROMOTION") && host) host->showCrossPromotionDlg();
        }
    }
    ShowCurrentLevel();
}

// Places the flag and the map at once, without a walk. The flag's old actions are stopped first,
// since a leftover walk or bobbing would fight the new position. It then pops up from scale 0
// through 1.2 to 1, and bobbing starts after 0.2 + 0.2 + 0.1 + 0.2 = 0.7 s.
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
    // The remembered position may lie outside the limits of the present view, so it is clamped
    // right after it is set.
    mapNode->setPosition(static_cast<float>(UserData.num("MapX")), static_cast<float>(UserData.num("MapY")));
    clampMap();
    keyboard_enabled = true;
}
