/*
 * Shows the invitation panel with its texts and its two buttons. The texts are set once, when the
 * panel is built, and show and hide only move it in and out, each asking the base class first
 * whether the change of state is allowed.
 */
#include "Widgets/ConnectFacebookDlg.h"

#include "Common/Action.h"
#include "Common/RunGlobals.h"
#include "Lib/Log.h"
#include "Lang/Language.h"

std::shared_ptr<ConnectFacebookDlg> ConnectFacebookDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<ConnectFacebookDlg>(std::move(scene));
}

void ConnectFacebookDlg::init() {
    openLayout("Common/ConnectFacebookDlg.csb", gUpDlgPos);
    bindButton("BtnConnect", &ConnectFacebookDlg::connectBtnClicked);
    bindButton("BtnClose", &ConnectFacebookDlg::closeBtnClicked);
    setLabel("Title", gLanguage["FacebookConnect"]);
    setLabel("LabelReward", gLanguage["FacebookConnectReward"]);
    setLabel("LabelFreeLives", gLanguage["GetFreeLives"]);
    setLabel("LabelSaveProgress", gLanguage["SaveYourProgress"]);
    setLabel("LabelConnect", gLanguage["Connect"]);
}

void ConnectFacebookDlg::show() {
    if (!beginShow()) return;
    runAction(Action::getUpDlgInAction());
}

void ConnectFacebookDlg::hide() {
    // A further tap on close while the panel is leaving stops here, so the exit is not started
    // twice.
    if (!beginHide()) return;
    runExit(Action::getUpDlgOutAction(), {});
}

void ConnectFacebookDlg::connectBtnClicked() {
    if (!isOpen()) return;
    // The login flow starts from the social bridge's own login operation.
    Log::w("ConnectFacebookDlg: the social login is not available in this build");
}

void ConnectFacebookDlg::closeBtnClicked() { hide(); }
