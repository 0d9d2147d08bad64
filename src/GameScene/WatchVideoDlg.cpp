/*
 * Offers extra bubbles in return for a reward video. show() puts the number into the texts, and
 * both buttons hide the dialog; the watch button then starts the video, whose reward callback goes
 * to the level's UI. The number shown is not handed to that callback.
 */
#include "GameScene/WatchVideoDlg.h"

#include "Common/Action.h"
#include "Common/Ad.h"
#include "Common/DlgHost.h"
#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "GameScene/GameSceneUI.h"
#include "Lang/Language.h"
#include "Lib/NodeUtil.h"
#include "engine/core/Actions.h"

std::shared_ptr<WatchVideoDlg> WatchVideoDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<WatchVideoDlg>(std::move(scene));
}

void WatchVideoDlg::init() {
    openLayout("GameScene/WatchVideoDlg.csb", {gDesignSize.width / 2, gDesignSize.height / 2});
    setLabel("Title", gLanguage["NeedMoreBubble"]);
    setLabel("LabelWatchAd", gLanguage["WatchAd"]);
    bindButton("BtnWatchAd", &WatchVideoDlg::watchVideoBtnClicked);
    bindButton("BtnCloseWatchAd", &WatchVideoDlg::closeWatchVideoBtnClicked);
    if (auto watch = control("BtnWatchAd")) watch->runAction(Action::getButtonStandbyAction());
    // One full turn every 20 seconds without end, started once here and not at each show.
    if (auto light = control("Light")) light->runAction(engine::RepeatForever::create(engine::RotateBy::create(20, 360)));
}

void WatchVideoDlg::show(int bubbles) {
    if (!beginShow()) return;
    const std::string n = std::to_string(bubbles);
    setLabel("Info", gLanguage["WatchVideo1"] + " " + n + " " + gLanguage["WatchVideo2"]);
    setLabel("BubbleNum", "+" + n);
}

// Ends the hiding in the same call, with no slide in between.
void WatchVideoDlg::hide() {
    if (!beginHide()) return;
    endHide({});
}

void WatchVideoDlg::watchVideoBtnClicked() {
    hide();
    // The reward belongs to this level: a video that ends after the level
    // is gone gives nothing (the next scene's host is not asked).
    std::weak_ptr<SceneBase> level = scene_;
    // The callback captures the weak level and not the dialog, so it does not depend on the dialog
    // still existing when the video ends.
    Ad::ShowRewardVideo(
        [level] {
            auto s = level.lock();
            if (s && s->ui) s->ui->addWatchVideoMove();
        },
        RewardVideoPlace::StartBooster);
}

void WatchVideoDlg::closeWatchVideoBtnClicked() { hide(); }
