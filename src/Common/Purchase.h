#pragma once
// Store purchases: what is bought for money, what each product grants, and
// the store's answer.
//
// A buying dialog starts a purchase with begin (the store must be free),
// shows the connecting panel and hands the product to requestStore. The
// store answers later, on the game thread, through nativePurchaseCallback
// (Android: "verify", "success", "fail") or the handler doIosPurchase
// registers (iPhone, iPad: "complete", "fail", "restore"). The answer names
// no product: the purchase the store owes an answer for is kept in the
// key-value store (type, product id, time), saved and flushed before the
// request and cleared in the same flush as its grant. So a "success" grants
// exactly once, also when the store sends it twice or again at the next
// start, and a grant is never lost to a kill between payment and answer.
//
// The grant acts on the player record whatever scene runs; the result panel
// opens through the running scene's dialog host, when it has one.
//
// The connecting panel waits storeAnswerTimeout seconds: then the store is
// free again and the failure panel shows; the purchase stays outstanding,
// so a late "success" still grants (once) and a late "fail" shows nothing.

#include <functional>
#include <optional>
#include <string>

class DlgHost;
struct SuperSaleOffer;

// The product type being bought (declared with the scene switch, where the
// run's globals are reset).
extern int gPurchaseType;

namespace Purchase {

// Product types (gPurchaseType). 1 to 5: the diamond packs "Diamond1" to
// "Diamond5" of Config's Shop; 6: the remove-banner item, paid with
// diamonds, never sent to the store; 7: remove ads; 1001 to 1003: the
// beginner offers; the value offers above 1010 (SuperSaleConfig).
inline constexpr int kNoPurchase = -1;
inline constexpr int kRemoveBanner = 6;
inline constexpr int kRemoveAds = 7;
inline constexpr const char* kRemoveAdsProduct = "remove_ads_001";

// The key-value key of the outstanding purchase ("type|product|time").
inline constexpr const char* kOutstandingKey = "PurchaseOutstanding";

struct Outstanding {
    int type = kNoPurchase;
    std::string product;
    long long time = 0;
};
// The purchase the store owes an answer for; nothing when none.
std::optional<Outstanding> outstanding();

// Seconds the connecting panel waits for the store.
inline constexpr float kStoreAnswerTimeout = 60;

// Starting a store purchase: gPurchaseType = type, and, only while
// PurchasingStatus is "NotPurchasing", PurchasingStatus = "Purchasing".
// False (nothing changed but gPurchaseType) while another purchase runs.
bool begin(int type);
// The store request, once the connecting panel is in: the purchase saved
// as outstanding (flushed), then on Android initBuyItemCallFunc and
// startBuyItem, on iPhone and iPad doIosPurchase. Elsewhere there is no
// store: logged, and the connecting panel's timeout frees it.
void requestStore(int type, const std::string& productId);
// The connecting panel waited in vain: the store is free again and the
// failure panel shows. The purchase stays outstanding for a late answer.
void storeTimedOut();
// Whether the connecting panel of the running purchase has timed out
// (a late "fail" then shows nothing).
bool timedOut();

// The grant of one product type, on the player record: true when the
// type has one. The value offers and the beginner offers call into the
// timed sale (SuperSaleManager) where the sale goes on.
bool grant(int type);

// The diamond-priced purchases' one-off "NoGoldLevel": at the first
// shortage of a player who never paid, RecNoGold saved (flushed) and the
// event sent with the player's level.
void noGoldLevel();

// The products' ids for the shop and the sales, on this platform: the
// packs' and offers' prodectId, "remove_ads_001"; on iOS an offer is the
// app's BundleID and ".supersale" followed by its type for the beginner
// offers 1002 and 1003, by its price otherwise (".supersale1" for 1001).
// Nothing for a type the store does not sell.
std::optional<std::string> productId(int type);

// Registers nativePurchaseCallback and SetRestorePurchase as the native
// layer's entry points (at start, and in tests after a native reset).
void registerEntryPoints();

// Forgets the run's purchase state (tests; the loading sets the globals).
void resetRun();

}  // namespace Purchase

// The store's answer (Android, and the desktop purchase path of a sale).
void nativePurchaseCallback(const std::string& result);
// IsRestorePurchase of GlobalData: true for "true", false otherwise.
void SetRestorePurchase(const std::string& text);
// Android: registers nativePurchaseCallback with ShopMgr; false when the
// bridge call fails. True and nothing done elsewhere.
bool initBuyItemCallFunc();
// The iOS purchase: IAPHelper.purchase, the store freed at once, then the
// result handler registered.
void doIosPurchase(const std::string& productId);

// The grants. Each changes the record only; the caller opens the panel.
void addShopDiamond(int diamonds, int price);
void removeAds(int price);
void AddSuperSaleDiamond(const SuperSaleOffer& row);
void BuyDiscountRemoveAd(const SuperSaleOffer& row);
