// The side panel's friends tab: the player and the friends ranked by the
// level each has reached, as the score server reports it, with medals for
// places 2 and 3 (place 1 keeps the layout's own), a life for every ranked
// friend who was not sent one today, and the friends' pictures standing on
// the map at their levels (WorldScene/UserNode).
//
// Rows are placed in the view's own units, inside the panel's scaled layout,
// as the achievements tab places its rows. An answer that captured an older
// social session (a logout or another login came between) is dropped, and a
// logout takes the rows off the panel.

#include <algorithm>
#include <set>

#include "Common/Action.h"
#include "Common/DlgHost.h"
#include "Common/GlobalData.h"
#include "Common/LifeRequests.h"
#include "Common/MyServer.h"
#include "Common/SceneBase.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Facebook/FacebookHelper.h"
#include "Facebook/FriendPicture.h"
#include "Lang/Language.h"
#include "Lib/DeviceQueries.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "WorldScene/SideDlg.h"
#include "WorldScene/UserNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"

namespace {

const char* const kRowLayout = "WorldScene/MessageSocialProfile.csb";
constexpr float kPitch = 158, kPictureSide = 72;

std::string playerId() {
    const Value& id = GlobalData.get("FacebookID");
    if (id.isText()) return id.text();
    if (id.isNumber()) return id.describe();
    return {};
}

}  // namespace

void SideDlg::getFriendsLevelRank() {
    if (!GlobalData.UserFriendsList) return;
    std::vector<std::string> ids;
    for (const auto& [id, info] : *GlobalData.UserFriendsList) ids.push_back(id);
    const std::string me = playerId();
    if (!me.empty()) ids.push_back(me);
    else Log::w("SideDlg: the player's social id is unknown; the friends' levels are asked for without it");
    const unsigned session = FacebookHelper::session();
    std::weak_ptr<SideDlg> weak = std::static_pointer_cast<SideDlg>(shared_from_this());
    MyServer::getFriendsLevelRank(ids, [weak, session](const std::optional<std::vector<MyServer::RankRecord>>& records) {
        auto self = weak.lock();
        if (!self || !records) return;
        if (session != FacebookHelper::session()) {
            Log::i("SideDlg: the friends' levels answered for an earlier login; dropped");
            return;
        }
        self->buildSocialRows(*records);
    });
}

void SideDlg::buildSocialRows(const std::vector<MyServer::RankRecord>& records) {
    if (socialView) socialView->removeAllChildren();
    const std::string me = playerId();
    // Only the player and the friends in the list have a name to show; an id
    // answered twice keeps its first record.
    std::vector<MyServer::RankRecord> ranked;
    std::set<std::string> seen;
    for (const auto& r : records) {
        const bool known = r.id == me || (GlobalData.UserFriendsList && GlobalData.UserFriendsList->contains(r.id));
        if (known && seen.insert(r.id).second) ranked.push_back(r);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const MyServer::RankRecord& a, const MyServer::RankRecord& b) { return a.value > b.value; });

    const bool showing = sideDlgActive && socialPanelActive;
    // Without rows the tab is empty for the player and for send-all alike:
    // lives must not go to the friends of a ranking no longer shown.
    socialList.clear();
    socialFriendsIds.clear();
    rankNum = static_cast<int>(ranked.size());
    SafeSetVisible(sendAllBtn, rankNum > 0);
    if (showing) {
        SafeSetVisible(emptyPanel, rankNum == 0);
        if (rankNum == 0) {
            SafeSetString(tip1, gLanguage["YouHave"]);
            SafeSetString(tip2, gLanguage["NoRank"]);
        }
    }
    if (rankNum == 0 || !socialView) return;

    const float w = socialView->getContentSize().width, h = socialView->getContentSize().height;
    const float H = std::max(h, kPitch * static_cast<float>(rankNum));
    socialView->setInnerContainerSize({w, H});
    const bool android = isAndroid();
    for (int i = 1; i <= rankNum; ++i) {
        const auto& r = ranked[static_cast<std::size_t>(i - 1)];
        SocialRow row;
        row.id = r.id;
        row.level = r.value;
        row.name = r.id == me ? gLanguage["Me"] : GlobalData.UserFriendsList->at(r.id).name;
        auto node = engine::ui::loadLayout(kRowLayout);
        row.messageSocialProfile = node;
        auto in = [&](const char* name) { return UILoader::seekNodeByName(node, name); };
        row.medal = in("Medal");
        row.rankLabel = in("RankLabel");
        row.nameLabel = in("NameLabel");
        row.levelLabel = in("LevelLabel");
        row.imageNode = in("ImageNode");
        row.frameImage = in("FrameImage");
        row.sendLifeBtn = std::dynamic_pointer_cast<engine::ui::Button>(in("BtnSendLIfe"));
        if (r.id != me) socialFriendsIds.push_back(r.id);

        auto medal = std::dynamic_pointer_cast<engine::ui::ImageView>(row.medal);
        if (i == 2 && medal) medal->loadTexture("cebian_yin.png", engine::ui::TextureSource::SpriteFrame);
        if (i == 3 && medal) medal->loadTexture("cebian_tong.png", engine::ui::TextureSource::SpriteFrame);
        SafeSetVisible(row.medal, i <= 3);
        SafeSetString(row.rankLabel, std::to_string(i));
        SafeSetString(row.nameLabel, row.name);
        SafeSetString(row.levelLabel, gLanguage["LevelShort"] + std::to_string(static_cast<long long>(row.level)));
        if (row.imageNode) row.imageNode->setScale(android ? 0.95f : 1.5f);
        if (row.frameImage) row.frameImage->setScale(1.1f);
        SafeSetVisible(row.sendLifeBtn, false);

        node->setPosition({w / 2, H - kPitch * static_cast<float>(i) + kPitch / 2 - 24});
        socialView->addChild(node);
        socialList.push_back(std::move(row));
    }
    socialView->jumpToTop();
    getSocialRankImage();
}

void SideDlg::getSocialRankImage() {
    if (!GlobalData.UserFriendsList) return;
    const std::string me = playerId();
    for (const auto& row : socialList) {
        if (row.id == me) {
            FriendPicture::show(row.imageNode, row.id, UserData.get("ImageUrl").text(""), kPictureSide);
            continue;
        }
        auto info = GlobalData.UserFriendsList->find(row.id);
        const std::string url = info == GlobalData.UserFriendsList->end() ? "" : info->second.pictureUrl;
        FriendPicture::show(row.imageNode, row.id, url, kPictureSide);
        // Every ranked friend stands on the map at the level answered, however
        // the picture reached the cache.
        UserNode::place(row.id, static_cast<int>(row.level), url);
    }
}

void SideDlg::clearSocialRows() {
    if (socialView) socialView->removeAllChildren();
    socialList.clear();
    socialFriendsIds.clear();
    rankNum = 0;
    SafeSetVisible(sendAllBtn, false);
    if (sideDlgActive && socialPanelActive) {
        SafeSetVisible(emptyPanel, true);
        SafeSetString(tip1, gLanguage["YouHave"]);
        SafeSetString(tip2, gLanguage["NoRank"]);
    }
}

void SideDlg::sendAllFriendsLifeBtnClicked() {
    if (isNetworkConnected() != true) {
        if (auto h = host()) h->showInfoDlg(gLanguage["NetworkNotConnected"]);
        return;
    }
    if (rankNum == 0) return;
    std::string list;
    for (const auto& id : socialFriendsIds)
        if (!lifeSentTo(id)) list += "," + id;
    // Every ranked friend is recorded, also one already listed, but each id
    // only once: the day's list is read by whole ids, never grown by repeats.
    auto callback = onceCallback([ids = socialFriendsIds](const std::string& answer) {
        if (answer != "success") return;
        for (const auto& id : ids) recordLifeSent(id);
    });
    if (isAndroid()) {
        callAndroid(AndroidAppActivityClass, "sendLife", "(Ljava/lang/String;Ljava/lang/String;I)V",
                    {engine::NativeValue(list), engine::NativeValue(Config.get("LifeGraphObjectID").text("")),
                     engine::NativeValue(callback)});
    } else if (isIOS() || isMac()) {
        callIOS("FacebookHelper", "SendLife",
                engine::NativeTable{{"friendsId", engine::NativeValue(list)},
                                    {"callBack", engine::NativeValue(callback)},
                                    {"message", engine::NativeValue(gLanguage["GetLives"])}});
    }
}
