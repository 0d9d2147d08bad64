/*
 * Fills the timed-sale dialog from the running offer and carries a tap on its buy button through
 * to the purchase. show picks the offer's row and pictures by the stored OnSaleType, and the buy
 * handler reads that value again at the tap. The dialog leaves either through close, which slides
 * it out and then continues the host's chain, or through hide, which parks it at once and does the
 * host's bookkeeping itself. A purchase keeps a fixed order: restore pushed, exit, connecting
 * panel, store request.
 */
#include "WorldScene/SuperSaleDlg.h"

#include <cmath>

#include "Common/Action.h"
#include "Common/Analytics.h"
#include "Common/Purchase.h"
#include "Common/SceneSwitch.h"
#include "Common/RunGlobals.h"
#include "Common/SuperSaleManager.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Conf/SuperSaleConfig.h"
#include "Lang/Language.h"
#include "Lib/DeviceQueries.h"
#include "Lib/NativeBridge.h"
#include "Lib/NodeUtil.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/core/Actions.h"
#include "engine/resources/Sprite.h"

std::string FormatHMS(long long s);

std::shared_ptr<SuperSaleDlg> SuperSaleDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<SuperSaleDlg>(std::move(scene));
}

void SuperSaleDlg::init() {
    openLayout("WorldScene/PromotionDlg.csb", gUpDlgPos);
    bindButton("BtnClose", &SuperSaleDlg::closeDlgBtnClicked);
    bindButton("BtnBuyPromotion", &SuperSaleDlg::buySuperSaleBtnClicked);
    setLabel("Title", gLanguage["FlashSale"]);
    setLabel("DiscountSign", "%");
    setLabel("NoAdText", gLanguage["NoAdsForever"]);
    setLabel("ForeverText", gLanguage["UnlimitedLivesForever"]);
    if (auto node = control("HourImgNode")) node->addChild(engine::Sprite::createWithSpriteFrameName(gRes["SuperSaleHourImg"]));
    if (auto node = control("DiamondImgNode"))
        node->addChild(engine::Sprite::createWithSpriteFrameName(gRes["SuperSaleDiamondImg"]));
    SafeRunAction(control("BtnBuyPromotion"),
                  engine::RepeatForever::create(engine::Sequence::create(
                      {engine::ScaleTo::create(1.f, 0.96f), engine::ScaleTo::create(1.f, 1.f)})));
    SafeRunAction(control("Light"), engine::RepeatForever::create(engine::RotateBy::create(20.f, 360.f)));
}

void SuperSaleDlg::show() {
    if (state_ == State::Open) return;
    const long long type = UserData.integer("OnSaleType");
    // Types 1001 and 1003 have rows of their own; any other value, 0 included, takes Sale2. If the
    // table lacks the row, the labels keep the text they had.
    const char* row = type == 1001 ? "Sale1" : type == 1003 ? "Sale3" : "Sale2";
    if (const SuperSaleOffer* offer = SuperSaleConfig.find("FreshManLowDiscountSale", row)) {
        setLabel("Discount", std::to_string(offer->Discount));
        setLabel("DiamondNum", std::to_string(offer->DiamondNum));
        setLabel("PriceLabel", offer->ShowPrice);
        // The no-ads offer gives no diamonds: no row saying 0 of them.
        SafeSetVisible(control("DiamondRow"), offer->DiamondNum > 0);
    }
    // Exactly one of these three is visible for any type. The dialog is kept between offers, so
    // each is set both ways; otherwise the last offer's picture would stay.
    SafeSetVisible(control("HourImgNode"), type == 1001);
    SafeSetVisible(control("infiniteLives"), type == 1003);
    SafeSetVisible(control("NoAdPanel"), type != 1001 && type != 1003);
    setLabel("Title", gLanguage[type == 1001 ? "BeginnerSale" : "FlashSale"]);
    // Written before the entry motion, so the dialog drops in with the current time.
    setTimer(SuperSaleManager::GetSuperRemainTM());
    if (!beginShow()) return;
    setPosition(gUpDlgPos);
    runAction(Action::getUpDlgInAction());
    active = true;
}

void SuperSaleDlg::setTimer(double secondsLeft) {
    // Over: the label would keep a time from before; it reads zero.
    setLabel("TimerLabel", FormatHMS(secondsLeft > 0 ? static_cast<long long>(secondsLeft) : 0));
}

void SuperSaleDlg::close(Then then) {
    if (!beginHide()) return;
    active = false;
    // The slide may outlast the host, so the callback holds it weakly; with the host gone, `then`
    // is dropped.
    std::weak_ptr<DlgHost> weakHost = host();
    runExit(Action::getUpDlgOutAction(), [weakHost, then] {
        auto h = weakHost.lock();
        if (h) h->endDetourExit(then);
    });
}

void SuperSaleDlg::hide() {
    // Only an open dialog: one on its way out (to the store's panel) ends
    // as its exit says.
    if (state_ != State::Open) return;
    active = false;
    // A drop-in still running would go on moving the dialog after it is parked, so the actions
    // stop first.
    stopAllActions();
    state_ = State::Parked;
    park(gUpDlgPos);
    auto h = std::dynamic_pointer_cast<WorldSceneUI>(host());
    if (!h) return;
    // hide runs no exit, so the nest entry and the mask are given back by hand, before the next
    // dialog or walk starts.
    h->removeDlgNest();
    h->removeBlackMask();
    // What waited for this dialog to close (the next queued dialog, a
    // pending walk) goes on.
    h->openNextOrWalk();
}

void SuperSaleDlg::closeDlgBtnClicked() {
    if (!isOpen()) return;
    close();
}

void SuperSaleDlg::buySuperSaleBtnClicked() {
    if (!isOpen()) return;
    auto h = host();
    if (!h) return;
    const int type = static_cast<int>(UserData.integer("OnSaleType"));
    gPurchaseType = type;
    // Recorded before the checks below, so taps that end in the info panel count too.
    Analytics::recEventValue("ClickSuperSale", type);
    const auto id = Purchase::productId(type);
    // The desktops have no store: the offer is granted as soon as the
    // connecting panel is in.
    const bool grantAtOnce = Config.get("FREE_PURCHASE").isTrue() || isMac() || isWindows();
    if (grantAtOnce) {
        if (!id) return;
        buyThroughStore(type, *id, true);
        return;
    }
    // Any answer but a plain true counts as no billing.
    if (isAndroid() && isInAppBillingAvailable() != true) {
        h->showInfoDlg(gLanguage["ShopNotAvailable"]);
        return;
    }
    // Past this check the product id is known to exist, so it can be dereferenced below.
    if (!id || !(isAndroid() || isIOS())) {
        h->showInfoDlg(gLanguage["ShopNotAvailable"]);
        return;
    }
    // A tap while another purchase runs does nothing.
    if (!Purchase::begin(type)) return;
    buyThroughStore(type, *id, false);
}

void SuperSaleDlg::buyThroughStore(int type, const std::string& productId, bool grantAtOnce) {
    auto h = host();
    if (!h) return;
    // A failure's OK reopens the diamond shop, a success's OK ends the chain.
    h->addRestore("BuyDiamondDlg");
    std::weak_ptr<DlgHost> weakHost = h;
    // Type and id are copied into the callbacks, since they run after this call has returned.
    close([weakHost, type, productId, grantAtOnce] {
        auto host = weakHost.lock();
        if (!host) return;
        host->showPurchaseConnectDlg([type, productId, grantAtOnce] {
            Purchase::requestStore(type, productId);
            // Reported after the request, through the same callback a store answer would take.
            if (grantAtOnce) nativePurchaseCallback("success");
        });
    });
}
