// The map's dialog host: the closing step with the queue and the pending
// walk, the restore stack's reopening, the lesson mask and spotlight, the
// achievement banners and the show operation of every map dialog.
#include <functional>
#include <string>
#include <vector>

#include "Common/GlobalData.h"
#include "Common/LifeManager.h"
#include "Common/SuperSaleManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "GameScene/TeachDlg.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"
#include "Lib/NodeUtil.h"
#include "MaskLayer.h"
#include "Widgets/InfoDlg.h"
#include "WorldScene/AchievementBoard.h"
#include "WorldScene/EnterDlg.h"
#include "WorldScene/LifeDialogs.h"
#include "WorldScene/SuperSaleDlg.h"
#include "WorldScene/LotteryDialog.h"
#include "WorldScene/MapDialogs.h"
#include "WorldScene/QuitGameDlg.h"
#include "WorldScene/SideDlg.h"
#include "WorldScene/SuperStreakDlg.h"
#include "WorldScene/SuperStreakStartDlg.h"
#include "WorldScene/Task.h"
#include "WorldScene/WorldScene.h"
#include "WorldScene/UnlockDlg.h"
#include "WorldScene/FBAskForLifeDialog.h"
#include "WorldScene/FBInviteFriendsDialog.h"
#include "Widgets/ConnectFacebookDlg.h"
#include "WorldScene/WorldSceneUI.h"

namespace {

int dlgZ() { return static_cast<int>(Config.integer("DLG_Z")); }
// The achievement banner stands above the dialogs.
constexpr int kBannerOverDialogs = 15;
// The prize wheel stands above the dialogs, under the top bar it raises.
constexpr int kLotteryZ = 1000;

}  // namespace

int WorldSceneUI::maskZOrder() const { return static_cast<int>(Config.integer("UI_BLACK_MASK_Z")); }

void WorldSceneUI::processDlgOut() {
    if (restoreCount == 0) {
        removeDlgNest();
        removeBlackMask();
    }
    openNextOrWalk();
}

void WorldSceneUI::openNextOrWalk() {
    // A name no dialog answers to is passed over, so the queue drains and the
    // pending walk still comes.
    while (!GlobalData.OpenDlgList.isEmpty()) {
        auto next = GlobalData.OpenDlgList.deQueue();
        if (next && showDialog(*next)) return;
        Log::w("WorldSceneUI: no dialog \"%s\" to open from the queue", next ? next->c_str() : "");
    }
    if (GlobalData.get("MoveForward").isTrue()) {
        GlobalData["MoveForward"] = false;
        if (auto s = mapScene()) s->doMoveForward();
    }
}

void WorldSceneUI::removeForwardMask() {
    if (!forwardMaskLayer) return;
    forwardMaskLayer->removeFromParent();
    forwardMaskLayer.reset();
}

bool WorldSceneUI::reopenDlg(const std::string& name) {
    if (name == "EnterDlg") {
        showEnterDlg(lvToEnter);
        return true;
    }
    if (name == "BuyMultiBoosterDlg") {
        showBuyMultiBoosterDlg(GlobalData.get("PurchasingBooster").text(""));
        return true;
    }
    if (name == "BuyLifeDlg") {
        showBuyLifeDlg();
        return true;
    }
    if (name == "BuyDiamondDlg") {
        showBuyDiamondDlg();
        return true;
    }
    if (name == "BuyBoosterDlg") {
        showBuyBoosterDlg(GlobalData.get("PurchasingBooster").text(""));
        return true;
    }
    if (name == "UnlockDlg") {
        showUnlockDlg(lvToEnter);
        return true;
    }
    return DlgHost::reopenDlg(name);
}

void WorldSceneUI::showInfoDlg(const std::string& text) { dialog(infoDlg, 99999).show(text); }
void WorldSceneUI::showQuitDlg() { dialog(quitDlg, 1200).show(); }

void WorldSceneUI::onMaskTouchEnded() {
    if (sideDlgActive()) hideMessageDlg();
}

bool WorldSceneUI::sideDlgActive() const { return sideDlg && sideDlg->sideDlgActive; }

void WorldSceneUI::hideMessageDlg() {
    if (sideDlg) sideDlg->hide();
}

void WorldSceneUI::addTeachBlackMask() {
    // Invisible, and touches pass: the lesson's spotlight does the dimming.
    if (maskLayer) return;
    std::weak_ptr<WorldSceneUI> weak = std::static_pointer_cast<WorldSceneUI>(shared_from_this());
    maskLayer = MaskLayer::create(0, false, [weak] {
        if (auto self = weak.lock()) self->onMaskTouchEnded();
    });
    addChild(maskLayer, maskZOrder());
}

void WorldSceneUI::showTextTeachDlg(const std::string& lesson) {
    addTeachBlackMask();
    teachShowing_ = true;
    if (!teachDlg) {
        teachDlg = TeachDlg::createTeachDlg(scene_);
        addChild(teachDlg, dlgZ() + 1);
    }
    teachDlg->showTextTeachDlg(lesson);
}

void WorldSceneUI::resetShape() {
    if (!clip) return;
    clip->setStencil(engine::Node::create());
    clip->setAlphaThreshold(0);
}

void WorldSceneUI::removeTeach() {
    teachShowing_ = false;
    if (clip) clip->setVisible(false);
    if (teachDlg) teachDlg->setVisible(false);
}

void WorldSceneUI::addWatchVideoMove() {
    LifeManager::addUserLife(1);
    updateUI();
    if (buyLifeDlg) buyLifeDlg->playRewardVideoCallback();
}

bool WorldSceneUI::showDialog(const std::string& name) {
    if (name == "SuperSaleDlg") showSuperSaleDlg();
    else if (name == "CrossPromotionDlg") showCrossPromotionDlg();
    else if (name == "SuperStreakStartDlg") showSuperStreakStartDlg();
    else if (name == "SuperStreakDlg") showSuperStreakDlg("show");
    else if (name == "NewEpisodeStartDlg") showNewEpisodeStartDlg();
    else if (name == "RateDlg") showHavingFunDlg();
    else if (name == "ConnectFacebookDlg") showConnectFacebookDlg();
    else return false;
    return true;
}

void WorldSceneUI::achievementBoardList(std::vector<int> kinds) {
    if (kinds.empty()) return;
    dialog(achievementBoard, dlgZ() + kBannerOverDialogs);
    // One banner for each kind, 2.5 s apart; a banner asked for while the
    // last still slides waits for it.
    std::weak_ptr<AchievementBoard> board = achievementBoard;
    for (size_t i = 0; i < kinds.size(); ++i) {
        auto show = [board, kind = kinds[i]] {
            if (auto b = board.lock()) b->show(false, kind);
        };
        if (i == 0) show();
        else delayCall(2.5f * static_cast<float>(i), show, shared_from_this());
    }
}

void WorldSceneUI::showEnterDlg(int level) {
    if (enterDlg && enterDlg->isOpen()) {
        // Already up (a walk ended under it): it stays, counted once, and
        // shows the level the flag has reached.
        enterDlg->showLevel(level);
        removeForwardMask();
        return;
    }
    if (enterDlg && enterDlg->handingOver()) {
        // On its way to the booster-pack shop: taken back now, the shop's
        // restore entry would never be popped. The restore brings it back
        // for lvToEnter.
        removeForwardMask();
        return;
    }
    dialog(enterDlg, dlgZ()).show(level);
}

void WorldSceneUI::showHavingFunDlg() {
    dialog(havingFunDlg, dlgZ()).show();
}

void WorldSceneUI::showRateDlg() {
    dialog(rateDlg, dlgZ()).show();
}

void WorldSceneUI::showNewEpisodeStartDlg() {
    dialog(newEpisodeStartDlg, dlgZ()).show();
}

void WorldSceneUI::showNoMoreLevelDlgDlg() {
    dialog(noMoreLevelDlg, dlgZ()).show();
}

void WorldSceneUI::showCrossPromotionDlg(std::function<void()> then) {
    if (isWindows()) {
        // The dialog is not made on this platform.
        if (then) then();
        return;
    }
    dialog(crossPromotionDialog, 1000).show(std::move(then));
}

void WorldSceneUI::showBuyLifeDlg() {
    dialog(buyLifeDlg, dlgZ()).show();
    // Also when it was up already: a walk that ended here leaves no mask.
    removeForwardMask();
}

void WorldSceneUI::showMineDlg() { dialog(mineDlg, dlgZ()).show(); }

void WorldSceneUI::showLotteryDlg(std::function<void()> then) {
    if (hasDlgActive()) {
        // Refused; a walk that ended here must not leave its mask up.
        removeForwardMask();
        return;
    }
    auto& wheel = dialog(lotteryDialog, kLotteryZ);
    wheel.root = std::static_pointer_cast<WorldSceneUI>(shared_from_this());
    wheel.scene = mapScene();
    IncreaseTopUIZOrder();
    wheel.show(std::move(then));
}

void WorldSceneUI::ShowTask(std::function<void()> then) { dialog(task, dlgZ()).Show(std::move(then)); }

void WorldSceneUI::showSuperSaleDlg() {
    if (UserData.num("OnSaleStartTM") <= 0 || SuperSaleManager::GetSuperRemainTM() <= 0) {
        // The offer ended while its dialog waited in the queue: nothing to
        // sell, the queue goes on.
        openNextOrWalk();
        return;
    }
    dialog(superSaleDlg, dlgZ() + 100).show();
}
void WorldSceneUI::showSuperStreakStartDlg() { dialog(superStreakStartDlg, Config.integer("DLG_Z")).show(); }
void WorldSceneUI::showSuperStreakDlg(const std::string& status) {
    dialog(superStreakDlg, Config.integer("DLG_Z")).show(status);
}
void WorldSceneUI::showUnlockDlg(int level) { dialog(unlockDlg, dlgZ()).show(level); }

void WorldSceneUI::showAskForLifeDlg() { dialog(askForLifeDlg, 1001).show(); }
void WorldSceneUI::showInviteFriendDlg() { dialog(inviteFriendsDlg, 1000).show(); }
void WorldSceneUI::showConnectFacebookDlg() { dialog(connectFacebookDlg, dlgZ()).show(); }

void WorldSceneUI::updateEpisodeUnlock() {
    if (unlockDlg) unlockDlg->updateEpisodeUnlock();
}

int WorldSceneUI::purchaseConnectZ() const { return dlgZ() + 10; }
