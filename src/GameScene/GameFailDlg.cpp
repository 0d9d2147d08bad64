/*
 * Runs the offer to continue after a loss: the price stays at the discount for a countdown, then
 * switches to the full price. init fills the texts once; show stores the two callbacks and starts
 * a one-second timer, whose last tick raises the price and calls discountOver_. The buttons hide
 * the dialog first and then pass control on, to buy_ or to the host scene. Hiding does not stop
 * the timer by itself, so both button handlers stop it separately.
 */
#include "GameScene/GameFailDlg.h"

#include "Common/Action.h"
#include "Common/Ad.h"
#include "Common/Analytics.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "GameScene/GameSceneUI.h"
#include "Lang/Language.h"
#include "Lib/NodeUtil.h"
#include "engine/core/Actions.h"

namespace {

constexpr int kDiscountSeconds = 8;

}  // namespace

std::shared_ptr<GameFailDlg> GameFailDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<GameFailDlg>(std::move(scene));
}

void GameFailDlg::init() {
    // Not scaled on any frame; the close button keeps to the panel's corner
    // (on wide frames too, where the panel does not grow).
    loadLayout("GameScene/GameFailDlg.csb");
    park({gDesignSize.width / 2, gDesignSize.height / 2});
    bindButton("BtnBuy", &GameFailDlg::btnBuyClicked);
    bindButton("BtnClose", &GameFailDlg::btnCloseClicked);
    setLabel("Title", gLanguage["OutOfMoves"]);
    setLabel("Tip", gLanguage["KeepTrying"]);
    setLabel("LabelBuy", gLanguage["Buy"]);
    // The price the discount charges is the one shown.
    setLabel("Price", std::to_string(Config.integer("PURCHASE_CONTINUE_DISCOUNT_PRICE")));
    if (auto buy = control("BtnBuy")) buy->runAction(Action::getButtonStandbyAction());
    SafeSetVisible(control("TopBuyDiamond"), false);
}

void GameFailDlg::show(Then discountOver, Then buy) {
    if (!beginShow()) return;
    discountOver_ = std::move(discountOver);
    buy_ = std::move(buy);
    secondsLeft_ = kDiscountSeconds;
    // A countdown that ran out earlier left the full price in this label, so each new offer writes
    // the discount again.
    setLabel("Price", std::to_string(Config.integer("PURCHASE_CONTINUE_DISCOUNT_PRICE")));
    setLabel("DiscountTM", std::to_string(secondsLeft_));
    SafeSetVisible(control("DiscountTM"), true);
    SafeSetVisible(control("Clock"), true);
    // hide leaves the countdown on, so an earlier one may still run; with two timers the seconds
    // would go by too fast.
    stopDiscount();
    // The timer holds a weak pointer, so a pending tick neither keeps the dialog alive nor reaches
    // a dead one.
    std::weak_ptr<GameFailDlg> weak = std::static_pointer_cast<GameFailDlg>(shared_from_this());
    discountTimer_ = schedule([weak](float) {
        if (auto d = weak.lock()) d->discountTick();
    }, 1);
    if (auto badge = control("TopBuyDiamond")) {
        badge->stopAllActions();
        badge->setVisible(true);
        badge->setScale(0.8f);
        badge->runAction(
            engine::Sequence::create({engine::ScaleTo::create(0.08f, 1.05f), engine::ScaleTo::create(0.12f, 1)}));
    }
    setLabel("TopDiamondNum", std::to_string(UserData.integer("Gold")));
}

// Seven ticks count 8 down to 1 and the eighth ends the offer. The callback comes last, when
// secondsLeft_ is 0 and discountRunning() is already false.
void GameFailDlg::discountTick() {
    if (secondsLeft_ > 1) {
        setLabel("DiscountTM", std::to_string(--secondsLeft_));
        return;
    }
    secondsLeft_ = 0;
    setLabel("Price", std::to_string(Config.integer("PURCHASE_CONTINUE_PRICE")));
    SafeSetVisible(control("Clock"), false);
    SafeSetVisible(control("DiscountTM"), false);
    stopDiscount();
    if (discountOver_) discountOver_();
}

void GameFailDlg::stopDiscount() {
    if (discountTimer_) unschedule(discountTimer_);
    discountTimer_ = 0;
}

void GameFailDlg::vanish() {
    if (beginHide()) endHide([] {});
}

void GameFailDlg::hide(Then then) {
    vanish();
    // Right after, as an action of the dialog.
    runAction(engine::Sequence::create({engine::DelayTime::create(0), engine::CallFunc::create([then] {
                                            if (then) then();
                                        })}));
}

void GameFailDlg::reappear() { beginShow(); }

void GameFailDlg::btnBuyClicked() {
    if (!isOpen()) return;
    vanish();
    Analytics::recEventValue("AddMoreTenStep", 1);
    // secondsLeft_ keeps its value, so after Buy a nonzero secondsLeft() still tells that the
    // discount had not run out, though discountRunning() is false.
    stopDiscount();
    if (buy_) buy_();
}

void GameFailDlg::btnCloseClicked() {
    if (!isOpen()) return;
    Ad::ShowInterstitial(InterstitialPlace::AddMoveDlgClose);
    vanish();
    if (auto h = std::dynamic_pointer_cast<GameSceneUI>(host())) h->giveUpLevel(2);
    stopDiscount();
    Analytics::recEventValue("AddMoreTenStep_CloseBtn", 1);
}
