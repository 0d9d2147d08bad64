/*
 * Binds the close and "no" buttons to the same hide, while "yes" hides first and calls QuitGame
 * only when that hide was accepted. Both show and hide stop early when the base class's begin step
 * refuses, so a motion starts only after it agrees.
 */
#include "WorldScene/QuitGameDlg.h"

#include "Common/Action.h"
#include "Lib/DeviceQueries.h"
#include "Common/RunGlobals.h"
#include "Lang/Language.h"

std::shared_ptr<QuitGameDlg> QuitGameDlg::create(std::weak_ptr<SceneBase> scene) { return made<QuitGameDlg>(std::move(scene)); }

void QuitGameDlg::init() {
    openLayout("WorldScene/QuitGameDlg.csb", gUpDlgPos);
    bindButton("BtnClose", &QuitGameDlg::closeClicked);
    bindButton("QuitNo", &QuitGameDlg::closeClicked);
    bindButton("QuitYes", &QuitGameDlg::quitClicked);
    setLabel("Title", gLanguage["QuitGame"]);
    setLabel("LabelPlayOn", gLanguage["PlayOn"]);
    setLabel("LableQuit", gLanguage["Quit"]);
}

void QuitGameDlg::show() {
    if (!beginShow()) return;
    runAction(Action::getUpDlgInAction());
}

bool QuitGameDlg::hide() {
    if (!beginHide()) return false;
    runExit(Action::getUpDlgOutAction(), {});
    return true;
}

void QuitGameDlg::quitClicked() {
    if (hide()) QuitGame();
}
