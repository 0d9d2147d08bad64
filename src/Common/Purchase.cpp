#include "Common/Purchase.h"

#include <algorithm>
#include <charconv>

#include "Common/Ad.h"
#include "Common/Analytics.h"
#include "Common/DlgHost.h"
#include "Common/GameSaver.h"
#include "Common/GlobalData.h"
#include "Common/LifeManager.h"
#include "Common/SceneBase.h"
#include "Common/SuperSaleManager.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Conf/SuperSaleConfig.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"
#include "Lib/NodeUtil.h"
#include "engine/native/Native.h"

namespace {

// The run's purchase: the connecting panel waits for this attempt's answer
// (`waiting`), or gave up on it (`gaveUp`).
struct RunState {
    int attempt = 0;
    bool waiting = false;
    bool gaveUp = false;
};
RunState run;

std::shared_ptr<DlgHost> currentHost() {
    auto scene = gCurrentScene.lock();
    return scene ? scene->ui : nullptr;
}

void setStatus(const char* status) { GlobalData["PurchasingStatus"] = status; }
bool storeFree() { return GlobalData.get("PurchasingStatus").text("NotPurchasing") == "NotPurchasing"; }

void saveOutstanding(const Purchase::Outstanding& o, SkipFlush skip) {
    GameSaver::saveString(Purchase::kOutstandingKey,
                          std::to_string(o.type) + "|" + o.product + "|" + std::to_string(o.time), JF::NO_UPLOAD_DATA,
                          skip);
}

void clearOutstanding(SkipFlush skip) {
    GameSaver::saveString(Purchase::kOutstandingKey, "", JF::NO_UPLOAD_DATA, skip);
}

// The result panel through the running scene's host; the connecting panel
// (if any) goes first. Without a host (the loading screen) only logged.
void showResult(void (DlgHost::*panel)()) {
    auto host = currentHost();
    if (!host) {
        Log::i("Purchase: the result came while no screen could show it");
        return;
    }
    std::weak_ptr<DlgHost> weak = host;
    host->hidePurchaseConnectDlg([weak, panel] {
        if (auto h = weak.lock()) ((*h).*panel)();
    });
}

void hideConnectingOnly() {
    if (auto host = currentHost()) host->hidePurchaseConnectDlg({});
}

const ShopRow* shopRow(int n) {
    const std::string key = "Diamond" + std::to_string(n);
    for (const auto& row : Config.Shop)
        if (row.key == key) return &row;
    return nullptr;
}

const SuperSaleOffer* beginnerRow(const char* key) { return SuperSaleConfig.find("FreshManLowDiscountSale", key); }

void markBeginnerOfferBought(int type) {
    GameSaver::saveInt("Buy" + std::to_string(type) + "Success", 1, JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
}

// Lives up to the cap, unflushed (LifeManager's save flushes).
void fillLives(double n) {
    UserData.saveInt("Life", "Life", std::min(UserData.num("LifeTotal"), UserData.num("Life") + n), JF::UPLOAD_DATA,
                     JF::NO_FLUSH_DATA);
}

// One hour of unlimited lives, committed with the rest of the grant; the
// map's HUD shows it.
void unlimitedLifeHour() {
    LifeManager::addUnlimitedLife(3600, JF::UPLOAD_DATA);
    fillLives(5);
}

void unlimitedLifeForever() {
    UserData.saveBool("UnlimitedLifeForever", "UnlimitedLifeForever", true, JF::UPLOAD_DATA, JF::NO_FLUSH_DATA);
    fillLives(5);
}

// The sale is over once paid: the running map takes its button and an open
// sale dialog away (a late answer can find the dialog reopened). Elsewhere
// there is nothing to take away; the next map shows the next offer.
void stopSaleOnMap() {
    if (auto scene = gCurrentScene.lock()) scene->stopSuperSale();
}

// A "success" or "complete": the outstanding purchase granted and cleared
// in one flush, then its panel.
void granted(bool ios) {
    auto o = Purchase::outstanding();
    run.waiting = false;
    setStatus("NotPurchasing");
    if (!o) {
        // Nothing is owed: a second delivery of an answer already granted,
        // or an answer to nothing this game asked for.
        Log::w("Purchase: a store success with no purchase outstanding grants nothing");
        hideConnectingOnly();
        return;
    }
    gPurchaseType = o->type;
    if (ios && UserData.integer("MoneyPayed") == 0) SuperSaleManager::StartNormalValueProbe();
    // Cleared first and committed with the grant: whatever flushes inside
    // the grant carries the clearing along, never the grant alone.
    clearOutstanding(JF::NO_FLUSH_DATA);
    if (!Purchase::grant(o->type)) {
        // Kept outstanding: what was paid is not forgotten.
        Log::e("Purchase: product type %d has no grant; the purchase stays outstanding", o->type);
        saveOutstanding(*o, JF::FLUSH_DATA);
        showResult(&DlgHost::showPurchaseFailDlg);
        return;
    }
    if (run.gaveUp) Log::i("Purchase: a late store success for type %d was granted", o->type);
    run.gaveUp = false;
    UserData.saveInt("LastPurcahseTM", "LastPurcahseTM", TimeManager::now(), JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
    GameSaver::flush();
    if (auto host = currentHost()) host->setGold(static_cast<int>(UserData.integer("Gold")));
    showResult(&DlgHost::showPurchaseSuccessDlg);
}

void failed() {
    const bool shown = run.waiting;
    run.waiting = false;
    run.gaveUp = false;
    setStatus("NotPurchasing");
    if (Purchase::outstanding()) clearOutstanding(JF::FLUSH_DATA);
    if (!shown) {
        // The panel already gave up on it, or it belongs to an earlier run.
        Log::i("Purchase: a store failure for no waiting purchase shows nothing");
        return;
    }
    showResult(&DlgHost::showPurchaseFailDlg);
}

void iosResult(const std::string& result) {
    if (result == "complete") granted(true);
    else if (result == "fail" || result == "restore") failed();
    else Log::w("Purchase: the iOS store's answer \"%s\" is not one it gives; ignored", result.c_str());
}

}  // namespace

namespace Purchase {

std::optional<Outstanding> outstanding() {
    auto text = GameSaver::readString(kOutstandingKey);
    if (!text || text->empty()) return std::nullopt;
    const auto a = text->find('|');
    const auto b = a == std::string::npos ? a : text->find('|', a + 1);
    Outstanding o;
    if (b == std::string::npos ||
        std::from_chars(text->data(), text->data() + a, o.type).ec != std::errc() ||
        std::from_chars(text->data() + b + 1, text->data() + text->size(), o.time).ec != std::errc()) {
        Log::w("Purchase: the outstanding purchase \"%s\" cannot be read; it is dropped", text->c_str());
        return std::nullopt;
    }
    o.product = text->substr(a + 1, b - a - 1);
    return o;
}

bool begin(int type) {
    gPurchaseType = type;
    if (!storeFree()) return false;
    setStatus("Purchasing");
    return true;
}

void requestStore(int type, const std::string& productId) {
    saveOutstanding({type, productId, TimeManager::now()}, JF::FLUSH_DATA);
    const int attempt = ++run.attempt;
    run.waiting = true;
    run.gaveUp = false;
    if (auto host = currentHost()) {
        delayCall(kStoreAnswerTimeout, [attempt] {
            if (run.attempt == attempt && run.waiting) storeTimedOut();
        }, host);
    }
    if (isAndroid()) {
        initBuyItemCallFunc();
        callAndroid(AndroidShopMgr, "startBuyItem", "(Ljava/lang/String;)V", {engine::NativeValue(productId)},
                    "the store request could not be handed over");
    } else if (isIOS()) {
        doIosPurchase(productId);
    } else {
        Log::w("Purchase: there is no store on this platform for \"%s\"", productId.c_str());
    }
}

void storeTimedOut() {
    Log::w("Purchase: the store did not answer in %.0f s; it is free again", static_cast<double>(kStoreAnswerTimeout));
    run.waiting = false;
    run.gaveUp = true;
    setStatus("NotPurchasing");
    showResult(&DlgHost::showPurchaseFailDlg);
}

bool grant(int type) {
    if (type >= 1 && type <= 5) {
        const ShopRow* row = shopRow(type);
        if (!row) return false;
        addShopDiamond(static_cast<int>(row->DiamondNum.toInt()), static_cast<int>(row->Price));
        return true;
    }
    if (type == kRemoveAds) {
        removeAds(2);
        return true;
    }
    // The beginner offers, on every store alike: each granted once, its
    // bought key saved (so it is never offered again) and the next sale
    // started. The next sale is the timed sale's to draw.
    if (type == 1001) {
        const SuperSaleOffer* row = beginnerRow("Sale1");
        if (!row) return false;
        AddSuperSaleDiamond(*row);
        markBeginnerOfferBought(1001);
        SuperSaleManager::StartNewSuperSale();
        return true;
    }
    if (type == 1002) {
        const SuperSaleOffer* row = beginnerRow("Sale2");
        if (!row) return false;
        removeAds(2);
        markBeginnerOfferBought(1002);
        BuyDiscountRemoveAd(*row);
        return true;
    }
    if (type == 1003) {
        const SuperSaleOffer* row = beginnerRow("Sale3");
        if (!row) return false;
        AddSuperSaleDiamond(*row);
        unlimitedLifeForever();
        markBeginnerOfferBought(1003);
        SuperSaleManager::StartNewSuperSale();
        return true;
    }
    // The value offers: their row, nothing more.
    if (auto row = SuperSaleConfig.rowForSaleType(type); row && row->offer) {
        AddSuperSaleDiamond(*row->offer);
        return true;
    }
    return false;
}

void noGoldLevel() {
    if (UserData.integer("MoneyPayed") != 0 || UserData.on("RecNoGold")) return;
    UserData.saveBool("RecNoGold", "RecNoGold", true, JF::UPLOAD_DATA, JF::FLUSH_DATA);
    Analytics::recEventValue("NoGoldLevel", UserData.get("Level"));
}

std::optional<std::string> productId(int type) {
    if (type >= 1 && type <= 5)
        if (const ShopRow* row = shopRow(type)) return row->prodectId;
    if (type == kRemoveAds) return std::string(kRemoveAdsProduct);
    if (auto row = SuperSaleConfig.rowForSaleType(type); row && row->offer) {
        // The iOS store knows the offers by the app's id: the beginner
        // offers by their type, the value offers by their price.
        if (isIOS()) return SuperSaleManager::GetIosSuperSaleProductId(type);
        if (!row->offer->prodectId.empty()) return row->offer->prodectId;
    }
    return std::nullopt;
}

void registerEntryPoints() {
    engine::native::registerEntryPoint("nativePurchaseCallback", nativePurchaseCallback);
    engine::native::registerEntryPoint("SetRestorePurchase", SetRestorePurchase);
}

void resetRun() {
    run = {};
    gPurchaseType = kNoPurchase;
    setStatus("NotPurchasing");
    GlobalData["IsRestorePurchase"] = false;
}

}  // namespace Purchase

void nativePurchaseCallback(const std::string& result) {
    if (result == "verify") {
        if (!run.waiting || storeFree()) {
            // Only an order the store is working on can be verified: a stray
            // "verify" must not lock the store for the run.
            Log::w("Purchase: a store \"verify\" with no purchase running is ignored");
            return;
        }
        setStatus("VerifyPurchasing");
        if (auto host = currentHost()) host->setPurchaseConnectTip("VerifyOrder");
    } else if (result == "success") {
        // The grant's iOS form on the iOS devices, whichever way the answer came.
        granted(isIOS());
    } else if (result == "fail") {
        failed();
    } else {
        Log::w("Purchase: the store's answer \"%s\" is not one it gives; ignored", result.c_str());
    }
}

void SetRestorePurchase(const std::string& text) { GlobalData["IsRestorePurchase"] = text == "true"; }

bool initBuyItemCallFunc() {
    if (!isAndroid()) return true;
    return callAndroid(AndroidShopMgr, "setBuyItemCallFunc", "(I)V",
                       {engine::NativeValue(engine::NativeCallback(nativePurchaseCallback))},
                       "the store's result callback could not be registered")
        .ok;
}

void doIosPurchase(const std::string& productId) {
    callIOS("IAPHelper", "purchase", engine::NativeTable{{"productID", engine::NativeValue(productId)}},
            "the store request could not be handed over");
    // The iOS store keeps its own order; the game's guard is the connecting
    // panel, which holds every button until the answer or its timeout.
    setStatus("NotPurchasing");
    callIOS("IAPHelper", "registerScriptHandler",
            engine::NativeTable{{"scriptHandler", engine::NativeValue(engine::NativeCallback(iosResult))}},
            "the store's result handler could not be registered");
}

void addShopDiamond(int diamonds, int price) {
    UserData.saveInt("Gold", "Gold", UserData.integer("Gold") + diamonds, JF::UPLOAD_DATA, JF::NO_FLUSH_DATA);
    UserData.saveInt("MoneyPayed", "MoneyPayed", UserData.integer("MoneyPayed") + price, JF::UPLOAD_DATA,
                     JF::NO_FLUSH_DATA);
}

void removeAds(int price) {
    UserData.saveBool("BuyNoads", "BuyNoads", true, JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
    UserData.saveInt("MoneyPayed", "MoneyPayed", UserData.integer("MoneyPayed") + price, JF::UPLOAD_DATA,
                     JF::NO_FLUSH_DATA);
    Ad::setJbuyNoAds(true);
}

void AddSuperSaleDiamond(const SuperSaleOffer& row) {
    UserData.saveInt("Gold", "Gold", UserData.integer("Gold") + row.DiamondNum, JF::UPLOAD_DATA, JF::NO_FLUSH_DATA);
    stopSaleOnMap();
    unlimitedLifeHour();
    UserData.saveInt("OnSaleWaitStartTM", "OnSaleWaitStartTM", TimeManager::now(), JF::UPLOAD_DATA,
                     JF::NO_FLUSH_DATA);
    UserData.saveInt("OnSaleStartTM", "OnSaleStartTM", -1, JF::UPLOAD_DATA, JF::NO_FLUSH_DATA);
    UserData.saveInt("MoneyPayed", "MoneyPayed", UserData.integer("MoneyPayed") + row.Price, JF::UPLOAD_DATA,
                     JF::NO_FLUSH_DATA);
}

void BuyDiscountRemoveAd(const SuperSaleOffer&) {
    stopSaleOnMap();
    SuperSaleManager::StartNewSuperSale();
}
