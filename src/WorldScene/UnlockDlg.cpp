/*
 * Offers two ways through an episode lock on the map, paying the price or using the answers of
 * three friends, and shows how long the wait still lasts. show reads the number of answers,
 * settles canUnlock and fills in the wait; the friends' pictures follow once the entry motion has
 * ended. Paying either unlocks at once and goes on to the new-episode dialog or, with too little
 * gold, detours to the diamond shop with this dialog pushed as a restore. The friends button
 * follows the canUnlock that show settled.
 */
#include "WorldScene/UnlockDlg.h"

#include <algorithm>

#include "Common/Action.h"
#include "Common/DlgHost.h"
#include "Common/GameSaver.h"
#include "Common/Purchase.h"
#include "Common/RunGlobals.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Facebook/FacebookHelper.h"
#include "Facebook/FriendPicture.h"
#include "Lang/Language.h"
#include "Lib/DeviceQueries.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"
#include "Lib/NodeUtil.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TextureCache.h"

namespace {

// Prefixes of the saved friend keys, as in FirstFriendId.
constexpr const char* kSlots[] = {"First", "Second", "Third"};

// A number never saved reads as 0 answers.
int friendsAnswered() { return static_cast<int>(GameSaver::readInt("UnlockFriendsNumber").value_or(0)); }

}  // namespace

std::shared_ptr<UnlockDlg> UnlockDlg::create(std::weak_ptr<SceneBase> scene) { return made<UnlockDlg>(std::move(scene)); }

void UnlockDlg::init() {
    openLayout("WorldScene/UnlockDlg.csb", gUpDlgPos);
    bindButton("CloseBtn", &UnlockDlg::closeBtnClicked);
    bindButton("AskFriendsBtn", &UnlockDlg::askFriendsBtnClicked);
    bindButton("UnlockBtn", &UnlockDlg::unlockBtnClicked);
    setLabel("Title", gLanguage["UnlockNewLevels"]);
    setLabel("LabelInfo", gLanguage["EpisodeUnlockInfo"]);
    setLabel("LabelUnlockNow", gLanguage["UnlockNow"]);
    setLabel("UnlockPrice", std::to_string(Config.integer("UnlockPrice")));
    setLabel("LabelUnlockIn", gLanguage["UnlockIn"]);
    setLabel("Day", gLanguage["Days"]);
    setLabel("Hour", gLanguage["Hours"]);
    setLabel("Minute", gLanguage["Minutes"]);
    SafeRunAction(control("AskFriendsBtn"), Action::getButtonStandbyAction());
    SafeRunAction(control("UnlockBtn"), Action::getButtonStandbyAction());
    // The order must match kSlots, because showFriends uses one index for both: the friend saved
    // under Second goes into SecondImageNode.
    const char* holders[] = {"FirstImageNode", "SecondImageNode", "ThirdImageNode"};
    for (size_t i = 0; i < friends_.size(); ++i) friends_[i].holder = control(holders[i]);
}

void UnlockDlg::show(int level) {
    if (!beginShow()) return;
    level_ = level;
    // Settled once per opening, so the button's label and what a tap does agree for as long as the
    // dialog is open.
    canUnlock = friendsAnswered() == 3;
    setLabel("AskFriendsLabel", gLanguage[canUnlock ? "Unlock" : "AskFriends"]);
    updateEpisodeUnlock();
    std::weak_ptr<UnlockDlg> weak = std::static_pointer_cast<UnlockDlg>(shared_from_this());
    runAction(Action::getUpDlgInAction([weak] {
        if (auto self = weak.lock()) self->showFriends();
    }));
}

void UnlockDlg::updateEpisodeUnlock() {
    const long long start = UserData.integer("UnlockStartTime", -1);
    // A wait that never started shows the whole wait.
    long long left = Config.integer("EPISODE_UNLOCK_TM");
    // Floored at 0, so a wait that has run out shows zeros instead of negative parts.
    if (start > 0) left = std::max(0LL, left - (TimeManager::now() - start));
    // Each part is cut from the rest of the one before: 200000 seconds give 2 days, 7 hours and 33
    // minutes, and the odd seconds are not shown.
    setLabel("DayLabel", std::to_string(left / 86400));
    setLabel("HourLabel", std::to_string(left % 86400 / 3600));
    setLabel("MinuteLabel", std::to_string(left % 3600 / 60));
}

void UnlockDlg::showFriends() {
    // Clamped to the three slots, whatever number was saved.
    const int n = std::clamp(friendsAnswered(), 0, 3);
    for (int i = 0; i < 3; ++i) {
        auto& f = friends_[static_cast<size_t>(i)];
        // Emptied for unused slots too: the dialog can open again, and pictures from before would
        // stay or stack up.
        if (f.holder) f.holder->removeAllChildren();
        if (i >= n) continue;
        const std::string slot = kSlots[i];
        f.id = GameSaver::readString(slot + "FriendId").value_or("");
        f.name = GameSaver::readString(slot + "FriendName").value_or("");
        f.url = GameSaver::readString(slot + "FriendUrl").value_or("");
        // Only looks in the texture cache. A picture not loaded there leaves its slot empty, and
        // nothing is fetched here.
        auto texture = f.id.empty() ? nullptr : engine::TextureCache::instance().getTextureForKey(FriendPicture::cacheKey(f.id));
        if (!texture || !f.holder) continue;
        auto picture = engine::Sprite::createWithTexture(texture);
        picture->setScale(0.85f);
        f.holder->addChild(picture);
    }
}

void UnlockDlg::hide(Then then) {
    if (!beginHide()) return;
    runExit(Action::getUpDlgOutAction(), std::move(then));
}

void UnlockDlg::closeBtnClicked() { hide({}); }

void UnlockDlg::unlockBtnClicked() {
    if (!isOpen()) return;
    auto h = std::dynamic_pointer_cast<WorldSceneUI>(host());
    if (!h) return;
    const long long price = Config.integer("UnlockPrice");
    const long long lock = UserData.integer("CurrentLock", -1);
    // Having exactly the price is enough.
    if (UserData.integer("Gold") >= price) {
        if (lock < 0) {
            // No lock stands in the way: nothing to buy.
            Log::w("UnlockDlg: no episode lock to unlock");
            return;
        }
        // This path runs no exit motion, so it parks the dialog and gives back the nest entry and
        // the mask by hand before the next dialog opens.
        state_ = State::Parked;
        park(parkAt_);
        h->removeDlgNest();
        h->removeBlackMask();
        // Saved without a flush just before the payment, so the unlock reaches the disk together
        // with the new balance. Lock 2 is stored as MapLock2Unlocked.
        GameSaver::saveBool("MapLock" + std::to_string(lock) + "Unlocked", true, JF::UPLOAD_DATA, JF::NO_FLUSH_DATA);
        h->provideDiamond(static_cast<int>(-price));
        h->showNewEpisodeStartDlg();
        return;
    }
    Purchase::noGoldLevel();
    // Pushed before the exit, so this dialog is what the shop's chain comes back to.
    h->addRestore("UnlockDlg");
    std::weak_ptr<WorldSceneUI> weak = h;
    hide([weak] {
        if (auto host = weak.lock()) host->showBuyDiamondDlg();
    });
}

void UnlockDlg::askFriendsBtnClicked() {
    // With no current lock, or off Android, a tap does nothing.
    if (!isOpen() || UserData.integer("CurrentLock", -1) == -1 || !isAndroid()) return;
    auto h = std::dynamic_pointer_cast<WorldSceneUI>(host());
    if (!h) return;
    // Anything but a plain true counts as offline.
    if (isNetworkConnected() != true) {
        h->showInfoDlg(gLanguage["NetworkNotConnected"]);
        return;
    }
    if (FacebookHelper::isFacebookLoggedIn() != true) {
        // The social login and the friend picker come with the social layer.
        Log::w("UnlockDlg: asking friends needs the social login");
        return;
    }
    if (canUnlock) {
        std::weak_ptr<UnlockDlg> weak = std::static_pointer_cast<UnlockDlg>(shared_from_this());
        std::weak_ptr<WorldSceneUI> weakHost = h;
        hide([weak, weakHost] {
            // The answers are used up before the lock opens, so the same three cannot open another
            // one.
            GameSaver::saveInt("UnlockFriendsNumber", 0);
            // The pictures belong to the spent answers and go with them, provided the dialog still
            // exists when its exit ends.
            if (auto self = weak.lock())
                for (auto& f : self->friends_)
                    if (f.holder) f.holder->removeAllChildren();
            if (auto host = weakHost.lock()) {
                host->unlockMapLock();
                // The exit was given its own continuation, so the host's closing is called here,
                // after the lock is open.
                host->processDlgOut();
            }
        });
        return;
    }
    Log::w("UnlockDlg: the friend picker for unlock requests comes with the social layer");
}
