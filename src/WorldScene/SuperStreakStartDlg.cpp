/*
 * Announces a new win streak and offers two ways on: BtnShow swaps this dialog at once for the
 * streak dialog, and BtnClose slides it out into the host's closing step. Both handlers do nothing
 * unless the dialog is open.
 */
#include "WorldScene/SuperStreakStartDlg.h"

#include "Common/Action.h"
#include "Common/DlgHost.h"
#include "Common/RunGlobals.h"
#include "Lang/Language.h"
#include "Lib/NodeUtil.h"

std::shared_ptr<SuperStreakStartDlg> SuperStreakStartDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<SuperStreakStartDlg>(std::move(scene));
}

void SuperStreakStartDlg::init() {
    openLayout("WorldScene/SuperStreakStartDlg.csb", gUpDlgPos);
    bindButton("BtnShow", &SuperStreakStartDlg::btnShowMeClicked);
    bindButton("BtnClose", &SuperStreakStartDlg::btnCloseClicked);
    SafeRunAction(control("BtnShow"), Action::getButtonStandbyAction());
    setLabel("ShowMe", gLanguage["ShowMe"]);
    setLabel("Title", gLanguage["NewEvent"]);
    setLabel("Label1", "- " + gLanguage["StreakTip1"]);
    setLabel("Label2", "- " + gLanguage["UseStreakRewardTip"]);
    setLabel("StartTip", gLanguage["SuperStreakIsHere"]);
    SafeRunAction(control("Char"), Action::getCharStandbyAction());
}

void SuperStreakStartDlg::show() {
    if (!beginShow()) return;
    setPosition(gUpDlgPos);
    runAction(Action::getUpDlgInAction());
}

void SuperStreakStartDlg::hide() { hideAtOnce(); }

void SuperStreakStartDlg::close() {
    if (!beginHide()) return;
    // The empty continuation leaves the next step to the host.
    runExit(Action::getUpDlgOutAction(), {});
}

void SuperStreakStartDlg::btnShowMeClicked() {
    if (!isOpen()) return;
    // Goes first, so the streak dialog opens after this one has left the host. The "show" status
    // gives the plain view, without bar motion.
    hide();
    if (auto h = host()) h->showSuperStreakDlg("show");
}

void SuperStreakStartDlg::btnCloseClicked() {
    if (!isOpen()) return;
    close();
}
