/*
 * Presents one newly unlocked booster or skill and then passes control on through a callback. The
 * layout and both buttons are set up in init; show fills in the texts and the icon and stores the
 * callback, and either button hides the dialog and runs it. The base class's beginShow and
 * beginHide guard the two transitions.
 */
#include "GameScene/BoosterUnlockDlg.h"

#include "Common/Action.h"
#include "Common/Res.h"
#include "Common/RunGlobals.h"
#include "Conf/BoosterConfig.h"
#include "Lang/Language.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "engine/core/Actions.h"
#include "engine/resources/Sprite.h"

std::shared_ptr<BoosterUnlockDlg> BoosterUnlockDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<BoosterUnlockDlg>(std::move(scene));
}

void BoosterUnlockDlg::init() {
    openLayout("GameScene/BoosterUnlockDlg.csb", gUpDlgPos);
    bindButton("BoosterUnlockOk", &BoosterUnlockDlg::btnCloseClicked);
    bindButton("BtnClose", &BoosterUnlockDlg::btnCloseClicked);
    setLabel("LabelOk", gLanguage["OK"]);
    // One full turn every 12 seconds, without end.
    if (auto light = control("Light"))
        light->runAction(engine::RepeatForever::create(engine::RotateBy::create(12, 360)));
}

void BoosterUnlockDlg::show(const std::string& boosterId, Then leave) {
    const BoosterEntry* booster = gBoosterConfig.find(boosterId);
    if (!booster) {
        Log::w("BoosterUnlockDlg: no booster \"%s\"", boosterId.c_str());
        // The player must still be taken on when there is nothing to show, so the callback runs
        // here instead of being stored.
        if (leave) leave();
        return;
    }
    if (!beginShow()) return;
    leave_ = std::move(leave);
    setLabel("BoosterName", booster->Name);
    PlayEffect(Res::BoosterUnlockEffect);
    // Only the type "Skill" gets the skill wording; every other type reads as a booster.
    const bool skill = booster->Type == "Skill";
    setLabel("Title", gLanguage[skill ? "NewSkill" : "NewBooster"]);
    setLabel("BoosterDesc", gLanguage[skill ? "NewSkillUnlockInfo" : "UnlockBoosterInfo"]);
    if (auto holder = control("BoosterImgNode"))
        holder->addChild(engine::Sprite::createWithSpriteFrameName(booster->Icon));
    runAction(Action::getUpDlgInAction());
}

void BoosterUnlockDlg::hide() { setVisible(false); }

// Both buttons end here. The dialog is hidden before the callback runs, because the callback may
// leave the scene.
void BoosterUnlockDlg::btnCloseClicked() {
    // OK and close lead to the map once.
    if (!beginHide()) return;
    hide();
    if (leave_) leave_();
}
