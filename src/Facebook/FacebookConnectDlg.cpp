/*
 * Runs a login or logout as a connecting panel followed by one result panel. facebookLogin and
 * facebookLogout hand the native call to the connecting panel's entry action; the outcome comes
 * back through the onLogged methods, which update the login state and open a result panel, for a
 * login sometimes only after the saved progress has been fetched. The host's mask and dialog nest
 * are counted once per flow: takeFlowCount passes that count from the connecting panel to the
 * result panel, and closing the result panel calls processDlgOut.
 */
#include "Facebook/FacebookConnectDlg.h"

#include "Common/Action.h"
#include "Common/DlgBase.h"
#include "Common/DlgHost.h"
#include "Common/GlobalData.h"
#include "Common/MyServer.h"
#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "Common/UserData.h"
#include "Common/UserDataLoader.h"
#include "Conf/Config.h"
#include "Facebook/FacebookHelper.h"
#include "Lang/Language.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "engine/core/Actions.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"

namespace {
constexpr int kPanelZ = 1005;
constexpr const char* kConnecting = "Common/FacebookConnectingDlg.csb";
constexpr const char* kConnected = "Common/FacebookConnectedDlg.csb";
constexpr const char* kDisconnected = "Common/FacebookDisconnectedDlg.csb";

// Panels wait at one and a half design heights, outside the design area: with a height of 1000, at
// y = 1500. Both entry and reuse start from there.
engine::Vec2 parkingPlace() { return {gDesignSize.width / 2, gDesignSize.height * 1.5f}; }
engine::Vec2 connectingParkingPlace() {
    return {gVisibleOrigin.x + gVisibleSize.width / 2, gDesignSize.height * 1.5f};
}

// A null panel gives a null node, so the result of one search can be the panel of the next, as
// with the reward button's labels.
std::shared_ptr<engine::Node> seek(const std::shared_ptr<engine::Node>& panel, const std::string& name) {
    return panel ? UILoader::seekNodeByName(panel, name) : nullptr;
}
}  // namespace

std::shared_ptr<FacebookConnectDlg> FacebookConnectDlg::createFacebookConnectDlg(std::weak_ptr<SceneBase> scene) {
    auto dlg = std::make_shared<FacebookConnectDlg>(std::move(scene));
    dlg->setName("FacebookConnectDlg");
    return dlg;
}

// Null when the scene is gone or has no UI; the callers test for it before they use the host.
std::shared_ptr<DlgHost> FacebookConnectDlg::host() const {
    auto s = scene_.lock();
    return s ? s->ui : nullptr;
}

std::string FacebookConnectDlg::sceneName() const {
    auto s = scene_.lock();
    return s ? s->name : std::string();
}

// Builds a panel at its waiting place. The callers keep the result and build each panel once, so
// later openings reuse the same node with its click handlers.
std::shared_ptr<engine::ui::LayoutNode> FacebookConnectDlg::buildPanel(const std::string& file, engine::Vec2 parkAt) {
    auto panel = engine::ui::loadLayout(file);
    panel->setScale(GetDlgScale(sceneName(), true));
    panel->setPosition(parkAt);
    addChild(panel, kPanelZ);
    return panel;
}

// --- the player's flow -------------------------------------------------------

void FacebookConnectDlg::facebookLogin() {
    showConnectingDlg([] { FacebookHelper::doFacebookLogin(); }, false);
}

void FacebookConnectDlg::facebookLogout() {
    showConnectingDlg([] { FacebookHelper::doFacebookLogout(); }, true);
}

void FacebookConnectDlg::showConnectingDlg(Then then, bool isLogout) {
    if (!connectingDlg) {
        connectingDlg = buildPanel(kConnecting, connectingParkingPlace());
        SafeSetString(seek(connectingDlg, "Title"), gLanguage["Connecting"]);
    }
    // Written at every call, because login and logout share the panel.
    SafeSetString(seek(connectingDlg, "ConnectingTip"), gLanguage[isLogout ? "FacebookLogOut" : "ConnectingInfo"]);
    if (auto img = seek(connectingDlg, "StatusImg")) {
        // Stopped first, or a second endless rotation would add to the one already running. One
        // full turn takes 6 seconds.
        img->stopAllActions();
        img->runAction(engine::RepeatForever::create(engine::RotateBy::create(6, 360)));
    }
    // A repeated tap starts the entry afresh from the waiting place; the old movement is ended
    // first so that two do not act on the panel together.
    connectingDlg->stopAllActions();
    connectingDlg->setPosition(connectingParkingPlace());
    connectingDlg->setVisible(true);
    connectingDlg->runAction(Action::getUpDlgInAction(std::move(then)));
    // A second tap while the flow is on counts nothing more.
    if (flowCounted_) return;
    flowCounted_ = true;
    if (auto h = host()) {
        h->addBlackMask();
        h->addDlgNest();
    }
}

// Called once for each opening of a result panel. After a tap, the connecting panel has already
// added the mask and nest, so the result panel adds nothing and only clears the flag. An outcome
// without a tap finds the flag down and adds them here. Either way one count is open when the
// result panel closes.
void FacebookConnectDlg::takeFlowCount() {
    if (connectingDlg) {
        connectingDlg->stopAllActions();
        if (auto img = seek(connectingDlg, "StatusImg")) img->stopAllActions();
        connectingDlg->setPosition(connectingParkingPlace());
    }
    if (flowCounted_) {
        flowCounted_ = false;
        return;
    }
    // Nobody asked for this outcome: the panel counts itself.
    if (auto h = host()) {
        h->addBlackMask();
        h->addDlgNest();
    }
}

// --- outcomes ----------------------------------------------------------------

void FacebookConnectDlg::onLoggedIn() {
    // The login is taken before the player id is read and the session is copied below, so both
    // belong to this login.
    FacebookHelper::takeLogin();
    if (auto s = scene_.lock()) s->processFacebookConnection();
    const Value id = GlobalData.get("FacebookID");
    // The score server answers only while uploads are on; without a request
    // nothing else would end the player's connecting panel, so the connected
    // panel (nothing saved there) ends it now.
    const bool asks = Config.get("UPLOAD_DATA").isTrue() && id.isText();
    if (!asks) {
        // Only a flow the player started gets the panel here; a login that nobody tapped for
        // passes without one.
        if (flowCounted_) showFacebookConnectedDlg(false);
        return;
    }
    // Raised before the request goes out, so that even an answer arriving within the call leaves
    // it false.
    GlobalData["RestoringProgress"] = true;
    const unsigned session = FacebookHelper::session();
    // The callback holds the session number and not this dialog, because the scene may have
    // changed by the time the answer comes. It looks up the dialog of the scene running then,
    // after the progress has been applied.
    MyServer::getProgressData(id, [session](const MyServer::SavedProgress& progress) {
        if (session != FacebookHelper::session()) {
            Log::w("social: saved progress of an earlier login dropped");
            return;
        }
        GlobalData["RestoringProgress"] = false;
        UserDataLoader::onProgressData(progress);
        auto running = gCurrentScene.lock();
        auto ui = running ? running->ui : nullptr;
        if (ui && ui->facebookConnectDlg) ui->facebookConnectDlg->showFacebookConnectedDlg(progress.found);
    });
}

void FacebookConnectDlg::onLoggedInError() {
    // The login is forgotten before the panel opens; the cancel and logout outcomes keep the same
    // order.
    FacebookHelper::forgetLogin();
    showFacebookDisconnectedDlg("error");
}

void FacebookConnectDlg::onLoggedInCancel() {
    FacebookHelper::forgetLogin();
    showFacebookDisconnectedDlg("cancel");
}

void FacebookConnectDlg::onLoggedOut() {
    FacebookHelper::forgetLogin();
    showFacebookDisconnectedDlg("disconnected");
    // Comes after forgetLogin, so the scene handles the disconnection with the login already gone.
    if (auto s = scene_.lock()) s->processFacebookDisconnection();
}

// --- result panels -----------------------------------------------------------

void FacebookConnectDlg::showFacebookConnectedDlg(bool hasData) {
    // Texts and click handlers are set when the panel is first built. Three controls close it, all
    // through connectedClicked.
    if (!facebookConnectedDlg) {
        facebookConnectedDlg = buildPanel(kConnected, parkingPlace());
        SafeSetString(seek(facebookConnectedDlg, "Title"), gLanguage["Connected"]);
        SafeSetString(seek(facebookConnectedDlg, "ConnectLabel"), gLanguage["ConnectedInfo"]);
        SafeSetString(seek(facebookConnectedDlg, "LabelOk"), gLanguage["OK"]);
        auto reward = seek(facebookConnectedDlg, "BtnConnectedReward");
        SafeSetString(seek(reward, "LabelOk"), gLanguage["OK"]);
        SafeSetString(seek(reward, "RewardNum"), "+" + std::to_string(Config.integer("CONNECT_FACEBOOK_DIAMOND")));
        auto self = std::static_pointer_cast<FacebookConnectDlg>(shared_from_this());
        for (const char* name : {"BtnCloseFacebookConnectedDlg", "BtnFacebookConnectedDlgOk", "BtnConnectedReward"})
            if (auto b = std::dynamic_pointer_cast<engine::ui::Widget>(seek(facebookConnectedDlg, name)))
                Action::bindClick(b, Handler(self, &FacebookConnectDlg::connectedClicked));
    }
    // Found progress shows the plain OK button, none shows the reward button. This stands before
    // the open check, so a second result also corrects a panel that is already up.
    SafeSetVisible(seek(facebookConnectedDlg, "BtnFacebookConnectedDlgOk"), hasData);
    SafeSetVisible(seek(facebookConnectedDlg, "BtnConnectedReward"), !hasData);
    // An open panel is not counted again, since it will be closed only once.
    if (connectedOpen_) return;
    connectedOpen_ = true;
    takeFlowCount();
    facebookConnectedDlg->stopAllActions();
    facebookConnectedDlg->setPosition(parkingPlace());
    facebookConnectedDlg->runAction(Action::getUpDlgInAction());
}

void FacebookConnectDlg::showFacebookDisconnectedDlg(const std::string& st, Then then) {
    status = st;
    if (!facebookDisconnectedDlg) {
        facebookDisconnectedDlg = buildPanel(kDisconnected, parkingPlace());
        SafeSetString(seek(facebookDisconnectedDlg, "Title"), gLanguage["Disconnected"]);
        SafeSetString(seek(facebookDisconnectedDlg, "LabelOk"), gLanguage["OK"]);
        auto self = std::static_pointer_cast<FacebookConnectDlg>(shared_from_this());
        for (const char* name : {"BtnCloseFacebookDisConnectedDlg", "BtnOk"})
            if (auto b = std::dynamic_pointer_cast<engine::ui::Widget>(seek(facebookDisconnectedDlg, name)))
                Action::bindClick(b, Handler(self, &FacebookConnectDlg::disconnectedClicked));
    }
    // Any status other than "error" and "cancel" reads as a plain disconnection.
    const char* key = st == "error" ? "FacebookLoginError" : st == "cancel" ? "FacebookLoginCancelled" : "FacebookDisconnected";
    SafeSetString(seek(facebookDisconnectedDlg, "DisconnectLabel"), gLanguage[key]);
    // The panel is already up and has its new text. No entry action runs that could carry `then`,
    // so it is called directly.
    if (disconnectedOpen_) {
        if (then) then();
        return;
    }
    disconnectedOpen_ = true;
    takeFlowCount();
    facebookDisconnectedDlg->stopAllActions();
    facebookDisconnectedDlg->setPosition(parkingPlace());
    facebookDisconnectedDlg->runAction(Action::getUpDlgInAction(std::move(then)));
}

void FacebookConnectDlg::connectedClicked() {
    // The flag falls with the first tap, so further taps while the panel leaves neither pay nor
    // close again.
    if (!connectedOpen_) return;
    connectedOpen_ = false;
    // Paid once per player record, whichever button closes the panel first.
    if (!UserData.get("ConnectedFacebook").isTrue()) {
        const int reward = Config.integer("CONNECT_FACEBOOK_DIAMOND");
        // Without a host the diamonds are added to the stored amount directly: 40 held and a
        // reward of 10 are saved as 50.
        if (auto h = host()) h->provideDiamond(reward);
        else UserData.saveInt("Gold", "Gold", UserData.get("Gold").toInt() + reward, JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
        // This mark is what stops a later connection from paying again, so it is flushed at once;
        // unlike the direct write of the amount, it is also marked for upload.
        UserData.saveBool("ConnectedFacebook", "ConnectedFacebook", true, JF::UPLOAD_DATA, JF::FLUSH_DATA);
    }
    if (onConnectedClosed) onConnectedClosed();
    closePanel(facebookConnectedDlg);
}

void FacebookConnectDlg::disconnectedClicked() {
    // The same guard as in connectedClicked: one opening leads to one closing, however many taps
    // arrive.
    if (!disconnectedOpen_) return;
    disconnectedOpen_ = false;
    closePanel(facebookDisconnectedDlg);
}

// The panel is moved out, not removed, so it can be opened again. The host is held weakly because
// the scene may end before the movement does; processDlgOut is then skipped.
void FacebookConnectDlg::closePanel(const std::shared_ptr<engine::ui::LayoutNode>& panel) {
    std::weak_ptr<DlgHost> h = host();
    panel->stopAllActions();
    panel->runAction(Action::getUpDlgOutAction([h] {
        if (auto host = h.lock()) host->processDlgOut();
    }));
}
