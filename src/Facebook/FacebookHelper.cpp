/*
 * Sends the login, logout and download requests to the native layer and files the answers in
 * GlobalData. A download goes out through getFriendsInfo or getUserImageUrl with its callback
 * wrapped by bound, and comes back to a deal function that clears the in-flight flag, parses the
 * text and hands it to friendListArrived or pictureUrlArrived, which stop the retry timer. On
 * iPhone and iPad the friend list brings bare ids first, and names and pictures follow by one
 * request per friend. The session must move on before new requests are made, since bound remembers
 * the session at hand.
 */
#include "Facebook/FacebookHelper.h"

#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "Common/SocialSession.h"
#include "Common/UserData.h"
#include "Facebook/FriendTexts.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"
#include "engine/core/Director.h"

namespace {

constexpr float kRetrySeconds = 30;
// Friends' answers that come together make one refresh of the screens.
constexpr float kFriendInfoGather = 0.25f;
// The native texts are a few KB a friend; anything far larger is refused.
constexpr std::size_t kMaxNativeText = 1 << 20;

std::optional<engine::TimerId> sFriendInfoRefresh;

engine::Scheduler& scheduler() { return engine::Director::instance().getScheduler(); }

// Works on the caller's slot and empties it, so a second stop does nothing and the slot never
// names a timer already taken off.
void stopTimer(std::optional<engine::TimerId>& slot) {
    if (slot) scheduler().unschedule(*slot);
    slot.reset();
}

std::function<void()> sRankingRefresh;
std::function<void()> sRankingConnectionChanged;

void rankingRefresh() { FacebookHelper::rankingRefresh(); }

// The first answer starts the 0.25 s wait and later ones join without prolonging it: answers at 0,
// 0.1 and 0.2 s give one refresh at about 0.25 s, and one at 0.3 s starts the next wait. A slot
// whose timer is no longer scheduled does not block a new one.
void friendInfoRefresh() {
    if (sFriendInfoRefresh && scheduler().isScheduled(*sFriendInfoRefresh)) return;
    sFriendInfoRefresh = scheduler().schedule(
        [](float) {
            // Emptied before the screens refresh, so a friend's info that arrives from here on can
            // start a new wait.
            sFriendInfoRefresh.reset();
            if (auto running = gCurrentScene.lock()) running->processFacebookConnection();
            rankingRefresh();
        },
        kFriendInfoGather, 0);
}

// A native callback bound to the session it was asked in, run at most once.
engine::NativeCallback bound(void (*deal)(const std::string&), const char* what) {
    // Taken while the request is being made and compared when the answer comes: asked in session 3
    // and answered in session 4, the text never reaches deal. The in-flight flags are then left
    // alone, as they may already belong to a request of the new session.
    const unsigned asked = socialSession::current();
    return onceCallback([deal, what, asked](const std::string& text) {
        if (asked != socialSession::current()) {
            Log::w("social: %s of an earlier login dropped", what);
            return;
        }
        if (text.size() > kMaxNativeText) {
            Log::w("social: %s of %zu bytes refused", what, text.size());
            return;
        }
        deal(text);
    });
}

bool answerFails(const std::string& text) { return friendTexts::isFailure(text); }

// Common end of the Android and the iPhone path. Once UserFriendsList is set, even to an empty
// list, getFriendsInfo returns early.
void friendListArrived(std::map<std::string, FriendInfo> friends, int count) {
    stopTimer(gGetFriendsScheduler);
    GlobalData.UserFriendsList = std::move(friends);
    GlobalData["NumberOfFriends"] = count;
    // Cleared here but not in pictureUrlArrived: a picture address that comes before the list
    // refreshes the ranking as well, one that comes after it does not.
    if (GlobalData.get("loginFromRankDialog").isTrue()) {
        GlobalData["loginFromRankDialog"] = false;
        rankingRefresh();
    }
}

void pictureUrlArrived(const std::string& url) {
    stopTimer(gGetUserImageUrlScheduler);
    GlobalData["UserImageUrl"] = url;
    if (GlobalData.get("loginFromRankDialog").isTrue()) rankingRefresh();
}

// Each kind is asked for at once and then by its timer; the old timer is stopped first so that two
// of a kind never run together. While a request is on its way, its timer is left as it is.
void startDownloads() {
    if (!GlobalData.get("DownloadingFriendsUrl").isTrue()) {
        stopTimer(gGetFriendsScheduler);
        getFriendsInfo();
        gGetFriendsScheduler = scheduler().schedule([](float) { getFriendsInfo(); }, kRetrySeconds);
    }
    if (!GlobalData.get("DownloadingUserImageUrl").isTrue()) {
        stopTimer(gGetUserImageUrlScheduler);
        getUserImageUrl();
        gGetUserImageUrlScheduler = scheduler().schedule([](float) { getUserImageUrl(); }, kRetrySeconds);
    }
}

// What a session change leaves behind: nothing of the last one is on its
// way any more (its answers will be dropped).
void clearInFlight() {
    // A late answer is dropped before its deal function runs, so it will not clear these flags.
    // Left true, they would make startDownloads and the request functions skip the next login's
    // downloads.
    GlobalData["DownloadingFriendsUrl"] = false;
    GlobalData["DownloadingUserImageUrl"] = false;
    if (sFriendInfoRefresh) scheduler().unschedule(*sFriendInfoRefresh);
    sFriendInfoRefresh.reset();
}

}  // namespace

// Callers compare the answer with "!= true", which holds for false and for nothing alike. Testing
// the optional by itself would take a present false for a login.
std::optional<bool> FacebookHelper::isFacebookLoggedIn() {
    if (isAndroid()) return false;
    if (isIOS()) {
        auto r = callIOS("FacebookHelper", "isFacebookLogin");
        return r.ok && r.result.asDouble() == 1.0;
    }
    return std::nullopt;
}

// An id already in GlobalData wins without asking the native layer, so a caller that wants a fresh
// one must empty FacebookID first, as takeLogin does.
Value FacebookHelper::getFacebookID() {
    const Value& known = GlobalData.get("FacebookID");
    if (!known.isNothing()) return known;
    engine::NativeResult r;
    if (isAndroid()) r = callAndroid(AndroidAppActivityClass, "getFacebookUserId", "()Ljava/lang/String;");
    else if (isIOS() || isMac()) r = callIOS("FacebookHelper", "GetFacebookID");
    else return Value();
    auto id = r.result.asText();
    if (!r.ok || !id || id->empty() || *id == "NoId") return Value();
    return *id;
}

void FacebookHelper::doFacebookLogin() {
    if (isAndroid()) callAndroid(AndroidAppActivityClass, "loginFacebook", "()V");
    else if (isIOS() || isMac()) callIOS("FacebookHelper", "FacebookLogin", engine::NativeTable{});
}

void FacebookHelper::doFacebookLogout() {
    if (isAndroid()) callAndroid(AndroidAppActivityClass, "logoutFacebook", "()V");
    else if (isIOS() || isMac()) callIOS("FacebookHelper", "FacebookLogout", engine::NativeTable{});
    else return;
    // The session ends as soon as the request is sent, before the native outcome is known. The id,
    // friend list and picture address stay until forgetLogin.
    onSocialLogout();
}

void FacebookHelper::downloadInfo() {
    if (isFacebookLoggedIn() != true) return;
    startDownloads();
}

void FacebookHelper::canceldownloadInfo() {
    stopTimer(gGetFriendsScheduler);
    stopTimer(gGetUserImageUrlScheduler);
}

bool FacebookHelper::loggedIn() { return socialSession::loggedIn(); }
unsigned FacebookHelper::session() { return socialSession::current(); }
unsigned FacebookHelper::addLogoutListener(std::function<void()> listener) {
    return socialSession::addLogoutListener(std::move(listener));
}
void FacebookHelper::removeLogoutListener(unsigned id) { socialSession::removeLogoutListener(id); }

void FacebookHelper::takeExistingLogin() {
    if (isFacebookLoggedIn() != true) return;
    // With a session already begun no new one is started, so a repeated call does not invalidate
    // answers still on their way.
    if (!socialSession::loggedIn()) {
        socialSession::noteLogin();
        clearInFlight();
    }
    GlobalData["FacebookID"] = getFacebookID();
    downloadInfo();
}

void FacebookHelper::takeLogin() {
    // The order matters: the session moves first so that the requests made by downloadInfo are
    // bound to the new one, and the flags are cleared before downloadInfo because startDownloads
    // skips a kind still marked as on its way.
    socialSession::noteLogin();
    clearInFlight();
    canceldownloadInfo();
    // Asked afresh: the player may have logged in with another account.
    const Value before = GlobalData.get("FacebookID");
    GlobalData["FacebookID"] = Value();
    const Value id = getFacebookID();
    GlobalData["FacebookID"] = id;
    // The request functions ask only for what is missing: going from account A to B with the old
    // list in place, getFriendsInfo would return at once and B would keep A's friends. With an
    // unchanged id the list and address stay and are not asked for again.
    if (!(before == id)) {
        // The last account's friends and picture are not this one's.
        GlobalData.UserFriendsList.reset();
        GlobalData["UserImageUrl"] = Value();
        UserData.set("ImageUrl", Value());
    }
    downloadInfo();
}

void FacebookHelper::forgetLogin() {
    // The session ends in any case (an answer asked before a failed login
    // is no answer for the next); the listeners hear of it once per login.
    const bool was = socialSession::loggedIn();
    // This turns loggedIn false, so the state is read just above. After doFacebookLogout the
    // session has already ended and the listeners have run; "was" is then false and they do not
    // run twice.
    socialSession::noteLogout();
    clearInFlight();
    // The listeners find loggedIn false while the old id, friend list and picture address are
    // still in place; those go afterwards.
    if (was) socialSession::runLogoutListeners();
    canceldownloadInfo();
    GlobalData["FacebookID"] = Value();
    GlobalData["UserImageUrl"] = Value();
    GlobalData.UserFriendsList.reset();
    UserData.set("ImageUrl", Value());
    if (GlobalData.UserFlagImageNode) GlobalData.UserFlagImageNode->removeAllChildren();
}

// Unlike forgetLogin, this runs the listeners on each call without looking at the login state.
void onSocialLogout() {
    socialSession::noteLogout();
    clearInFlight();
    socialSession::runLogoutListeners();
}

// --- requests ------------------------------------------------------------------

void getFriendsInfo() {
    if (GlobalData.get("DownloadingFriendsUrl").isTrue() || GlobalData.UserFriendsList) return;
    // A tick after the login has gone asks nothing.
    if (FacebookHelper::isFacebookLoggedIn() != true) return;
    // Set before the native call: should the answer come inside that call, its deal function
    // clears the flag, and setting it afterwards would leave it true with nothing on its way.
    GlobalData["DownloadingFriendsUrl"] = true;
    if (isAndroid()) {
        callAndroid(AndroidAppActivityClass, "getFriends", "(I)V",
                    {engine::NativeValue(bound(&FacebookHelper::dealAndroidFriendList, "friend list"))});
    } else {
        callIOS("FacebookHelper", "GetFriendList",
                engine::NativeTable{{"callBack", engine::NativeValue(bound(&dealFriendList, "friend list"))}});
    }
}

void getUserImageUrl() {
    if (GlobalData.get("DownloadingUserImageUrl").isTrue() || !GlobalData.get("UserImageUrl").isNothing()) return;
    if (FacebookHelper::isFacebookLoggedIn() != true) return;
    GlobalData["DownloadingUserImageUrl"] = true;
    if (isAndroid()) {
        callAndroid(AndroidAppActivityClass, "getUserImageUrl", "(I)V",
                    {engine::NativeValue(bound(&FacebookHelper::dealAndroidUserImage, "picture address"))});
    } else {
        callIOS("FacebookHelper", "GetUserImageUrl",
                engine::NativeTable{{"callBack", engine::NativeValue(bound(&dealUserImage, "picture address"))}});
    }
}

// --- answers -------------------------------------------------------------------

void FacebookHelper::dealAndroidFriendList(const std::string& text) {
    // Cleared before the failure test: the retry timer goes on after a failed answer, and its next
    // tick asks again because the flag is down.
    GlobalData["DownloadingFriendsUrl"] = false;
    if (answerFails(text)) return;
    std::map<std::string, FriendInfo> friends;
    const auto records = friendTexts::parseAndroidFriendList(text);
    for (const auto& f : records) friends[f.id] = FriendInfo{f.name, f.pictureUrl, Value()};
    friendListArrived(std::move(friends), static_cast<int>(records.size()));
}

void FacebookHelper::dealAndroidUserImage(const std::string& text) {
    GlobalData["DownloadingUserImageUrl"] = false;
    if (answerFails(text)) return;
    pictureUrlArrived(text);
}

void dealFriendList(const std::string& text) {
    GlobalData["DownloadingFriendsUrl"] = false;
    if (answerFails(text)) return;
    const auto ids = friendTexts::parseIOSFriendIds(text);
    std::map<std::string, FriendInfo> friends;
    for (const auto& id : ids) friends.try_emplace(id);
    // Handed over as a copy, not moved as on Android, because the loop below still walks this map.
    // The map holds a repeated id once, so each friend gets one request.
    friendListArrived(friends, static_cast<int>(ids.size()));
    for (const auto& [id, info] : friends) {
        GlobalData["DownloadingFriendsUrl"] = true;
        callIOS("FacebookHelper", "GetUserInfo",
                engine::NativeTable{{"callBack", engine::NativeValue(bound(&dealFriendInfo, "friend's info"))},
                                    {"userId", engine::NativeValue(id)}});
    }
}

void dealFriendInfo(const std::string& text) {
    GlobalData["DownloadingFriendsUrl"] = false;
    if (answerFails(text)) return;
    auto f = friendTexts::parseIOSFriendInfo(text);
    if (!f) {
        Log::w("social: a friend's info without an id ignored");
        return;
    }
    if (!GlobalData.UserFriendsList) return;
    // Looked up with find, so an unknown id adds no entry. The entries were made from bare ids in
    // dealFriendList and are completed here in whatever order the answers come.
    auto it = GlobalData.UserFriendsList->find(f->id);
    if (it == GlobalData.UserFriendsList->end()) {
        Log::w("social: info of someone not in the friend list ignored");
        return;
    }
    it->second.name = f->name;
    it->second.pictureUrl = f->pictureUrl;
    friendInfoRefresh();
}

void dealUserImage(const std::string& text) {
    GlobalData["DownloadingUserImageUrl"] = false;
    if (answerFails(text)) return;
    auto url = friendTexts::parseIOSPictureUrl(text);
    if (!url) {
        // No address in it: asked again at the next tick.
        Log::w("social: a picture answer without an address");
        return;
    }
    UserData.set("ImageUrl", *url);
    pictureUrlArrived(*url);
}

// Replaces both hooks together; empty functions switch them off, which the checks below allow for.
void FacebookHelper::setRankingHooks(std::function<void()> refresh, std::function<void()> connectionChanged) {
    sRankingRefresh = std::move(refresh);
    sRankingConnectionChanged = std::move(connectionChanged);
}

void FacebookHelper::rankingRefresh() {
    if (sRankingRefresh) sRankingRefresh();
}

void FacebookHelper::rankingConnectionChanged() {
    if (sRankingConnectionChanged) sRankingConnectionChanged();
}
