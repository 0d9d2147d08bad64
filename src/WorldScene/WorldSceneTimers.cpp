// The map's one-second timers (the HUD, the event countdowns, the social
// login check), their countdown texts, and the hooks the shop, the lives
// timer and the social layer call.
#include <algorithm>
#include <cstdio>

#include "Common/GlobalData.h"
#include "Common/LifeManager.h"
#include "Common/SuperSaleManager.h"
#include "Common/SuperStreakManager.h"
#include "WorldScene/SuperStreakDlg.h"
#include "Common/TaskMgr.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Common/RunGlobals.h"
#include "Facebook/FBRankDlg.h"
#include "Facebook/FacebookHelper.h"
#include "Lang/Language.h"
#include "Lib/NodeUtil.h"
#include "WorldScene/Map.h"
#include "WorldScene/SideDlg.h"
#include "WorldScene/SuperSaleDlg.h"
#include "WorldScene/WorldScene.h"
#include "WorldScene/WorldSceneUI.h"

namespace {

// Keeps the map's countdowns current and answers events from the shop and the social layer.
// StartUpdate sets up two one-second repeats, for updateUI and updateTimingFunctions, and a single
// check that hands a social login on to the side panel and the map. updateTimingFunctions reads
// what is left of each event, writes it to the button and its dialog, and ends a sale or streak
// that has run out. The scheduled callbacks hold the scene weakly, so a pending timer does not
// keep it alive.
std::string twoDigits(long long n) {
    char buf[32];
    // The precision pads to at least two digits and cuts nothing: 7 gives 07 and 125 gives 125.
    std::snprintf(buf, sizeof buf, "%.2lld", n);
    return buf;
}

}  // namespace

// 3725 seconds read 01:02:05. Hours are not wrapped into days, so 90000 seconds read 25:00:00, and
// a negative rest reads 00:00:00.
std::string FormatHMS(long long s) {
    s = std::max(0LL, s);
    return twoDigits(s / 3600) + ":" + twoDigits(s / 60 % 60) + ":" + twoDigits(s % 60);
}

// 93784 seconds read 01:02:03:04: one day takes 86400, and the remaining 7384 are two hours, three
// minutes and four seconds.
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

void WorldScene::StartUpdate() {
    std::weak_ptr<WorldScene> weak = std::static_pointer_cast<WorldScene>(shared_from_this());
    updateUISchedulerEntry = schedule(
        [weak](float) {
            if (auto self = weak.lock())
                if (auto host = self->mapUI()) host->updateUI();
        },
        1.f);
    // Called once directly, so the countdowns and expired events are settled without waiting for
    // the first tick.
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
            // The one-shot has fired, so its handle is cleared before any of the returns below;
            // otherwise it would go on naming a timer that is done.
            self->processFacebookScheduler = 0;
            if (FacebookHelper::isFacebookLoggedIn() != true) return;
            GlobalData["FacebookID"] = FacebookHelper::getFacebookID();
            if (auto host = self->mapUI(); host && host->sideDlg) host->sideDlg->getFriendsLevelRank();
            self->mapNode->getUserProfileImage();
            if (!GlobalData.UserFriendsList) FacebookHelper::downloadInfo();
            if (auto host = self->mapUI(); host && host->sideDlg) host->sideDlg->getAllRequests();
        },
        1.f);
    // Starts the per-frame update, through which onUpdate carries the map's glide.
    scheduleUpdate();
}

void WorldScene::updateTimingFunctions() {
    auto host = mapUI();
    if (!host) return;
    const double now = static_cast<double>(TimeManager::now());
    // Each block is entered only when its start time is set or its event is running, so an event
    // that has not begun leaves its button as it is.
    if (UserData.num("OnSaleStartTM") > 0) {
        const double r = SuperSaleManager::GetSuperRemainTM();
        if (r <= 0) {
            SafeSetVisible(host->superSaleBtn, false);
            SafeSetVisible(host->superSaleBtnTmLabel, false);
            SuperSaleManager::StopSale();
            if (host->superSaleDlg && host->superSaleDlg->active) host->superSaleDlg->hide();
        } else {
            SafeSetString(host->superSaleBtnTmLabel, FormatHMS(static_cast<long long>(r)));
            if (host->superSaleDlg) host->superSaleDlg->setTimer(r);
        }
    }
    if (SuperStreakManager::isRunning()) {
        const double r = SuperStreakManager::GetSuperStreakRemainTM();
        auto dlg = host->superStreakDlg;
        if (r <= 0) {
            SafeSetVisible(host->superStreakBtn, false);
            // Taken away as closing would: the queue or the flag's walk goes on.
            if (dlg && dlg->active) dlg->expire();
            SuperStreakManager::StopSuperStreak();
        } else {
            SafeSetString(host->superStreakBtnTmLabel, FormatDHMS(static_cast<long long>(r)));
            if (dlg) dlg->setRemainTime(static_cast<long long>(r));
        }
    }
    if (UserData.num("FirstLoginTM") > 0) {
        const double r = TaskMgr::getInstance().getTaskRemainTime();
        // Exactly 0 still shows as 00:00:00; the group goes only below that, unlike the sale and
        // the streak, which end at 0.
        if (r < 0)
            SafeSetVisible(host->GemTask, false);
        else
            SafeSetString(host->gemTaskLabel, FormatHMS(static_cast<long long>(r)));
    }
    if (UserData.num("MineRewardVideoPlayTM") > 0) {
        // With a cooldown of 600 and a video played 200 seconds ago, 400 are left and the button
        // stays hidden. mineBtnClicked relies on the flag set here.
        const double r = Config.num("MINE_REWARD_VIDEO_AD_CDTM") - (now - UserData.num("MineRewardVideoPlayTM"));
        host->mineBtnCDFinish = r < 0;
        SafeSetVisible(host->mineNode, r < 0);
    }
}

void WorldScene::stopSuperSale() {
    auto host = mapUI();
    if (!host) return;
    SafeSetVisible(host->superSaleBtn, false);
    // Bought: what the dialog offers is gone (a late answer can find it
    // reopened from the button).
    if (host->superSaleDlg && host->superSaleDlg->active) host->superSaleDlg->hide();
}

void WorldScene::processFacebookConnection() {
    if (GlobalData.get("loginFromRankDialog").isTrue() && gFBRankDlg)
        SafeSetString(gFBRankDlg->fbLabel, gLanguage["InviteFriends"]);
    if (FacebookHelper::isFacebookLoggedIn() == true) {
        std::weak_ptr<WorldScene> weak = std::static_pointer_cast<WorldScene>(shared_from_this());
        // The friends list is tested after the three seconds, not before them, so a list that
        // arrives during the wait is still used.
        delayCall(3.f, [weak] {
            auto self = weak.lock();
            if (!self || !GlobalData.UserFriendsList) return;
            if (auto host = self->mapUI(); host && host->sideDlg) {
                host->sideDlg->getAllRequests();
                host->sideDlg->getFriendsLevelRank();
            }
            self->mapNode->getUserProfileImage();
        }, shared_from_this());
    }
    // From here on the work is done with or without a login.
    updateAchievementFunc();
    if (auto host = mapUI()) {
        if (host->sideDlg) host->sideDlg->getAchievements();
        host->setTestFacebookID();
    }
}
