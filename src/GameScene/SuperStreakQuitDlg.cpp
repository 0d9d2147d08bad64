/*
 * Builds both variants from one layout, then shows one of them at a time and keeps two callbacks
 * for its buttons to end in. Ending the streak hides the dialog, asks the host for the streak
 * dialog and runs the first callback. Play on in the fail variant hides it and runs the second,
 * while play on in the other variant slides it away and runs neither. Each button handler first
 * checks that the dialog is open.
 */
#include "GameScene/SuperStreakQuitDlg.h"

#include "Common/Action.h"
#include "Common/DlgHost.h"
#include "Common/RunGlobals.h"
#include "Common/SuperStreakManager.h"
#include "Lang/Language.h"
#include "Lib/Handler.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"

std::shared_ptr<SuperStreakQuitDlg> SuperStreakQuitDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<SuperStreakQuitDlg>(std::move(scene));
}

void SuperStreakQuitDlg::init() {
    openLayout("WorldScene/SuperStreakQuitDlg.csb", gUpDlgPos);
    auto self = std::static_pointer_cast<SuperStreakQuitDlg>(shared_from_this());
    // The close button shares the handler of the two quit buttons, so closing the dialog ends the
    // streak too; only play on keeps it.
    bindButton("BtnClose", &SuperStreakQuitDlg::btnEndStreakClicked);
    bindButton("BtnQuit", &SuperStreakQuitDlg::btnEndStreakClicked);
    bindButton("BtnFailQuit", &SuperStreakQuitDlg::btnEndStreakClicked);
    // Both variants name their play-on button alike: each is found in its group.
    auto quit = control("Quit");
    auto failQuit = control("FailQuit");
    auto playOn = UILoader::seek<engine::ui::Widget>(quit, "BtnPlayOn");
    auto failPlayOn = UILoader::seek<engine::ui::Widget>(failQuit, "BtnPlayOn");
    Action::bindClick(playOn, Handler(self, &SuperStreakQuitDlg::btnPlayOnClicked));
    Action::bindClick(failPlayOn, Handler(self, &SuperStreakQuitDlg::btnQuitPlayOnClicked));
    const std::shared_ptr<engine::Node> pulsing[] = {control("BtnQuit"), control("BtnFailQuit"), playOn, failPlayOn};
    for (const auto& b : pulsing) SafeRunAction(b, Action::getButtonStandbyAction());
    setLabel("Label1", gLanguage["GiveUpStreak"]);
    setLabel("QuitLabel", gLanguage["EndStreak"]);
    setLabel("FailQuitLabel", gLanguage["EndStreak"]);
    setLabel("PlayOnLabel", gLanguage["PlayOn"]);
    setLabel("FailPlayOnLabel", gLanguage["PlayOn"]);
}

// When beginShow refuses, the variant, the callbacks and the icons of the earlier showing stay
// untouched.
void SuperStreakQuitDlg::show(bool fail, Then endStreak, Then buyPlayOn) {
    if (!beginShow()) return;
    fail_ = fail;
    endStreak_ = std::move(endStreak);
    buyPlayOn_ = std::move(buyPlayOn);
    SafeSetVisible(control("FailQuit"), fail);
    SafeSetVisible(control("Quit"), !fail);
    setLabel("Tip", gLanguage[fail ? "ContinueStreak" : "KeepStreak"]);
    showStreakReward();
    setPosition(gUpDlgPos);
    runAction(Action::getUpDlgInAction());
}

// The holders are emptied first because the same dialog can be shown again and the icons would
// pile up. Tiers add to each other: tier 1 has the first icon alone, tier 2 adds "+2", and tier 3
// shows "+4" instead and fills the third holder.
void SuperStreakQuitDlg::showStreakReward() {
    std::shared_ptr<engine::Node> holders[3] = {control("Node1"), control("Node2"), control("Node3")};
    for (auto& h : holders)
        if (h) h->removeAllChildren();
    const int tier = SuperStreakManager::GetSuperStreakRewardType();
    // A count of 0 shows the first tier's icon alone (the dialog is offered
    // only with a count above 0).
    if (holders[0]) holders[0]->addChild(engine::Sprite::createWithSpriteFrameName("caisezhadan60.png"));
    if (tier >= 2 && holders[1]) {
        auto more = engine::ui::loadLayout("GameScene/AddBall.csb");
        more->setScale(0.4f);
        SafeSetString(UILoader::seekNodeByName(more, "BubbleNum"), tier >= 3 ? "+4" : "+2");
        holders[1]->addChild(more);
    }
    if (tier >= 3 && holders[2]) {
        auto skill = engine::Sprite::createWithSpriteFrameName("sjjnp_1.png");
        skill->setScale(0.52f);
        holders[2]->addChild(skill);
    }
}

// The way out for the buttons that hand on to a callback: no slide, so what follows need not wait
// for one. close() is the sliding way out and passes on no next step.
void SuperStreakQuitDlg::hide() { hideAtOnce(); }

void SuperStreakQuitDlg::close() {
    if (!beginHide()) return;
    runExit(Action::getUpDlgOutAction(), {});
}

void SuperStreakQuitDlg::btnEndStreakClicked() {
    if (!isOpen()) return;
    hide();
    if (auto h = host()) h->showSuperStreakDlg("quit");
    // Runs even when there is no host to show the streak dialog. An empty callback is allowed.
    if (endStreak_) endStreak_();
}

void SuperStreakQuitDlg::btnPlayOnClicked() {
    if (!isOpen()) return;
    close();
}

void SuperStreakQuitDlg::btnQuitPlayOnClicked() {
    if (!isOpen()) return;
    hide();
    if (buyPlayOn_) buyPlayOn_();
}
