// The level's dialog host: the count, the one mask, the restore stack, the
// show operations of the level's dialogs, the lesson mask with its
// spotlight and the lesson hand.
#include <algorithm>

#include "Common/Analytics.h"
#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "Common/SceneSwitch.h"
#include "Common/UserData.h"
#include "Conf/BoosterConfig.h"
#include "Conf/Config.h"
#include "GameScene/BoosterUnlockDlg.h"
#include "GameScene/FBLevelUpShare.h"
#include "GameScene/FBNewRecordShare.h"
#include "GameScene/GameAnim.h"
#include "GameScene/GameFailDlg.h"
#include "GameScene/GameLogic.h"
#include "GameScene/GameSceneUI.h"
#include "GameScene/GameWinDlg.h"
#include "GameScene/QuitLevelDlg.h"
#include "GameScene/RetryDlg.h"
#include "GameScene/SuperStreakQuitDlg.h"
#include "Lang/Language.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "MaskLayer.h"
#include "Widgets/BuyBoosterDlg.h"
#include "Widgets/BuyMultiBoosterDlg.h"
#include "Widgets/InfoDlg.h"
#include "Widgets/SettingWidget.h"
#include "WorldScene/FBInviteFriendsDialog.h"
#include "WorldScene/SuperStreakDlg.h"
#include "engine/core/Actions.h"
#include "engine/core/ClippingNode.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutNode.h"
#include "engine/ui/Text.h"

namespace {

int dlgZ() { return Config.integer("DLG_Z"); }

// The settings fan stands in the host above the bars and its own mask
// (UI_ZORDER + 1) and below the dimming and lesson masks, so that every
// dialog and its mask lie over it.
constexpr int kFanBelowMasks = 10;

}  // namespace

int GameSceneUI::maskZOrder() const { return Config.integer("UI_BLACK_MASK_Z"); }

void GameSceneUI::removeDlgNest() {
    if (dlgNest <= 0) {
        // Every lowering pairs with one raising; a stray one must not take
        // the count below 0, where the back key would stay off for good.
        Log::w("GameSceneUI: a dialog closed with no dialog open; the count stays 0");
        dlgNest = 0;
        return;
    }
    DlgHost::removeDlgNest();
}

void GameSceneUI::foldSettingFan() {
    // Only the open fan's mask stands below the dialogs' place.
    if (settingWidget && maskLayer && !clip && maskLayer->getLocalZOrder() != maskZOrder())
        settingWidget->closeSettingWidget();
}

void GameSceneUI::addBlackMask(bool swallow) {
    // The open fan's mask lies under the fan: a dialog folds the fan and puts
    // its own mask over it.
    foldSettingFan();
    DlgHost::addBlackMask(swallow);
}

void GameSceneUI::removeBlackMask() {
    DlgHost::removeBlackMask();
    if (!clip) return;
    // The lesson mask lives in the clip; with the clip it leaves the slot.
    if (maskLayer && maskLayer->getParent() == clip.get()) maskLayer.reset();
    clip->removeFromParent();
    clip.reset();
}

void GameSceneUI::addTeachBlackMask(const std::string& nodeName, engine::Vec2 bubble) {
    if (nodeName.empty()) return;
    engine::Vec2 place{0, 0};
    engine::Size size{100, 100};
    if (nodeName == "bubble") {
        place = bubble;
    } else if (auto control = bottomUI ? UILoader::seekNodeByName(bottomUI, nodeName) : nullptr) {
        // Where the control is drawn, in the host's space (the bottom bar's
        // slots move on tall frames).
        place = convertToNodeSpace(control->convertToWorldSpaceAR({}));
        size = control->getContentSize();
        size.width *= control->getScaleX();
        size.height *= control->getScaleY();
    }
    // A lesson that starts while the settings fan is open (a falling bubble
    // filling a bottle) folds the fan and lights its own spot.
    foldSettingFan();
    if (!maskLayer) {
        clip = engine::ClippingNode::create();
        clip->setInverted(true);
        clip->setAlphaThreshold(0);
        addChild(clip, maskZOrder());
        maskLayer = MaskLayer::create(125, false);
        clip->addChild(maskLayer);
    }
    if (!clip) {
        // A dialog's mask holds the slot: the lesson shows without its
        // spotlight.
        Log::w("GameSceneUI: a lesson spotlight was asked for while a dialog's mask is up");
        return;
    }
    auto stencil = engine::Node::create();
    auto hole = engine::Sprite::create("Masks/180x180.png");
    // The picture is stretched to the spot: a sprite draws its picture at
    // its own size, whatever its content size says.
    const engine::Size natural = hole->getContentSize();
    if (natural.width > 0 && natural.height > 0) {
        hole->setScaleX(size.width / natural.width);
        hole->setScaleY(size.height / natural.height);
    }
    stencil->addChild(hole);
    stencil->setPosition(place);
    clip->setStencil(stencil);
}

void GameSceneUI::showTeachHand() {
    auto hand = engine::ui::loadLayout("GameScene/TeachOp.csb");
    hand->setPosition(gDesignSize.width / 2, gDesignSize.height / 2);
    addChild(hand, dlgZ() + 1);
    hand->gotoFrameAndPlay(0, 120, true);
    teachOpHand = hand;
}

void GameSceneUI::showInfoDlg(const std::string& text) { dialog(infoDlg, dlgZ()).show(text); }

bool GameSceneUI::canEnterSetting() const { return dlgNest == 0 && GameLogic.canEnterSetting(); }

void GameSceneUI::onMaskTouchEnded() {
    if (settingWidget) settingWidget->closeSettingWidget();
}

void GameSceneUI::showLevelNotLoaded(const std::string& text) {
    leaveWhenClosed_ = true;
    showInfoDlg(text);
}

void GameSceneUI::processDlgOut() {
    DlgHost::processDlgOut();
    if (leaveWhenClosed_ && dlgNest == 0) {
        leaveWhenClosed_ = false;
        SwitchScene("WorldScene");
    }
}

// --- the settings fan --------------------------------------------------------------

void GameSceneUI::addSettingWidget() {
    if (settingWidget) return;
    settingWidget = SettingWidget::create(scene_);
    addChild(settingWidget, maskZOrder() - kFanBelowMasks);
}

// --- restores and the shops -------------------------------------------------------

bool GameSceneUI::reopenDlg(const std::string& name) {
    if (name == "EnterDlg") {
        showRetryDlg();
    } else if (name == "FailDlg") {
        if (!gameFailDlg) return false;
        gameFailDlg->reappear();
    } else if (name == "BuyBoosterDlg") {
        showBuyBoosterDlg(GlobalData.get("PurchasingBooster").text(""));
    } else if (name == "BuyMultiBoosterDlg") {
        showBuyMultiBoosterDlg(GlobalData.get("PurchasingBooster").text(""));
    } else if (name == "BuyDiamondDlg") {
        showBuyDiamondDlg();
    } else {
        return DlgHost::reopenDlg(name);
    }
    return true;
}

void GameSceneUI::showBuyBoosterDlg(const std::string& name) {
    const int skill = skillIndexOf(name);
    dialog(buyBoosterDlg, dlgZ()).show(name, [skill] { GameLogic.fillSkill(skill); });
}

void GameSceneUI::showBuyMultiBoosterDlg(const std::string& name) {
    const int slot = BuyMultiBoosterDlg::reportSlot(name);
    dialog(buyMultiBoosterDlg, dlgZ()).show(name, [slot] { GameLogic.addBooster_purchase(slot); });
}

void GameSceneUI::setStartBoosterNum(const std::string& name) {
    if (!retryDlg) return;
    if (name == "Add5Ball") retryDlg->setStartBooster1(static_cast<int>(UserData.integer("Add5Ball")));
    else if (name == "RandomFillOneSkill")
        retryDlg->setStartBooster2(static_cast<int>(UserData.integer("RandomFillOneSkill")));
}

void GameSceneUI::addWatchVideoMove() { GameLogic.addWatchVideoMove(); }

void GameSceneUI::showSuperStreakDlg(const std::string& status) {
    dialog(superStreakDlg, dlgZ()).show(status, [] { GameLogic.unlockBooster(); });
}

void GameSceneUI::showSuperStreakQuitDlg(bool afterFail) {
    dialog(superStreakQuitDlg, dlgZ())
        .show(afterFail, [afterFail] { GameLogic.gameFinishRecData(afterFail ? 2 : 3); },
              [] { GameLogic.purchaseContinue(GameLogicObject::ContinuePrice::Full); });
}

// --- the level's dialogs ------------------------------------------------------------

void GameSceneUI::showQuitDlg() {
    std::weak_ptr<GameSceneUI> weak = std::static_pointer_cast<GameSceneUI>(shared_from_this());
    // Quit leaves a running level; one already decided (a kitten or star
    // still on its way when the dialog opened won it) only closes it.
    dialog(quitLevelDlg, dlgZ()).show([weak] {
        if (auto self = weak.lock(); self && !GameLogic.levelComplete) self->giveUpLevel(3);
    });
}

void GameSceneUI::closeQuitDlg() {
    if (quitLevelDlg) quitLevelDlg->vanish();
}

void GameSceneUI::showGameWinDlg(int stars, long long score) {
    dialog(gameWinDlg, dlgZ()).show(gCurrentLevel, stars, score, [] { GameLogic.unlockBooster(); });
}

void GameSceneUI::showGameFailDlg() {
    dialog(gameFailDlg, dlgZ())
        .show([] { GameLogic.purchaseTimeout = true; },
              [] { GameLogic.purchaseContinue(GameLogicObject::ContinuePrice::Offer); });
}

void GameSceneUI::hideGameFailDlg(Then then) {
    if (gameFailDlg) gameFailDlg->hide(std::move(then));
    else if (then) then();
}

void GameSceneUI::showRetryDlg() { dialog(retryDlg, dlgZ()).show(); }

void GameSceneUI::showBoosterUnlockDlg(const std::string& name) {
    dialog(boosterUnlockDlg, dlgZ()).show(name, [] { GameLogic.facebookShareProcess(); });
}
void GameSceneUI::showInviteFriendDlg() { dialog(inviteFriendsDlg, 1000).show(); }
void GameSceneUI::showLevelUp(const std::vector<FBShareRow>& rows, int level) { dialog(levelUpShare, 200).show(rows, level); }
void GameSceneUI::showNewRecord(const std::vector<FBShareRow>& rows, int level) {
    dialog(newRecordShare, 200).show(rows, level);
}

void GameSceneUI::giveUpLevel(int result) {
    if (UserData.integer("StreakWinCount") > 0) {
        showSuperStreakQuitDlg(result == 2);
        return;
    }
    Analytics::recFailLevel(gCurrentLevel);
    showRetryDlg();
    GameLogic.gameFinishRecData(result);
}
