// The side panel's messages tab: friends' life requests.
//
// A fetch clears the rows at once and rebuilds them from the native
// layer's answer; an answer that belongs to an earlier fetch or to another
// login is dropped. Each row answers for its own request id, so a send's
// answer, a tap or a picture that arrives after the list changed acts on
// that request or on nothing.
//
// A gift grants a life only from a friend, only while logged in and only
// once: its row leaves the list before the life is added, so a second tap
// finds nothing to take.

#include <algorithm>
#include <cmath>

#include "Common/GlobalData.h"
#include "Common/LifeManager.h"
#include "Common/SceneBase.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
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
#include "WorldScene/WorldSceneUI.h"
#include "Common/Action.h"
#include "engine/core/Actions.h"
#include "engine/sys/Clock.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace {

// The pause before the rows below move up equals the slide time of the removed row, so the gap
// starts to close just as that row has finished leaving.
constexpr float kRowPitch = 158, kRowSlide = 0.2f, kRowOut = 700, kMovePause = 0.2f;
constexpr float kPictureSide = 74;

// The iPhone, iPad and Mac speak the iOS form of the native calls.
bool iosForm() { return isIOS() || isMac(); }

// A null friends list answers false for everyone, so before the list is there nobody counts as a
// friend, neither for the filter nor for taking a gift.
bool knownFriend(const std::string& id) {
    return GlobalData.UserFriendsList && GlobalData.UserFriendsList->count(id) > 0;
}

}  // namespace

// The index starts at 1 for the top row and n is the number of rows the container is sized for. In
// a view 600 high, five rows need 5 * 158 = 790: row 1 is centred at 790 - 158 + 79 = 711 and row
// 5 at 79. Two rows need only 316, so the view's own 600 is used and row 1 sits at 521, still at
// the top.
engine::Vec2 SideDlg::messageRowPlace(int index, int n) const {
    // The rows live in the view's inner container inside the scaled layout,
    // so the view's own units place them on every frame shape.
    const float w = messageView ? messageView->getContentSize().width : 0;
    const float h = messageView ? messageView->getContentSize().height : 0;
    const float inner = std::max(h, static_cast<float>(n) * kRowPitch);
    return {w / 2, inner - kRowPitch * static_cast<float>(index) + kRowPitch / 2};
}

// --- fetching ----------------------------------------------------------------------

void SideDlg::getAllRequests() {
    // The number goes up before anything else, even when no new request is sent, so an answer
    // still on its way for an earlier fetch fails the comparison below.
    const int generation = ++requestGeneration_;
    if (messageView) messageView->removeAllChildren();
    requestList.clear();
    // Without the friends list no sender could be recognised, so the native layer is not asked at
    // all.
    if (!GlobalData.UserFriendsList) return;

    const unsigned session = FacebookHelper::session();
    std::weak_ptr<SideDlg> weak = std::static_pointer_cast<SideDlg>(shared_from_this());
    // Gives the panel only if it still exists, no later fetch or clearing has raised the
    // generation, and the login is the one that asked. Both platforms' callbacks go through it
    // before touching the rows. The panel is held weakly so that a waiting answer does not keep it
    // alive.
    auto current = [weak, generation, session]() -> std::shared_ptr<SideDlg> {
        auto self = weak.lock();
        if (!self || self->requestGeneration_ != generation || FacebookHelper::session() != session) return nullptr;
        return self;
    };
    if (isAndroid()) {
        callAndroid(AndroidAppActivityClass, "getAllRequests", "(I)V",
                    {engine::NativeValue(onceCallback([current](const std::string& text) {
                        auto self = current();
                        if (!self) return;
                        // An empty text is an answer with no records.
                        self->onRequestsRead(self->dealAndrNeedRequest(readAndroidRequests(text)));
                    }))},
                    "getAllRequests failed; the messages stay empty");
    } else if (iosForm()) {
        callIOS("FacebookHelper", "GetAllRequests",
                engine::NativeTable{{"callBack", engine::NativeValue(onceCallback([current](const std::string& text) {
                                         auto self = current();
                                         if (!self || text.empty()) return;
                                         auto objects = readIosRequests(text);
                                         if (!objects || objects->empty()) return;
                                         self->onRequestsRead(self->dealIosNeedRequest(*objects));
                                     }))}},
                "GetAllRequests failed; the messages stay empty");
    }
}

namespace {
// Splits the requests into kept and deleted ones by the day's two lists, the time, the app id and
// the friends list. This is more than a read: whatever the filter rejects is also deleted through
// the native layer, and only the kept requests go on to become rows.
std::vector<LifeRequest> filtered(const std::vector<LifeRequest>& requests, std::optional<std::string> appId) {
    LifeRequestFilter f{.sentTo = UserData.get("SendLifeStringListToday"),
                        .takenFrom = UserData.get("GetLifeStringListToday"),
                        .now = engine::clock::now(),
                        .appId = std::move(appId),
                        .isFriend = knownFriend};
    auto out = filterLifeRequests(requests, f);
    for (const auto& [id, why] : out.deleted) SideDlg::deleteFacebookRequest(id);
    return out.kept;
}
}  // namespace

std::vector<LifeRequest> SideDlg::dealAndrNeedRequest(const std::vector<LifeRequest>& records) {
    return filtered(records, std::nullopt);
}

// The configured app id goes into the filter here, while the Android route passes none; otherwise
// the two are alike.
std::vector<LifeRequest> SideDlg::dealIosNeedRequest(const std::vector<LifeRequest>& objects) {
    return filtered(objects, Config.get("FacebookAppID").text(""));
}

// Works in two passes: the whole list is filled and counted first, then the rows are built,
// because a row's place depends on the total. The pictures come last, since they need the image
// nodes that building finds.
void SideDlg::onRequestsRead(const std::vector<LifeRequest>& kept) {
    if (messageView) messageView->removeAllChildren();
    requestList.clear();
    for (const auto& r : kept) {
        MessageRow row;
        row.request = r;
        requestList.push_back(std::move(row));
    }
    // Must be set before the rows are built, as buildMessageRow hands it to messageRowPlace. With
    // five rows in a view 600 high, a count left at 0 would put row 1 at 521 instead of 711.
    messageNum = static_cast<int>(requestList.size());
    if (messageView) {
        const float w = messageView->getContentSize().width, h = messageView->getContentSize().height;
        messageView->setInnerContainerSize({w, std::max(h, static_cast<float>(messageNum) * kRowPitch)});
    }
    for (int i = 1; i <= messageNum; ++i) buildMessageRow(i);
    if (messageView) messageView->jumpToTop();
    showMessageCount();
    getRequestImage();
}

// The index starts at 1 and must lie within requestList; it is not checked here. An ask gets the
// layout with a send button, and every other type gets the receiving one.
void SideDlg::buildMessageRow(int index) {
    auto& row = requestList[static_cast<size_t>(index - 1)];
    const bool ask = row.request.type == kAskForLife;
    auto node = engine::ui::loadLayout(ask ? "WorldScene/MessageProfileSend.csb" : "WorldScene/MessageProfileReceive.csb");
    // A record without a node stays in the list and in the count, so the other rows keep their
    // places. Code that walks the list therefore tests the node pointers before using them.
    if (!node || !messageView) return;
    row.messageProfile = node;
    node->setPosition(messageRowPlace(index, messageNum));
    row.btn = UILoader::seek<engine::ui::Widget>(node, ask ? "sendBtn" : "receiveBtn");
    row.messageLabel = UILoader::seekNodeByName(node, "messageLabel");
    row.imageNode = UILoader::seekNodeByName(node, "ImageNode");
    SafeSetString(row.btn ? UILoader::seekNodeByName(row.btn, "BtnLabel") : nullptr, gLanguage[ask ? "Send" : "Receive"]);
    SafeSetString(row.messageLabel, row.request.fromName + " " + gLanguage[ask ? "AskYouForLife" : "GiveYouLife"]);
    if (row.imageNode) row.imageNode->setScale(iosForm() ? 1.5f : 0.85f);
    if (iosForm()) {
        if (auto frame = UILoader::seekNodeByName(node, "FrameImage")) frame->setScale(1.1f);
    } else {
        SafeSetVisible(UILoader::seekNodeByName(node, "FrameImage"), false);
    }
    if (row.btn) {
        // The tag is the row's place from 1, kept up to date by dropMessageRow. The click does not
        // rely on it: it carries the request id, which stays right when rows above disappear.
        row.btn->setTag(index);
        auto self = std::static_pointer_cast<SideDlg>(shared_from_this());
        // A strong pointer in the handler would let the panel be held by a button in its own list.
        std::weak_ptr<SideDlg> weak = self;
        const std::string requestId = row.request.requestId;
        Action::bindClick(row.btn, [weak, requestId, ask] {
            auto s = weak.lock();
            if (!s) return;
            if (ask) s->sendLifeClicked(requestId);
            else s->receiveLifeClicked(requestId);
        });
    }
    messageView->addChild(node);
}

// Runs after the rows are built and passes over those that have no image node.
void SideDlg::getRequestImage() {
    if (!GlobalData.UserFriendsList) return;
    for (auto& row : requestList) {
        if (!row.imageNode) continue;
        auto f = GlobalData.UserFriendsList->find(row.request.fromId);
        // The picture is cached under the sender's id; a sender who is no
        // friend has no address to fetch from and keeps the placeholder.
        const std::string url = f != GlobalData.UserFriendsList->end() ? f->second.pictureUrl : "";
        FriendPicture::show(row.imageNode, row.request.fromId, url, kPictureSide);
    }
}

// --- the count -----------------------------------------------------------------------

void SideDlg::showMessageCount() {
    if (messageNum > 0) {
        SafeSetVisible(messageNumBg, true);
        SafeSetString(messageNumLabel, std::to_string(messageNum));
        if (messagePanelActive) SafeSetVisible(emptyPanel, false);
    } else {
        SafeSetVisible(messageNumBg, false);
        // The empty text belongs to whichever tab shows: only the messages
        // tab's own.
        if (messagePanelActive) {
            SafeSetVisible(emptyPanel, true);
            SafeSetString(tip1, gLanguage["YouHave"]);
            SafeSetString(tip2, gLanguage["NoMessages"]);
        }
    }
}

// Lowers only the count and the badge, never below zero. It belongs after dropMessageRow, which
// takes the row away but leaves messageNum alone; both click handlers call the two as a pair.
void SideDlg::removeMessage() {
    messageNum = std::max(0, messageNum - 1);
    showMessageCount();
}

// Raising the generation also cancels a fetch still waiting, whose answer would otherwise fill the
// emptied list again.
void SideDlg::removeAllMessage() {
    ++requestGeneration_;
    if (messageView) messageView->removeAllChildren();
    requestList.clear();
    messageNum = 0;
    SafeSetVisible(messageNumBg, false);
    if (messagePanelActive) showMessageCount();
}

// No callback is passed and the result is not looked at, so callers go on without knowing whether
// the deletion worked. On platforms with neither native form it does nothing.
void SideDlg::deleteFacebookRequest(const std::string& requestId) {
    if (requestId.empty()) return;
    if (isAndroid())
        callAndroid(AndroidAppActivityClass, "deleteRequest", "(Ljava/lang/String;)V",
                    {engine::NativeValue(requestId)});
    else if (iosForm())
        callIOS("FacebookHelper", "DeleteRequest", engine::NativeTable{{"id", engine::NativeValue(requestId)}});
}

// --- answering -------------------------------------------------------------------------

SideDlg::MessageRow* SideDlg::findMessageRow(const std::string& requestId) {
    // The pointer leads into requestList and holds only until the list changes. Code that runs
    // after a native call or in an answer looks the row up again by its id.
    auto it = std::find_if(requestList.begin(), requestList.end(),
                           [&](const MessageRow& r) { return r.request.requestId == requestId; });
    return it == requestList.end() ? nullptr : &*it;
}

// The record leaves the list at once, while its node slides out on its own and then removes
// itself. A tap during the slide therefore finds no row. An unknown id changes nothing.
void SideDlg::dropMessageRow(const std::string& requestId) {
    auto it = std::find_if(requestList.begin(), requestList.end(),
                           [&](const MessageRow& r) { return r.request.requestId == requestId; });
    if (it == requestList.end()) return;
    if (it->messageProfile) {
        it->messageProfile->stopAllActions();
        it->messageProfile->runAction(engine::Sequence::create(
            {engine::MoveBy::create(kRowSlide, {kRowOut, 0}), engine::RemoveSelf::create()}));
    }
    // The moves are relative and earlier ones are not stopped, so quick removals add up: a row
    // that loses two above it is given two moves of 158, 316 in all. With five rows in a container
    // 790 high, dropping row 1 takes row 2 from 553 to 711, the first place, and its tag from 2 to
    // 1.
    for (auto later = std::next(it); later != requestList.end(); ++later) {
        if (later->btn) later->btn->setTag(later->btn->getTag() - 1);
        if (later->messageProfile)
            later->messageProfile->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kMovePause), engine::MoveBy::create(kRowSlide, {0, kRowPitch})}));
    }
    // Comes last because the loop above starts from this iterator, which erasing makes invalid.
    requestList.erase(it);
}

// Answers an ask with a life. Unlike a received gift, the row stays until the native layer reports
// success, so a failed send leaves the ask in the list to be tried again.
void SideDlg::sendLifeClicked(const std::string& requestId) {
    auto h = host();
    if (isNetworkConnected() != true) {
        if (h) h->showInfoDlg(gLanguage["NetworkNotConnected"]);
        return;
    }
    MessageRow* row = findMessageRow(requestId);
    // One life per ask: a second tap while the first waits sends nothing.
    if (!row || row->sending || row->request.type != kAskForLife || !isSocialId(row->request.fromId)) return;
    if (FacebookHelper::loggedIn() != true) return;

    // Copied out of the row, because the answer may come after the list was rebuilt and the row is
    // gone.
    const std::string friendId = row->request.fromId;
    const unsigned session = FacebookHelper::session();
    std::weak_ptr<SideDlg> weak = std::static_pointer_cast<SideDlg>(shared_from_this());
    // The waiting mark is cleared first, whatever the result, so a failure frees the row for
    // another tap. The rest needs a success under the same login.
    auto answered = onceCallback([weak, requestId, friendId, session](const std::string& result) {
        auto self = weak.lock();
        if (self)
            if (MessageRow* r = self->findMessageRow(requestId)) r->sending = false;
        // An answer for another login is not this player's to record.
        if (result != "success" || FacebookHelper::session() != session) return;
        // Recording and deleting do not depend on the panel, so they happen even if it was closed
        // meanwhile. The count goes down only if the request is still listed: a list of three
        // rebuilt without this request keeps its three.
        recordLifeSent(friendId);
        deleteFacebookRequest(requestId);
        if (!self || !self->findMessageRow(requestId)) return;
        self->dropMessageRow(requestId);
        self->removeMessage();
    });
    // Set before the call, so that an answer arriving during the call can clear it. Set
    // afterwards, the mark would overwrite that and block the row.
    row->sending = true;
    engine::NativeResult r;
    if (isAndroid())
        r = callAndroid(AndroidAppActivityClass, "sendLife", "(Ljava/lang/String;Ljava/lang/String;I)V",
                        {engine::NativeValue(friendId), engine::NativeValue(Config.get("LifeGraphObjectID").text("")),
                         engine::NativeValue(answered)},
                        "sendLife failed; the ask stays");
    else if (iosForm())
        r = callIOS("FacebookHelper", "SendLife",
                    engine::NativeTable{{"friendsId", engine::NativeValue(friendId)},
                                        {"callBack", engine::NativeValue(answered)},
                                        {"message", engine::NativeValue(gLanguage["GetLives"])}},
                    "SendLife failed; the ask stays");
    // A call that never went out will never answer: the row may be tried again.
    if (!r.ok)
        if (MessageRow* again = findMessageRow(requestId)) again->sending = false;
}

// Takes a gift. Every check comes before the first change, so a refused tap leaves the row, the
// lives and the records as they were.
void SideDlg::receiveLifeClicked(const std::string& requestId) {
    auto h = host();
    if (isNetworkConnected() != true) {
        if (h) h->showInfoDlg(gLanguage["NetworkNotConnected"]);
        return;
    }
    // At 5 of 5 lives the gift is refused and stays in the list for later; at 4 of 5 it passes
    // this check.
    if (UserData.num("Life") >= UserData.num("LifeTotal")) {
        if (h) h->showInfoDlg(gLanguage["LifeFullComeLater"]);
        return;
    }
    MessageRow* row = findMessageRow(requestId);
    if (!row || row->request.type != kSendLife || FacebookHelper::loggedIn() != true) return;
    // Copied because dropMessageRow erases the record, after which the row pointer must not be
    // used.
    const std::string friendId = row->request.fromId;
    if (!knownFriend(friendId) || lifeTakenFrom(friendId)) {
        Log::w("messages: a gift that is not a friend's, or already taken, grants nothing");
        return;
    }
    // The row goes first: whatever follows, this gift cannot be taken again.
    dropMessageRow(requestId);
    // The sender is noted before the life is added, so what marks the gift as used is in place
    // before the grant.
    recordLifeTaken(friendId);
    LifeManager::addUserLife(1);
    // The number is read back after the grant, so the map shows the stored lives. With another
    // kind of host, or none, only the display is skipped.
    if (auto map = std::dynamic_pointer_cast<WorldSceneUI>(h)) map->setLife(static_cast<int>(UserData.integer("Life")));
    deleteFacebookRequest(requestId);
    removeMessage();
}
