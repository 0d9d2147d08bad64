/*
 * Turns four native entry points into one status text and acts on it. When the running scene has a
 * connect dialog, the dialog takes the outcome; otherwise FacebookHelper is told directly and the
 * scene, if there is one, follows. The map's side panel comes last because it reads the login
 * state that those steps have just changed.
 */
#include "Facebook/FacebookCallback.h"

#include "Common/DlgHost.h"
#include "Common/SceneBase.h"
#include "Facebook/FacebookConnectDlg.h"
#include "Facebook/FacebookHelper.h"
#include "Lang/Language.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "WorldScene/SideDlg.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/native/Native.h"

namespace {

void rankingConnectionChanged() { FacebookHelper::rankingConnectionChanged(); }

// Hands the scene back through `running` as a strong pointer, so the caller keeps it alive while
// the outcome is handled. The dialog is null when there is no scene, no UI or no dialog in it.
std::shared_ptr<FacebookConnectDlg> runningConnectDlg(std::shared_ptr<SceneBase>& running) {
    running = gCurrentScene.lock();
    auto ui = running ? running->ui : nullptr;
    return ui ? ui->facebookConnectDlg : nullptr;
}

void followOnSidePanel(const std::shared_ptr<SceneBase>& running) {
    if (!running || running->name != "WorldScene") return;
    auto host = std::dynamic_pointer_cast<WorldSceneUI>(running->ui);
    auto side = host ? host->sideDlg : nullptr;
    if (!side) return;
    // Goes by the login state now, not by the status received, so a failed login is shown
    // according to whatever state remains.
    if (FacebookHelper::isFacebookLoggedIn() == true) {
        SafeSetString(side->connectFacebookBtnLabel, gLanguage["Logout"]);
        SafeSetVisible(side->msd_connect_facebook_node, false);
        SafeSetVisible(side->fbConnectReward, false);
    } else {
        SafeSetString(side->connectFacebookBtnLabel, gLanguage["Connect"]);
    }
}

}  // namespace

void facebookCallback(const std::string& status) {
    std::shared_ptr<SceneBase> running;
    auto dlg = runningConnectDlg(running);
    if (status == "login_success") {
        if (dlg) dlg->onLoggedIn();
        else {
            // No scene to show panels in (the loading): the login is taken all
            // the same.
            FacebookHelper::takeLogin();
            if (running) running->processFacebookConnection();
        }
        // Called after the login has been taken, since the ranking strip chooses its nodes by the
        // login state.
        rankingConnectionChanged();
    } else if (status == "login_error" || status == "login_cancel") {
        if (dlg) status == "login_error" ? dlg->onLoggedInError() : dlg->onLoggedInCancel();
        else FacebookHelper::forgetLogin();
    } else if (status == "logout_success") {
        if (dlg) dlg->onLoggedOut();
        else {
            FacebookHelper::forgetLogin();
            if (running) running->processFacebookDisconnection();
        }
        rankingConnectionChanged();
    } else {
        Log::w("social: unknown login outcome ignored");
        return;
    }
    followOnSidePanel(running);
}

void registerFacebookEntryPoints() {
    struct Entry {
        const char* name;
        const char* status;
    };
    for (const Entry& e : {Entry{"facebookLoginSuccess", "login_success"}, Entry{"facebookLoginError", "login_error"},
                           Entry{"facebookLoginCancel", "login_cancel"},
                           Entry{"facebookLogoutSuccess", "logout_success"}}) {
        // The status is captured by value because the callback outlives the loop's entry. The text
        // passed by the native call is ignored.
        const std::string status = e.status;
        engine::native::registerEntryPoint(e.name, [status](const std::string&) { facebookCallback(status); });
    }
}
