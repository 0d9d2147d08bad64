/*
 * Runs the diamond shop, filling its labels from the shop table and sending each tap down one of
 * two paths. The remove-banner item is paid on the spot from the balance in UserData. The other
 * items go to the platform store: the shop slides out, the host puts up the connecting panel, and
 * then the request or a restore is sent. The store steps hold weak pointers, so a dialog or host
 * that goes away in between ends the chain quietly.
 */
#include "Widgets/BuyDiamondDlg.h"

#include <memory>

#include "Common/Action.h"
#include "Common/Ad.h"
#include "Common/Analytics.h"
#include "Common/DlgHost.h"
#include "Common/GlobalData.h"
#include "Common/Purchase.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Lang/Language.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"
#include "Lib/NodeUtil.h"
#include "Widgets/ShopBalanceBadge.h"
#include "engine/core/Actions.h"
#include "engine/ui/Widget.h"

namespace {

// Looks the row up by its key, so n = 3 searches for "Diamond3". The result points into
// Config.Shop and is null when the table has no such row, which callers must check.
const ShopRow* shopRow(int n) {
    const std::string key = "Diamond" + std::to_string(n);
    for (const auto& row : Config.Shop)
        if (row.key == key) return &row;
    return nullptr;
}

// A table without the row still gives a price, 30 diamonds, so the item can be sold either way.
int removeBannerPrice() {
    const ShopRow* row = shopRow(Purchase::kRemoveBanner);
    return row ? static_cast<int>(row->Price) : 30;
}

// Whether this platform's store sells for money from the shop.
bool storeSells() { return isAndroid() || isIOS(); }

}  // namespace

std::shared_ptr<BuyDiamondDlg> BuyDiamondDlg::create(std::weak_ptr<SceneBase> scene) {
    return made<BuyDiamondDlg>(std::move(scene));
}

void BuyDiamondDlg::init() {
    // The layout waits one design width to the left, where the slide-in from the left picks it up.
    openLayout("Common/BuyDiamondDlg.csb", {-gDesignSize.width, gDesignSize.height / 2 - 30});
    bindButton("CancelBuyDiamondDlg", &BuyDiamondDlg::closeBtnClicked);
    setLabel("Title", gLanguage["Shop"]);
    // The button callbacks stay with the dialog's own widgets; a strong pointer in them would let
    // the dialog keep itself alive.
    std::weak_ptr<BuyDiamondDlg> weak = std::static_pointer_cast<BuyDiamondDlg>(shared_from_this());
    for (int i = 1; i <= 7; ++i) {
        bindWidget("Buy" + std::to_string(i), [weak, i] {
            if (auto self = weak.lock()) self->buyDiamondBtnClicked(i);
        });
    }
    for (int i = 1; i <= 6; ++i) {
        const ShopRow* row = shopRow(i);
        // A missing row leaves the layout's own texts for that item.
        if (!row) continue;
        setLabel("Price" + std::to_string(i), row->ShowPrice);
        // Row 6's amount is the name of the item.
        setLabel("GoldNum" + std::to_string(i),
                 row->DiamondNum.isText() ? gLanguage["NoBanner"] : std::to_string(row->DiamondNum.toInt()));
    }
    setLabel("NoAdsLabel", gLanguage["NoAds"]);
    // Packs for money only where a store sells them; the rest stays bright.
    for (int i = 1; i <= 5; ++i)
        if (auto b = control<engine::ui::Widget>("Buy" + std::to_string(i))) b->setBright(storeSells());
    if (auto b = control<engine::ui::Widget>("Buy7")) b->setBright(storeSells());
    const bool noAds = UserData.on("BuyNoads");
    // Remove ads includes the banner, so BuyNoads alone marks both items as owned.
    showOwnedMarks(UserData.on("BuyNoBanner") || noAds, noAds);
    ShopBalanceBadge::prepare(control("TopBuyDiamond"));
}

// Each item has a buy button and an owned mark, and exactly one of the two is visible.
void BuyDiamondDlg::showOwnedMarks(bool banner, bool ads) {
    SafeSetVisible(control("Buy6"), !banner);
    SafeSetVisible(control("Sprite6"), banner);
    SafeSetVisible(control("Buy7"), !ads);
    SafeSetVisible(control("Sprite7"), ads);
}

void BuyDiamondDlg::show() {
    if (!beginShow()) return;
    // Only the remove-ads pair follows the record at every show.
    const bool noAds = UserData.on("BuyNoads");
    SafeSetVisible(control("Buy7"), !noAds);
    SafeSetVisible(control("Sprite7"), noAds);
    // The balance may have changed since the last show, so the label is read afresh.
    setLabel("TopDiamondNum", std::to_string(UserData.integer("Gold")));
    // The badge stays out of sight during the slide; the arrival step handed to the slide takes
    // care of it.
    SafeSetVisible(control("TopBuyDiamond"), false);
    const bool inLevel = sceneName() == "GameScene";
    runAction(Action::getLeftDlgInAction1(ShopBalanceBadge::onArrival(control("TopBuyDiamond"), inLevel)));
    Ad::showNativeAd();
}

void BuyDiamondDlg::hide(Then then) {
    if (!beginHide()) return;
    SafeSetVisible(control("TopBuyDiamond"), false);
    // The closing step captures the host and not the dialog, so it has no need of this object when
    // the slide ends.
    auto h = host();
    runExit(Action::getLeftDlgOutAction(), [h, then] {
        if (h) h->endDetourExit(then);
    });
}

void BuyDiamondDlg::closeBtnClicked() {
    // A tap on a shop that is not open must not ask for an interstitial.
    if (!isOpen()) return;
    hide();
    Ad::ShowInterstitial(2);
    Ad::closeNativeAd();
}

void BuyDiamondDlg::buyDiamondBtnClicked(int type) {
    if (!isOpen()) return;
    // Counted before any check of balance or store, so the event stands for taps and not for
    // purchases.
    Analytics::recEventValue("Buy" + std::to_string(type), 1);
    // Handled before the store check because this item costs diamonds and needs no store.
    if (type == Purchase::kRemoveBanner) {
        buyRemoveBanner();
        return;
    }
    if (!storeSells()) return;
    auto id = Purchase::productId(type);
    // Purchase::begin comes last, so it is asked only for a type that has a product id; a refusal
    // leaves the shop open.
    if (!id || !Purchase::begin(type)) return;
    storePurchase(type, *id);
}

void BuyDiamondDlg::buyRemoveBanner() {
    auto h = host();
    if (!h) return;
    const int price = removeBannerPrice();
    // A balance equal to the price is enough: at a price of 30, 30 diamonds buy the item, while 29
    // bring the tip and leave the shop open.
    if (UserData.integer("Gold") < price) {
        h->showTip(gLanguage["DiamondsNotEnough"]);
        return;
    }
    // The item first, unflushed: the balance's flush commits both, so the
    // diamonds never go without the item.
    UserData.saveBool("BuyNoBanner", "BuyNoBanner", true, JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
    h->provideDiamond(-price);
    setLabel("TopDiamondNum", std::to_string(UserData.integer("Gold")));
    Analytics::recEventValue("BuyRemoveBanner_Succ", 1);
    h->showTip(gLanguage["BuyRemoveBannerSuccess"]);
    SafeSetVisible(control("Buy6"), false);
    SafeSetVisible(control("Sprite6"), true);
    Ad::setJbuyNoAds(true);
}

void BuyDiamondDlg::storePurchase(int type, const std::string& productId) {
    auto h = host();
    if (!h) return;
    // The entry has to be pushed before hide, which runs its `then` only with a restore pending;
    // without it the connecting panel would not follow.
    h->addRestore("BuyDiamondDlg");
    std::weak_ptr<BuyDiamondDlg> weak = std::static_pointer_cast<BuyDiamondDlg>(shared_from_this());
    std::weak_ptr<DlgHost> weakHost = h;
    hide([weak, weakHost, type, productId] {
        auto host = weakHost.lock();
        if (!host) return;
        host->showPurchaseConnectDlg([weak, type, productId] {
            if (auto self = weak.lock()) self->doBuyDiamond(type, productId);
        });
    });
}

void BuyDiamondDlg::doBuyDiamond(int type, const std::string& productId) {
    // On Android, remove ads becomes a restore when IsRestorePurchase is set; all else is
    // requested from the store by product id.
    if (type == Purchase::kRemoveAds && isAndroid() && GlobalData.get("IsRestorePurchase").isTrue()) {
        restorePurchase();
        return;
    }
    Purchase::requestStore(type, productId);
}

void BuyDiamondDlg::restorePurchase() {
    initBuyItemCallFunc();
    // Shared because `finish` is copied into both the native callback and the timeout. The first
    // to answer sets the flag and the other does nothing: after "complete" at 20 seconds, the
    // timeout at 60 is ignored.
    auto answered = std::make_shared<bool>(false);
    std::weak_ptr<DlgHost> weakHost = host();
    auto finish = [weakHost, answered](bool ok) {
        if (*answered) return;
        *answered = true;
        if (ok) {
            // Flushed and told to the ad layer: a restore is a purchase the
            // player already owns.
            UserData.saveBool("BuyNoads", "BuyNoads", true, JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
            Ad::setJbuyNoAds(true);
        }
        // The ownership is already saved here, so a host that is gone costs only the result panel.
        auto h = weakHost.lock();
        if (!h) return;
        std::weak_ptr<DlgHost> w = h;
        // The result panel waits until the connecting panel is away.
        h->hidePurchaseConnectDlg([w, ok] {
            if (auto host = w.lock()) ok ? host->showRestoreSuccessDlg() : host->showRestoreFailDlg();
        });
    };
    callAndroid(AndroidShopMgr, "restorePurchase", "(I)V",
                {engine::NativeValue(engine::NativeCallback([finish](const std::string& text) {
                    if (text == "complete") finish(true);
                    else if (text == "fail") finish(false);
                    else Log::w("BuyDiamondDlg: the restore's answer \"%s\" is not one it gives; ignored", text.c_str());
                }))},
                "the restore request could not be handed over");
    GlobalData["PurchasingStatus"] = "NotPurchasing";
    if (auto h = host()) {
        delayCall(kRestoreTimeout, [finish] { finish(false); }, h);
    }
}
