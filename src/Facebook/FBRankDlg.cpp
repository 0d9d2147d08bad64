/*
 * Scores travel one path: getRank decides whether to ask and refreshes the friend ids,
 * getLevelRank chooses between memory and a request, answered takes or drops the reply, and
 * createRank merges, sorts and passes the list to layOutRows. These steps share the kept lists,
 * the ids text, the map of requests in flight and the owner of the lists. Login changes reach the
 * strip through two hooks set in init, which act on whatever gFBRankDlg holds at the time.
 */
#include "Facebook/FBRankDlg.h"

#include <algorithm>

#include "Common/Action.h"
#include "Common/DlgHost.h"
#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/Res.h"
#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "Facebook/FacebookConnectDlg.h"
#include "Facebook/FacebookHelper.h"
#include "Facebook/FriendPicture.h"
#include "Lang/Language.h"
#include "Lib/DeviceQueries.h"
#include "Lib/Handler.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "WorldScene/SideDlg.h"
#include "WorldScene/UserNode.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace {

const char* const kStripLayout = "Common/FBRankDlg.csb";
const char* const kRowLayout = "Common/RankFriendProfile.csb";
constexpr float kRowWidth = 180, kRowHeight = 100, kPictureSide = 50;

// A level the list does not know gives -1, the same value as a level never played, so callers need
// a single test.
long long highScoreOf(int level) { return gLevelList.has(level) ? gLevelList[level].highScore : -1; }

// The player's social id, or an empty text while it is unknown.
std::string playerId() {
    const Value& id = GlobalData.get("FacebookID");
    // The id may be held as text or as a number. A number is turned into text so that it can be
    // compared with the ids of the ranking entries.
    if (id.isText()) return id.text();
    if (id.isNumber()) return id.describe();
    return {};
}

// The downloaded friend list's ids; nothing before it has arrived.
std::optional<std::vector<std::string>> friendIds() {
    if (!GlobalData.UserFriendsList) return std::nullopt;
    std::vector<std::string> ids;
    for (const auto& [id, info] : *GlobalData.UserFriendsList) ids.push_back(id);
    return ids;
}

// The pointer leads into the downloaded friend list and is good only while that list stays
// unchanged. Both "no list yet" and "not a friend" answer nullptr.
const FriendInfo* friendOf(const std::string& id) {
    if (!GlobalData.UserFriendsList) return nullptr;
    auto found = GlobalData.UserFriendsList->find(id);
    return found == GlobalData.UserFriendsList->end() ? nullptr : &found->second;
}

// The social screens' cleanup at a logout: the friends' markers leave the
// map and the friends tab of a map that shows forgets its rows.
void afterLogout() {
    UserNode::removeAll();
    if (auto scene = gCurrentScene.lock())
        if (auto map = std::dynamic_pointer_cast<WorldSceneUI>(scene->ui); map && map->sideDlg)
            map->sideDlg->clearSocialRows();
}

// Two ids "12" and "7" become "12-7", and no ids become an empty text. The result serves to notice
// a changed friend list; the request itself is given the separate ids.
std::string joined(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) out += (out.empty() ? "" : "-") + id;
    return out;
}

}  // namespace

std::shared_ptr<FBRankDlg> FBRankDlg::create() {
    auto dlg = std::make_shared<FBRankDlg>();
    // init calls shared_from_this, which works only once a shared_ptr owns the object, so this
    // cannot move into a constructor.
    dlg->init();
    // Made once for the run, so the cleanup is added once too.
    FacebookHelper::addLogoutListener(afterLogout);
    return dlg;
}

void FBRankDlg::init() {
    // The holder of the run is gFBRankDlg; the hooks reach whichever holds it.
    FacebookHelper::setRankingHooks([] { if (gFBRankDlg) gFBRankDlg->getRank(gCurrentLevel); },
                                    [] { if (gFBRankDlg) gFBRankDlg->UpdateFacebookConnection(); });
    layout = engine::ui::loadLayout(kStripLayout);
    addChild(layout);
    auto node = [&](const char* name) {
        auto n = UILoader::seekNodeByName(layout, name);
        if (!n) Log::w("FBRankDlg: %s has no control \"%s\"", kStripLayout, name);
        return n;
    };
    connectBtn = node("BtnConnectFacebook");
    fbLabel = connectBtn ? UILoader::seekNodeByName(connectBtn, "FBLabel") : nullptr;
    friendView = node("FriendView");
    connectedNode = node("Connected");
    notConnectedNode = node("NotConnected");
    notLoadedNode = node("NotLoaded");
    noFriendNode = node("NoFriend");
    inviteBtn = noFriendNode ? UILoader::seekNodeByName(noFriendNode, "BtnInvite") : nullptr;

    SafeSetString(fbLabel, gLanguage["Connect"]);
    if (notConnectedNode) SafeSetString(UILoader::seekNodeByName(notConnectedNode, "PlayAgainstLabel"), gLanguage["PlayAgainst"]);
    if (inviteBtn) SafeSetString(UILoader::seekNodeByName(inviteBtn, "FBLabel"), gLanguage["PanelInvite"]);
    SafeSetString(node("HighScorelabel"), gLanguage["HighScore"]);
    SafeRunAction(connectBtn, gAction.getButtonStandbyAction());

    auto self = std::static_pointer_cast<FBRankDlg>(shared_from_this());
    // Both buttons share one handler, which decides from the network and login state what a tap
    // does.
    for (auto& b : {connectBtn, inviteBtn})
        Action::bindClick(std::dynamic_pointer_cast<engine::ui::Widget>(b), Handler(self, &FBRankDlg::buttonClicked));

    if (isAndroid() && invitableFriendsList.empty()) {
        std::weak_ptr<FBRankDlg> weak = self;
        callAndroid(AndroidAppActivityClass, "getInvitableFriends", "(I)V",
                    {engine::NativeValue(onceCallback([weak](const std::string& answer) {
                        if (auto s = weak.lock(); s && !answer.empty()) s->invitableFriendsList = answer;
                    }))});
    }
}

// Each refusal below returns without calling `then`; the continuation goes on only with an ask
// that passes them all.
void FBRankDlg::getRank(int level, Continuation then) {
    for (auto& b : {connectBtn, inviteBtn}) {
        // The motion is stopped before it starts again, so that repeated asks do not pile one
        // standby motion on another.
        SafeStopAction(b);
        SafeRunAction(b, gAction.getButtonStandbyAction());
    }
    if (isNetworkConnected() == false) return;
    // The level asked for, not the level being played: callers pass the
    // current level today, but a ranking of one level must not hang on
    // another's score.
    if (highScoreOf(level) == -1) return;
    // Stricter than the network test above: anything but a definite true ends the ask here.
    if (FacebookHelper::isFacebookLoggedIn() != true) return;
    auto friends = friendIds();
    if (!friends) return;
    // Lists answered for another account are no ranking of this one's friends.
    const std::string me = playerId();
    // Both ids must be known before they count as different. With lists kept for "17", a player
    // "42" clears them, while a player id that is still empty leaves them alone.
    if (!me.empty() && !owner_.empty() && me != owner_) {
        rank.clear();
        owner_.clear();
    }
    // Refreshed before getLevelRank runs, because the request records this text and answered
    // compares the reply against it.
    ids = joined(*friends);
    getLevelRank(level, std::move(then));
}

void FBRankDlg::getLevelRank(int level, Continuation then) {
    // A kept list still goes through createRank, so a high score raised since the answer came is
    // merged in without a new request.
    if (rank.contains(level)) {
        createRank(level, std::move(then));
        return;
    }
    if (auto out = inFlight_.find(level); out != inFlight_.end()) {
        // The request out answers this ask too; a changed friend list is
        // noticed when it comes back.
        return;
    }
    // Entered before the request is made. If the answer came within the call itself, answered
    // would erase the entry first, and one added afterwards would stay and block the level.
    inFlight_[level] = ids;
    std::vector<std::string> list;
    if (auto friends = friendIds()) list = *friends;
    std::weak_ptr<FBRankDlg> weak = std::static_pointer_cast<FBRankDlg>(shared_from_this());
    // The ids and the session are copied into the callback as they are now; answered compares them
    // with the values current when the reply arrives. The weak pointer keeps a pending request
    // from holding the strip alive.
    const std::string sent = ids;
    const unsigned session = FacebookHelper::session();
    MyServer::getRank(level, list, [weak, level, sent, session, then = std::move(then)](const auto& records) {
        if (auto self = weak.lock()) self->answered(level, sent, session, records, then);
    });
}

void FBRankDlg::answered(int level, const std::string& sentIds, unsigned session,
                         const std::optional<std::vector<MyServer::RankRecord>>& records, Continuation then) {
    // Erased first, whatever becomes of the answer. Otherwise a failed request would block the
    // level, and the repeated ask below would find itself still in flight and send nothing.
    inFlight_.erase(level);
    // The ids text alone would not show a change of login, since two accounts can have the same
    // friends.
    if (session != FacebookHelper::session()) {
        Log::i("FBRankDlg: a ranking answered for an earlier login; dropped");
        return;
    }
    if (!records) return;
    // Sent with "12-7" while ids has since become "12-7-30", the reply lacks a friend; the new ask
    // carries the same continuation on.
    if (sentIds != ids) {
        // The friend list changed while the request was out: ask with the new one.
        getLevelRank(level, std::move(then));
        return;
    }
    // The entry itself marks the level as answered: getLevelRank tests whether it exists, not how
    // many scores it holds.
    auto& list = rank[level];
    list.clear();
    for (const auto& r : *records) list.emplace_back(r.id, r.value);
    owner_ = playerId();
    createRank(level, std::move(then));
}

// Works on the kept list in place and can run again on the same list: the player's entry is
// overwritten when present and added only when missing.
void FBRankDlg::createRank(int level, Continuation then) {
    auto found = rank.find(level);
    if (found == rank.end()) return;
    auto& list = found->second;
    const std::string me = playerId();
    const long long high = highScoreOf(level);
    if (!me.empty() && high != -1) {
        bool present = false;
        for (auto& [id, score] : list) {
            if (id != me) continue;
            // The local high score replaces the reported one: with 900 from the server and 1200
            // here, the entry becomes 1200.
            score = static_cast<double>(high);
            present = true;
        }
        if (!present) list.emplace_back(me, static_cast<double>(high));
    }
    if (!list.empty()) {
        // UpdateFacebookConnection hides the connected node even for a logged-in player; it shows
        // from here on, once there is a list to put in it.
        SafeSetVisible(notLoadedNode, false);
        SafeSetVisible(connectedNode, true);
    }
    // Best score first. The stable sort keeps equal scores in their order, so a player just
    // appended comes after friends with the same score.
    if (list.size() > 1)
        std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.second > b.second; });
    layOutRows(level, then);
}

// The picture is requested once, when the row is made. Name, score and place can change between
// rankings, so layOutRows writes those each time.
std::shared_ptr<engine::Node> FBRankDlg::rowFor(const std::string& id) {
    if (auto it = rows.find(id); it != rows.end()) return it->second;
    auto row = engine::ui::loadLayout(kRowLayout);
    rows[id] = row;
    const bool mine = id == playerId();
    if (auto image = UILoader::seekNodeByName(row, "ImageNode")) {
        image->setScale(isAndroid() ? (mine ? 0.85f : 0.8f) : 1.4f);
        const FriendInfo* info = friendOf(id);
        const std::string url = mine ? GlobalData.get("UserImageUrl").text("") : info ? info->pictureUrl : "";
        FriendPicture::show(image, id, url, kPictureSide);
    }
    return row;
}

void FBRankDlg::layOutRows(int level, const Continuation& then) {
    auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(friendView);
    const std::string me = playerId();
    // Points at entries of the kept list instead of copying them, so the list must not change
    // until the loop below is done. `then` runs after the loop for that reason too: it may start
    // another ranking.
    std::vector<const Entry*> shown;
    for (const auto& e : rank[level]) {
        // An id that is neither the player's nor a friend's has no name to
        // show; it keeps its place in the list for the queries.
        if (e.first == me || friendOf(e.first)) shown.push_back(&e);
    }
    if (view) {
        const float width = view->getContentSize().width;
        // The inner width never falls below the view's own: in a view 640 wide, three rows need
        // 540 and leave it at 640, while five rows widen it to 900.
        view->setInnerContainerSize({std::max(width, kRowWidth * static_cast<float>(shown.size())), kRowHeight});
    }
    bool playerLaidOut = false;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const auto& [id, score] = *shown[k];
        auto row = rowFor(id);
        // A reused row may already be in the view; only a row with another parent, or none, is
        // moved.
        if (view && row->getParent() != view->getInnerContainer().get()) {
            row->removeFromParent();
            view->addChild(row);
        }
        // Rows are placed by their centers: the first at x = 90, the third at 2 * 180 + 90 = 450.
        row->setPosition({kRowWidth * static_cast<float>(k) + kRowWidth / 2, kRowHeight / 2});
        // Counts the rows shown, so an id left out above leaves no gap in the numbers.
        SafeSetString(UILoader::seekNodeByName(row, "Num"), std::to_string(k + 1));
        // The cast drops the fraction, so 1200.0 reads "1200" and not "1200.000000".
        SafeSetString(UILoader::seekNodeByName(row, "Score"), std::to_string(static_cast<long long>(score)));
        // friendOf cannot answer nullptr here: an id other than the player's was let through above
        // only because it is a friend's.
        SafeSetString(UILoader::seekNodeByName(row, "Name"), id == me ? gLanguage["Me"] : friendOf(id)->name);
        if (id == me) playerLaidOut = true;
    }
    if (playerLaidOut && then) then();
}

void FBRankDlg::UpdateFacebookConnection() {
    if (FacebookHelper::isFacebookLoggedIn() == true) {
        SafeSetVisible(connectedNode, false);
        SafeSetVisible(notConnectedNode, false);
        // For a logged-in player the current level's score picks exactly one of two nodes: never
        // played shows the no-friend node, played shows the not-loaded node until createRank hides
        // it.
        const bool neverPlayed = highScoreOf(gCurrentLevel) == -1;
        SafeSetVisible(noFriendNode, neverPlayed);
        SafeSetVisible(notLoadedNode, !neverPlayed);
    } else {
        for (auto& n : {connectedNode, notLoadedNode, noFriendNode}) SafeSetVisible(n, false);
        SafeSetVisible(notConnectedNode, true);
    }
}

void FBRankDlg::buttonClicked() {
    auto scene = gCurrentScene.lock();
    auto host = scene ? scene->ui : nullptr;
    // Unlike getRank, a tap needs a definite true: an unknown network state shows the message as
    // well.
    if (isNetworkConnected() != true) {
        if (host) host->showInfoDlg(gLanguage["NetworkNotConnected"]);
        return;
    }
    if (FacebookHelper::isFacebookLoggedIn() != true) {
        GlobalData["loginFromRankDialog"] = true;
        // The host's connecting panel runs the login and shows its outcome.
        if (host && host->facebookConnectDlg) host->facebookConnectDlg->facebookLogin();
        return;
    }
    if (isAndroid()) callAndroid(AndroidAppActivityClass, "sendInvite", "()V");
    else if (isIOS() || isMac()) callIOS("FacebookHelper", "FacebookInvitefriend", engine::NativeTable{});
}
