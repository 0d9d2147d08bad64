/*
 * Sets up the leave dialog and its two ways out. The close and continue buttons slide it away
 * through hide(), while quitting takes it off at once and then runs the callback stored by show().
 * beginShow() and beginHide() guard each change, so a refused call leaves the callback and the
 * motion as they were.
 */
#include "GameScene/QuitLevelDlg.h"

#include "Common/Action.h"
#include "Common/RunGlobals.h"
#include "Lang/Language.h"
#include "engine/core/Actions.h"

std::shared_ptr<QuitLevelDlg> QuitLevelDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<QuitLevelDlg>(std::move(scene));
}

void QuitLevelDlg::init() {
    openLayout("GameScene/QuitLevelDlg.csb", gUpDlgPos);
    bindButton("BtnContinue", &QuitLevelDlg::resumeLevel);
    bindButton("BtnClose", &QuitLevelDlg::resumeLevel);
    bindButton("BtnQuit", &QuitLevelDlg::quitLevel);
    setLabel("Title", gLanguage["QuitLevel"]);
    setLabel("QuitText", gLanguage["LostLife"]);
    setLabel("LabelContinue", gLanguage["Continue"]);
    setLabel("LabelQuit", gLanguage["Quit"]);
    if (auto life = control("LostLife"))
        life->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::ScaleTo::create(0.82f, 1.06f), engine::ScaleTo::create(0.82f, 1)})));
    for (const char* name : {"BtnContinue", "BtnQuit"})
        if (auto button = control(name)) button->runAction(Action::getButtonStandbyAction());
}

void QuitLevelDlg::show(Then giveUp) {
    if (!beginShow()) return;
    giveUp_ = std::move(giveUp);
    runAction(Action::getUpDlgInAction());
}

void QuitLevelDlg::hide() {
    if (!beginHide()) return;
    runExit(Action::getUpDlgOutAction(), {});
}

void QuitLevelDlg::resumeLevel() { hide(); }

// Running actions are stopped before the closing step, so no slide goes on moving the dialog
// afterwards.
void QuitLevelDlg::vanish() {
    if (!beginHide()) return;
    stopAllActions();
    endHide({});
}

// The dialog is closed before the callback runs, so a second tap finds it no longer open and
// cannot give the level up twice.
void QuitLevelDlg::quitLevel() {
    if (!isOpen()) return;
    vanish();
    if (giveUp_) giveUp_();
}
