/*
 * Builds the map's small dialogs from their layouts and carries each from show to the player's
 * answer and out again. Each init fills in texts and binds buttons once; show may run many times
 * on the same object, so it sets the starting scale or position anew. A guard at the top of each
 * show and each button handler, beginShow, beginHide or the state_ test in RateDlg, drops calls
 * that come at the wrong moment, such as a second tap. What follows an answer goes through the
 * host or the scene: the next dialog, the flag's walk or the opening of a lock.
 */
#include "WorldScene/MapDialogs.h"

#include "Common/Action.h"
#include "Common/Analytics.h"
#include "Common/GameSaver.h"
#include "Common/RunGlobals.h"
#include "Common/SceneSwitch.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Lang/Language.h"
#include "Lib/DeviceQueries.h"
#include "Lib/NativeBridge.h"
#include "Lib/NodeUtil.h"
#include "WorldScene/WorldScene.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/core/Actions.h"

namespace {

// The dialogs hold their host as a plain DlgHost; this cast reaches the calls that only the map's
// host has. The result is null for a null host or one of another type, so callers test it before
// use.
std::shared_ptr<WorldSceneUI> mapHost(const std::shared_ptr<DlgHost>& h) {
    return std::dynamic_pointer_cast<WorldSceneUI>(h);
}

void pulse(const std::shared_ptr<engine::Node>& button) { SafeRunAction(button, Action::getButtonStandbyAction()); }

}  // namespace

// --- the having-fun question -------------------------------------------------

std::shared_ptr<HavingFunDlg> HavingFunDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<HavingFunDlg>(std::move(scene));
}

void HavingFunDlg::init() {
    openLayout("WorldScene/HavingFunDlg.csb", {gDesignSize.width / 2, gDesignSize.height / 2});
    setScale(0.88f);
    bindButton("BtnYes", &HavingFunDlg::yesBtnClicked);
    bindButton("BtnNo", &HavingFunDlg::noBtnClicked);
    bindButton("BtnClose", &HavingFunDlg::noBtnClicked);
    setLabel("LabelYes", gLanguage["ILoveIt"]);
    setLabel("LabelNo", gLanguage["NotReally"]);
    setLabel("LabelTitle", gLanguage["HavingFun"]);
    setLabel("InfoText", gLanguage["HavingFunText"]);
    pulse(control("BtnYes"));
    pulse(control("BtnNo"));
}

// The scale goes back to 0.88 before the action runs, because the dialog is reused and an earlier
// showing may have left it at another size.
void HavingFunDlg::show() {
    if (!beginShow()) return;
    setScale(0.88f);
    runAction(Action::getDlgScaleInAction());
}

void HavingFunDlg::noBtnClicked() {
    if (!beginHide()) return;
    // Hidden at once; the closing step starts the walk the win left pending.
    endHide({});
}

void HavingFunDlg::yesBtnClicked() {
    if (!beginHide()) return;
    // The host is fetched before the hide and held by the callback, so it is still there when the
    // rating dialog is to open.
    auto h = mapHost(host());
    // The count and the mask pass on to the rating dialog.
    endHide([h] {
        if (h) h->showRateDlg();
    });
}

// --- the rating dialog ---------------------------------------------------------

std::shared_ptr<RateDlg> RateDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<RateDlg>(std::move(scene));
}

void RateDlg::init() {
    openLayout("WorldScene/RateDlg.csb", {gDesignSize.width / 2, gDesignSize.height / 2});
    bindButton("BtnYes", &RateDlg::yesBtnClicked);
    bindButton("BtnNo", &RateDlg::noBtnClicked);
    bindButton("BtnClose", &RateDlg::noBtnClicked);
    setLabel("LabelYes", gLanguage["Sure"]);
    setLabel("LabelNo", gLanguage["NoThanks"]);
    setLabel("LabelTitle", gLanguage["RateUs"]);
    setLabel("InfoText", gLanguage["RateUsText"]);
    pulse(control("BtnYes"));
    pulse(control("BtnNo"));
}

// Sets state_ directly instead of calling beginShow, which keeps this dialog from adding a count
// or mask to those it inherits. close is the matching half and must likewise stay clear of
// beginHide.
void RateDlg::show() {
    if (state_ == State::Open) return;
    state_ = State::Open;
    setVisible(true);
    setScale(0.88f);
    runAction(Action::getDlgScaleInAction());
}

void RateDlg::close() {
    // Leaving Open first makes both button handlers return early if they are called again, so the
    // nest count and the mask are taken down once per showing.
    state_ = State::Parked;
    if (auto h = host()) {
        h->removeDlgNest();
        h->removeBlackMask();
    }
    setVisible(false);
}

void RateDlg::noBtnClicked() {
    if (state_ != State::Open) return;
    close();
    if (auto s = std::dynamic_pointer_cast<WorldScene>(scene())) s->doMoveForward();
}

void RateDlg::yesBtnClicked() {
    if (state_ != State::Open) return;
    close();
    // The cast gives null when the scene is gone or is not a WorldScene; the dialog is closed by
    // then and only the scene calls are skipped. On a platform that is neither Android nor iOS the
    // answer just starts the walk, as a no does.
    auto s = std::dynamic_pointer_cast<WorldScene>(scene());
    if (isAndroid()) {
        UserData.saveBool("Rated", "Rated", true);
        callAndroid(AndroidAppActivityClass, "reviewGame", "()V");
    } else if (isIOS()) {
        if (s) s->resumeGame();
        UserData.saveBool("Rated", "Rated", true);
        auto r = callIOS("IAPHelper", "reviewGame", engine::NativeTable{{"product", engine::NativeValue(std::string())}});
        if (!r.ok && s) s->resumeGame();
    }
    if (s) s->doMoveForward();
}

// --- a new episode -------------------------------------------------------------

std::shared_ptr<NewEpisodeStartDlg> NewEpisodeStartDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<NewEpisodeStartDlg>(std::move(scene));
}

void NewEpisodeStartDlg::init() {
    loadLayout("WorldScene/EpisodeStartDlg.csb");
    setScale(GetDlgScale(sceneName()));
    park(gUpDlgPos);
    bindButton("CloseBtn", &NewEpisodeStartDlg::closeDialogCallback);
    bindButton("BtnStart", &NewEpisodeStartDlg::closeDialogCallback);
    setLabel("Title", gLanguage["Congratulations"]);
    setLabel("Txt1", gLanguage["NewEpisode"]);
    setLabel("LabelStart", gLanguage["Start"]);
    // One full turn in 20 s, or 18 degrees a second. Each round ends at the angle it began with,
    // so the repeat shows no jump.
    SafeRunAction(control("Light"), engine::RepeatForever::create(engine::RotateBy::create(20.f, 360.f)));
}

void NewEpisodeStartDlg::show() {
    if (!beginShow()) return;
    setPosition(gUpDlgPos);
    pulse(control("BtnStart"));
    // The action may outlive the host, so the callback holds it weakly and does nothing if it has
    // gone.
    std::weak_ptr<DlgHost> weakHost = host();
    runAction(Action::getUpDlgInAction([weakHost] {
        // The flag has arrived at the lock: the walk is over.
        if (auto h = mapHost(weakHost.lock())) h->removeForwardMask();
    }));
}

void NewEpisodeStartDlg::closeDialogCallback() {
    if (!beginHide()) return;
    std::weak_ptr<DlgHost> weakHost = host();
    // Not the closing step: the queue is not looked at here.
    runExit(Action::getUpDlgOutAction(), [weakHost] {
        auto h = mapHost(weakHost.lock());
        if (!h) return;
        h->removeDlgNest();
        h->removeBlackMask();
        h->unlockMapLock();
    });
}

// --- no more levels --------------------------------------------------------------

std::shared_ptr<NoMoreLevelDlg> NoMoreLevelDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<NoMoreLevelDlg>(std::move(scene));
}

void NoMoreLevelDlg::init() {
    loadLayout("WorldScene/NoMoreLevelDlg.csb");
    setScale(GetDlgScale(sceneName()));
    park(gUpDlgPos);
    bindButton("BtnOk", &NoMoreLevelDlg::closeDialogCallback);
    setLabel("LabelOk", gLanguage["OK"]);
    setLabel("Text", gLanguage["AllLevelPassed"]);
    setLabel("LabelCongratulations", gLanguage["Congratulations"]);
}

void NoMoreLevelDlg::show() {
    if (!beginShow()) return;
    setPosition(gUpDlgPos);
    pulse(control("BtnOk"));
    runAction(Action::getUpDlgInAction());
}

void NoMoreLevelDlg::closeDialogCallback() {
    if (!beginHide()) return;
    // Hands no step of its own to the exit, unlike NewEpisodeStartDlg, which has a lock to open
    // afterwards.
    runExit(Action::getUpDlgOutAction(), {});
}

// --- the other game --------------------------------------------------------------

std::shared_ptr<CrossPromotionDialog> CrossPromotionDialog::create(std::weak_ptr<SceneBase> scene) {
    return made<CrossPromotionDialog>(std::move(scene));
}

void CrossPromotionDialog::init() {
    loadLayout("WorldScene/CrossPromotionDlg.csb");
    setScale(GetDlgScale(sceneName()));
    // Centred across, and one and a half design heights up: with a height of 1000 it waits at y
    // 1500.
    park({gDesignSize.width / 2, gDesignSize.height * 1.5f});
    bindButton("CloseBtn", &CrossPromotionDialog::closeBtnCallback);
    bindButton("DownloadBtn", &CrossPromotionDialog::downloadBtnCallback);
    setLabel("Title", gLanguage["NewGame"]);
    // The button swings between scales 0.78 and 0.8, one second each way. These are absolute
    // scales, so a new base size in the layout needs new numbers here.
    SafeRunAction(control("DownloadBtn"),
                  engine::RepeatForever::create(engine::Sequence::create(
                      {engine::ScaleTo::create(1.f, 0.78f), engine::ScaleTo::create(1.f, 0.8f)})));
}

void CrossPromotionDialog::show(Then then) {
    if (!beginShow()) return;
    then_ = std::move(then);
    // The answer has three states: installed, not installed and unknown. Only a definite true
    // equals true below, so an empty answer reads Download just as false does. On Android the app
    // name comes from AdConfig, and an entry that is not text is passed on as no name.
    std::optional<bool> installed =
        isAndroid() ? isAppInstalled(AdConfig.get("CrossPromotionAppName_Android").isText()
                                         ? std::optional<std::string>(AdConfig.get("CrossPromotionAppName_Android").text())
                                         : std::nullopt)
                    : isAppInstalled(std::string("Quillbarrow"));
    setLabel("BtnLabel", gLanguage[installed == true ? "Play" : "Download"]);
    setPosition(parkAt_);
    // Undoes the hiding of the panel in downloadBtnCallback; without it the dialog would come back
    // empty after a download tap.
    SafeSetVisible(control("Panel"), true);
    runAction(Action::getUpDlgInAction());
}

void CrossPromotionDialog::closeBtnCallback() {
    if (!beginHide()) return;
    // Moved out of the member before the exit starts, so a later show can store its own follow-up
    // without touching this one. The host finishes its closing work first, then the follow-up
    // runs, even if the host has gone by then.
    auto then = std::move(then_);
    std::weak_ptr<DlgHost> weakHost = host();
    runExit(Action::getUpDlgOutAction(), [weakHost, then] {
        if (auto h = weakHost.lock()) h->processDlgOut();
        if (then) then();
    });
}

void CrossPromotionDialog::downloadBtnCallback() {
    if (!beginHide()) return;
    // Stops a drop-in that may still be moving the dialog, since it leaves at once here with no
    // exit move.
    stopAllActions();
    SafeSetVisible(control("Panel"), false);
    endHide({});
    if (isAndroid()) {
        // The click is counted only when the native call succeeded. On iOS and Mac a failed call
        // resumes the game instead.
        if (callAndroid(AndroidAppActivityClass, "downloadGame", "()V").ok)
            Analytics::recEvent("CrossPromotion", "Click", "Count");
    } else if (isIOS() || isMac()) {
        if (callIOS("CrossPromotion", "downloadGame", engine::NativeTable{}).ok) {
            Analytics::recEvent("CrossPromotion", "Click", "Count");
        } else if (auto s = scene()) {
            s->resumeGame();
        }
    }
}
