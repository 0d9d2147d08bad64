#pragma once
// The map's side panel: a drawer on the right edge. Four tab buttons
// (messages, friends, achievements, settings) hang out to the left of a body
// parked just beyond the right edge. A tab tapped while the panel is parked
// slides the body in on that tab (case A: one open dialog counted on the
// host, the host's swallowing mask up); the current tab tapped again slides
// it out (case B); another tab tapped while it is out changes the content
// where it stands (case C). A touch released on the mask slides it out
// (hide). Every slide-out ends in the host's processDlgOut, once per
// opening: each case that starts a motion first stops the running one.
//
// The map host makes one panel in its own construction and keeps it for the
// map scene's life. Z orders: in the host the panel is at 0 until it first
// opens, DLG_Z + 1 while out (above the mask) and 2 after it closes; inside
// it the body is at 10, the tab buttons at 1 and the current tab at 20
// while out, drawn in front of the body and not bright.
//
// The achievements tab lists each kind's current tier not yet rewarded,
// largest progress first (SideDlgAchievement.cpp). A claim goes through
// AchievementManager::claimReward, which records and grants in one step, so
// the rows' slides only show what is already saved.
//
// The messages tab (SideDlgMessages.cpp) lists friends' pending life
// requests: asks answered with a life, gifts taken as one. Rows are bound to
// their request id, never to their place in the list, so an answer that
// comes after a fetch or a removal acts on the request it was made for.
//
// The friends tab (SideDlgFriends.cpp) ranks the player and the friends by
// the level each has reached.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/MyServer.h"
#include "Common/LifeRequests.h"
#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/sys/Platform.h"
#include "engine/ui/LayoutNode.h"

class SceneBase;
class DlgHost;

namespace engine::ui {
class Widget;
class Button;
class CheckBox;
class ScrollView;
class LoadingBar;
}  // namespace engine::ui

// Where the panel parks and how much it is scaled, fixed at its creation.
struct SideDlgGeometry {
    float x = 0, y = 0;  // the parking point, design units
    float s = 1;         // the scale of the panel's layout
};

class SideDlg : public engine::Node {
public:
    static std::shared_ptr<SideDlg> create(std::weak_ptr<SceneBase> scene);
    explicit SideDlg(std::weak_ptr<SceneBase> scene) : scene_(std::move(scene)) {}
    // Takes its logout listener along: every map builds a panel of its own.
    ~SideDlg() override;

    // The parking point and scale for a frame of aspect r (height / width)
    // on platform p with the visible origin's y at oy.
    static SideDlgGeometry geometry(double r, engine::Platform p, float oy);
    // Whether a frame counts as exactly 16:9: its height within one pixel of
    // 16/9 of its width, so a device that rounds its frame is not scaled.
    static bool isSixteenByNine(float width, float height);

    // --- state ---------------------------------------------------------------
    bool sideDlgActive = false;  // out or sliding
    bool messagePanelActive = false, socialPanelActive = false, achievementPanelActive = false,
         settingPanelActive = false;
    float sideDlgNodeOriginX = 0, sideDlgNodeOriginY = 0;
    float scaleIndex = 1;
    // One row of the messages tab.
    struct MessageRow {
        LifeRequest request;
        std::shared_ptr<engine::Node> messageProfile, messageLabel, imageNode;
        std::shared_ptr<engine::ui::Widget> btn;  // its tag: the row's index from 1
        bool sending = false;                     // a life sent waits for its answer
    };
    std::vector<MessageRow> requestList;
    int messageNum = 0;

    // The friends tab (SideDlgFriends.cpp): the rows of the latest ranking
    // from the top, their count, and the ranked friends' ids (the player's
    // left out) in row order.
    struct SocialRow {
        std::string name, id;
        double level = 0;
        std::shared_ptr<engine::Node> messageSocialProfile, medal, rankLabel, nameLabel, levelLabel, imageNode,
            frameImage;
        std::shared_ptr<engine::ui::Button> sendLifeBtn;
    };
    std::vector<SocialRow> socialList;
    int rankNum = 0;
    std::vector<std::string> socialFriendsIds;

    // The achievements tab: the list order (kind, its current tier's
    // progress), the rows by kind and the row pitch.
    struct RankEntry {
        int tag = 0;
        double progress = 0;
    };
    struct AchievementRow {
        std::shared_ptr<engine::Node> node, nameLabel, descLabel, progressLabel, imageNode, awardNumLabel, check,
            doneImg, doneLabel;
        std::shared_ptr<engine::ui::LoadingBar> progressBar;
        std::shared_ptr<engine::ui::Button> receiveBtn;
        bool deleted = false;
        // The receive button's payload: kind, tier and the row's index from 1.
        int achievementNum = 0, achievementLevel = 0, rank = 0;
    };
    std::vector<RankEntry> rank;
    std::map<int, AchievementRow> achievementList;
    float profileHeight = 0;

    // --- the tabs ------------------------------------------------------------
    void messageBtnClicked();
    void socialBtnClicked();
    void achievementBtnClicked();
    void settingBtnClicked();
    // The slide in, and the slide out (the host's hideMessageDlg).
    void show();
    void hide();
    void setButtonsToLowZOrder();
    void hidePanels();
    void unsetPanelActive();
    void setButtonsBright();
    static void delSelf(const std::shared_ptr<engine::Node>& node);
    engine::Vec2 parkingPoint() const { return {sideDlgNodeOriginX, sideDlgNodeOriginY}; }
    engine::Vec2 openPoint() const;

    // --- the settings tab ----------------------------------------------------
    void refreshSettings();
    void soundBtnClicked();
    void musicBtnClicked();
    void quitBtnClicked();
    void selectedEvent(bool selected);
    // Behind controls that are always hidden.
    void connectGPGSBtnClicked();
    void msdConnectFacebookBtnClicked();
    void feedbackBtnClicked();
    void restorePurchaseClicked();

    // --- the achievements tab (SideDlgAchievement.cpp) -----------------------
    void initAchievement();
    // Builds the row of the kind at `index` (from 1) of rank; one built to
    // slide in starts a view's width to the left.
    void SetOneAchievement(int index, bool slideIn = false);
    // The receive button of the row of `kind` released.
    void getReward(int kind);
    void getAchievements();
    // The banners of the kinds a claim has just brought to their tier.
    void updateAchievementFunc(const std::vector<int>& reached);
    // Where the row of index i (from 1) stands in the list.
    engine::Vec2 rowPlace(int index) const;
    static void sortRank(std::vector<RankEntry>& rank);

    // --- the messages tab (SideDlgMessages.cpp) ------------------------------
    // Clears the rows and asks the native layer for the pending requests,
    // while the friend list is known; the answer rebuilds the rows.
    void getAllRequests();
    // Filter a fetched list, deleting at the social network what the rules
    // condemn; the kept requests, in order.
    std::vector<LifeRequest> dealAndrNeedRequest(const std::vector<LifeRequest>& records);
    std::vector<LifeRequest> dealIosNeedRequest(const std::vector<LifeRequest>& objects);
    // The senders' pictures into the rows.
    void getRequestImage();
    // One row fewer in the count and the badge.
    void removeMessage();
    // At a logout: the count to 0, the badge off and the rows gone, so no
    // row can be answered while logged out.
    void removeAllMessage();
    // Nothing for an empty id; no result is awaited.
    static void deleteFacebookRequest(const std::string& requestId);
    // The row buttons: answer the ask, take the gift of that request.
    void sendLifeClicked(const std::string& requestId);
    void receiveLifeClicked(const std::string& requestId);
    // Where row i (from 1) of n stands in the message view.
    engine::Vec2 messageRowPlace(int index, int n) const;

    // --- the friends tab (SideDlgFriends.cpp) --------------------------------
    // Asks the score server for the levels of the player and the friends
    // (once the friend list is known) and builds the rows from its answer.
    void getFriendsLevelRank();
    // The rows' pictures, and each ranked friend's marker on the map.
    void getSocialRankImage();
    // A life to every ranked friend not yet sent one today.
    void sendAllFriendsLifeBtnClicked();
    // The rows of the answer's records (the player and known friends only),
    // best level first.
    void buildSocialRows(const std::vector<MyServer::RankRecord>& records);
    // No rows, as after a logout.
    void clearSocialRows();

    // --- controls --------------------------------------------------------------
    std::shared_ptr<engine::ui::LayoutNode> layout;
    std::shared_ptr<engine::Node> sideDlgPanel, title, emptyPanel, tip1, tip2, connectFacebook;
    std::shared_ptr<engine::Node> messagePanel, socialPanel, achievementPanel, settingPanel, settingBg;
    std::shared_ptr<engine::ui::ScrollView> messageView, socialView, achievementView;
    std::shared_ptr<engine::ui::Widget> messageBtn, socialBtn, achievementBtn, settingBtn;
    std::shared_ptr<engine::Node> messageNumBg, messageNumLabel, achievementNumBg, achievementNumLabel;
    std::shared_ptr<engine::ui::Widget> sendAllBtn;
    std::shared_ptr<engine::ui::Widget> btnSound, btnMusic, btnQuit, btnConnectGPGS, btnContactUs, btnRestorePurchase;
    std::shared_ptr<engine::Node> soundCross, musicCross, gpgsConnectLabel;
    std::shared_ptr<engine::ui::CheckBox> notificationCheckBox;
    // Set by the social bridge at each login or logout while the map shows.
    std::shared_ptr<engine::Node> connectFacebookBtnLabel, msd_connect_facebook_node, fbConnectReward;

private:
    enum class Tab { Message, Social, Achievement, Setting };
    void init();
    void findControls();
    void bindControls();
    std::shared_ptr<DlgHost> host() const;
    std::shared_ptr<engine::ui::Widget> tabButton(Tab tab) const;
    bool& tabFlag(Tab tab);
    // The three cases of a tab tap, after the tab's preparation.
    void tabClicked(Tab tab);
    void prepare(Tab tab);
    void fill(Tab tab);
    // Slides to the parking point; then the host's closing step and the
    // tab buttons and panel set as parked.
    void slideOut();
    // The achievements list after a claim's row has slid out: the new order,
    // every remaining row moved to the place of its index.
    void reflowAfterClaim(int kind, int claimedTier);
    void layOutRows(float delay);
    // The messages tab's steps.
    void onRequestsRead(const std::vector<LifeRequest>& kept);
    void buildMessageRow(int index);
    MessageRow* findMessageRow(const std::string& requestId);
    // The row slides out and goes; the rows after it move up one place.
    void dropMessageRow(const std::string& requestId);
    void showMessageCount();

    std::weak_ptr<SceneBase> scene_;
    unsigned logoutListener_ = 0;
    // Counts list rebuilds, so a claim's delayed step knows its rows are gone.
    int listGeneration_ = 0;
    // Counts fetches, so an answer to an earlier one is dropped.
    int requestGeneration_ = 0;
    float viewWidth_ = 0, viewHeight_ = 0;
};
