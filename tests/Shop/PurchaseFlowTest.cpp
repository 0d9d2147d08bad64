// Store purchases on the phones against the simulated native layer: the
// product ids sent, the grant of every product from one success (and only
// one, however often the answer comes), failures, the store that never
// answers, "verify", restore and the one-off "NoGoldLevel".

#include "Common/SuperSaleManager.h"
#include "ShopFixture.h"

namespace {

using engine::Platform;
using shoptest::ShopTest;

// The store's answer to every purchase, a few frames later, through the
// callback the game registered (Android) or its result handler (iOS).
nlohmann::json storeAnswers(Platform p, const std::string& text) {
    // The delay starts from a different call on each platform. On Android the answer hangs on
    // startBuyItem and comes back through the named entry point. On iOS it hangs on
    // registerScriptHandler and goes to the function passed as "scriptHandler", while purchase
    // itself only answers ok.
    if (p == Platform::Android)
        return {{"ShopMgr.setBuyItemCallFunc", {{"ok", true}}},
                {"ShopMgr.startBuyItem", {{"callbacks", {{{"entryPoint", "nativePurchaseCallback"}, {"text", text}, {"afterFrames", 10}}}}}}};
    return {{"IAPHelper.purchase", {{"ok", true}}},
            {"IAPHelper.registerScriptHandler", {{"callbacks", {{{"argument", "scriptHandler"}, {"text", text}, {"afterFrames", 10}}}}}}};
}

// Reads the id from the newest store call, Android first: there it is the first argument, on iOS
// the table entry "productID". An empty result means no store call with an id was recorded, and
// "?" means the id was there but was not text, so the two failures look different in the test
// output.
std::string sentProduct(const std::vector<engine::NativeCall>& android, const std::vector<engine::NativeCall>& ios) {
    if (!android.empty() && !android.back().args.empty()) return android.back().args[0].asText().value_or("?");
    if (!ios.empty() && ios.back().table) {
        auto it = ios.back().table->find("productID");
        if (it != ios.back().table->end()) return it->second.asText().value_or("?");
    }
    return "";
}

// One purchase and what it must leave behind. The amounts are differences, not totals, because the
// test starts from 5 diamonds: type 2 adds 32, so 37 are expected.
struct ProductCase {
    Platform platform;
    int type;
    const char* product;
    long long diamonds;  // added by the grant
    long long paid;      // added to MoneyPayed
    bool noAds;
    bool granted;  // false: no grant on this platform (the purchase stays outstanding)
};

// The ids are written out because they can't be derived from the type: type 5 sends buydiamond_006
// and type 1003 sends buydiamond_014 on Android. Below 1000 both platforms send the same id; from
// 1001 on they differ, so a new offer needs a row for each platform.
const ProductCase kProducts[] = {
    {Platform::Android, 1, "buydiamond_001", 10, 1, false, true},
    {Platform::Android, 2, "buydiamond_002", 32, 3, false, true},
    {Platform::Android, 3, "buydiamond_003", 200, 5, false, true},
    {Platform::Android, 4, "buydiamond_004", 120, 10, false, true},
    {Platform::Android, 5, "buydiamond_006", 650, 50, false, true},
    {Platform::Android, 7, "remove_ads_001", 0, 2, true, true},
    {Platform::Android, 1001, "buydiamond_011", 50, 1, false, true},
    {Platform::Android, 1002, "buydiamond_012", 0, 2, true, true},
    {Platform::Android, 1003, "buydiamond_014", 10, 1, false, true},
    {Platform::iPhone, 1, "buydiamond_001", 10, 1, false, true},
    {Platform::iPhone, 2, "buydiamond_002", 32, 3, false, true},
    {Platform::iPhone, 3, "buydiamond_003", 200, 5, false, true},
    {Platform::iPhone, 4, "buydiamond_004", 120, 10, false, true},
    {Platform::iPhone, 5, "buydiamond_006", 650, 50, false, true},
    {Platform::iPhone, 7, "remove_ads_001", 0, 2, true, true},
    {Platform::iPhone, 1001, "com.qarn.Sunfizz.supersale1", 50, 1, false, true},
    {Platform::iPhone, 1002, "com.qarn.Sunfizz.supersale1002", 0, 2, true, true},
    {Platform::iPhone, 1003, "com.qarn.Sunfizz.supersale1003", 10, 1, false, true},
};

class PurchaseFlow : public ShopTest {
protected:
    // A store purchase as its dialog makes it: the shop's buttons for the
    // packs and remove ads, the sale's path (begin, then the request once
    // the connecting panel is in) for the offers.
    void purchase(int type) {
        if (type < 1000) {
            openShop();
            tapBuy(type);
            return;
        }
        // The order matters: begin claims the store and refuses when it is busy, so nothing may be
        // sent before it has agreed. The request is made later, from the connecting panel's
        // callback, which is why type and id are captured by value.
        ASSERT_TRUE(Purchase::begin(type));
        auto id = Purchase::productId(type);
        ASSERT_TRUE(id);
        // Names the dialog to come back if the purchase fails, as the shop would have done for its
        // own buttons.
        ui->addRestore("BuyDiamondDlg");
        ui->addDlgNest();  // the sale dialog's count, handed over
        ui->showPurchaseConnectDlg([type, id] { Purchase::requestStore(type, *id); });
        wait(1.0);
    }
};

// Each row gets its own scene, platform and record, started and torn down inside the loop. The
// test framework calls TearDown once more after the last row, so TearDown has to bear being called
// twice.
TEST_F(PurchaseFlow, EveryProductSendsItsIdAndIsGrantedExactlyOnce) {
    for (const auto& c : kProducts) {
        SCOPED_TRACE(std::string(c.platform == Platform::Android ? "Android" : "iPhone") + " type " +
                     std::to_string(c.type));
        startScenes({720, 1280});
        // The word for a paid purchase differs: "success" from the Android store, "complete" from
        // the iOS handler.
        asPlatform(c.platform, storeAnswers(c.platform, c.platform == Platform::Android ? "success" : "complete"));
        UserData["Gold"] = 5;
        enterLevel();
        purchase(c.type);
        EXPECT_EQ(sentProduct(calls("ShopMgr.startBuyItem"), calls("IAPHelper.purchase")), c.product);
        wait(0.6);
        EXPECT_EQ(gold(), 5 + c.diamonds);
        EXPECT_EQ(paid(), c.paid);
        EXPECT_EQ(UserData.on("BuyNoads"), c.noAds);
        EXPECT_FALSE(connecting());
        EXPECT_EQ(successShown(), c.granted);
        EXPECT_EQ(failShown(), !c.granted);
        EXPECT_EQ(Purchase::outstanding().has_value(), !c.granted) << "paid and not granted is kept";
        EXPECT_EQ(GlobalData.get("PurchasingStatus").text(""), "NotPurchasing");
        // Offers also leave a mark of their own on disk, such as "Buy1001Success" for type 1001.
        if (c.type >= 1001) {
            EXPECT_EQ(GameSaver::readInt("Buy" + std::to_string(c.type) + "Success"), 1.0);
        }
        // The same answer again, and again at the next start: nothing more.
        nativePurchaseCallback("success");
        // Drops what the purchase code remembers of this run, as a new start would. The first
        // repeat is sent with that memory in place and the second without it, so refusing both
        // can't depend on the memory alone.
        Purchase::resetRun();
        nativePurchaseCallback("success");
        wait(0.3);
        EXPECT_EQ(gold(), 5 + c.diamonds);
        EXPECT_EQ(paid(), c.paid);
        // What the grant wrote is on disk.
        if (c.granted) {
            EXPECT_EQ(GameSaver::readInt("MoneyPayed"), static_cast<double>(paid()));
        }
        TearDown();
    }
}

// Type 3 would add 200 diamonds, so a grant made by mistake can't be missed.
TEST_F(PurchaseFlow, AFailureGrantsNothingAndItsOkBringsTheShopBack) {
    for (auto p : {Platform::Android, Platform::iPhone}) {
        startScenes({720, 1280});
        asPlatform(p, storeAnswers(p, "fail"));
        UserData["Gold"] = 5;
        enterLevel();
        purchase(3);
        wait(0.6);
        EXPECT_EQ(gold(), 5);
        EXPECT_EQ(paid(), 0);
        EXPECT_TRUE(failShown());
        // A clear "fail" ends the purchase for good and removes its record. A timeout is
        // different: the record has to stay, since the money may still have been taken.
        EXPECT_FALSE(Purchase::outstanding());
        ok(ui->purchaseDlg->failPanel());
        EXPECT_TRUE(shown(ui->buyDiamondDlg));
        // Only the shop is counted again, and its restore entry has been used up. A leftover entry
        // would reopen a dialog on some later close.
        EXPECT_EQ(ui->dlgNest, 1);
        EXPECT_EQ(ui->restoreCount, 0);
        TearDown();
    }
}

TEST_F(PurchaseFlow, AStoreThatNeverAnswersTimesOutAndALateSuccessStillGrantsOnce) {
    asPlatform(Platform::Android);  // startBuyItem answers nothing
    UserData["Gold"] = 5;
    enterLevel();
    purchase(2);
    EXPECT_TRUE(connecting());
    EXPECT_EQ(GlobalData.get("PurchasingStatus").text(""), "Purchasing");
    // Half a second past the limit, so that the timeout has fired and the fail panel has replaced
    // the connecting one.
    wait(Purchase::kStoreAnswerTimeout + 0.5);
    EXPECT_FALSE(connecting());
    EXPECT_TRUE(failShown());
    EXPECT_EQ(GlobalData.get("PurchasingStatus").text(""), "NotPurchasing") << "the store is free again";
    EXPECT_EQ(gold(), 5);
    EXPECT_EQ(paid(), 0);
    ok(ui->purchaseDlg->failPanel());
    EXPECT_TRUE(shown(ui->buyDiamondDlg));
    // The shop sells again.
    engine::native::clearRecordedCalls();
    // The type 2 purchase has timed out without an answer, and now type 1 is begun over it. The
    // recorded calls were cleared just before, so the size of 1 counts this request alone.
    tapBuy(1);
    EXPECT_EQ(calls("ShopMgr.startBuyItem").size(), 1u);
    wait(Purchase::kStoreAnswerTimeout + 0.5);
    ok(ui->purchaseDlg->failPanel());
    // The late answer: granted once, and said so.
    nativePurchaseCallback("success");
    // The answer carries no product id, so it is credited to the newest purchase: 5 + 10 = 15
    // diamonds and 1 paid for type 1, not the 32 and 3 of type 2.
    wait(0.6);
    EXPECT_EQ(gold(), 15);
    EXPECT_EQ(paid(), 1);
    EXPECT_TRUE(successShown());
    nativePurchaseCallback("success");
    EXPECT_EQ(gold(), 15);
}

TEST_F(PurchaseFlow, ALateFailureShowsNothing) {
    asPlatform(Platform::Android);
    enterLevel();
    purchase(2);
    wait(Purchase::kStoreAnswerTimeout + 0.5);
    ok(ui->purchaseDlg->failPanel());
    // Taken after OK has closed the timeout's panel, so the late "fail" is measured against the
    // settled count. It must open nothing, yet it still clears the outstanding record.
    const int count = ui->dlgNest;
    nativePurchaseCallback("fail");
    wait(0.6);
    EXPECT_FALSE(failShown());
    EXPECT_EQ(ui->dlgNest, count);
    EXPECT_FALSE(Purchase::outstanding());
}

TEST_F(PurchaseFlow, VerifyThenSuccessShowsTheVerifyTipUntilTheGrant) {
    asPlatform(Platform::Android);
    UserData["Gold"] = 0;
    enterLevel();
    purchase(1);
    // The simulated store gives no answer here, so both words are sent by hand. "verify" has to
    // come while the connecting panel is up, because it changes that panel's tip and leaves the
    // panel open.
    nativePurchaseCallback("verify");
    EXPECT_EQ(GlobalData.get("PurchasingStatus").text(""), "VerifyPurchasing");
    ASSERT_TRUE(connecting());
    EXPECT_EQ(textOf(UILoader::seekNodeByName(ui->purchaseDlg->connectingPanel(), "ConnectingTip")),
              gLanguage["VerifyOrder"]);
    nativePurchaseCallback("success");
    wait(0.6);
    EXPECT_FALSE(connecting());
    EXPECT_TRUE(successShown());
    EXPECT_EQ(gold(), 10);
}

TEST_F(PurchaseFlow, StrayAnswersWithNoPurchaseRunningChangeNothing) {
    asPlatform(Platform::Android);
    UserData["Gold"] = 3;
    enterLevel();
    // Includes the iOS word on Android and a wrong-case "SUCCESS". The status is checked after
    // every word, since one that left it at "VerifyPurchasing" could be hidden by the next.
    for (const char* text : {"verify", "success", "fail", "complete", "SUCCESS", ""}) {
        nativePurchaseCallback(text);
        EXPECT_EQ(GlobalData.get("PurchasingStatus").text(""), "NotPurchasing") << text;
    }
    wait(0.6);
    EXPECT_EQ(gold(), 3);
    EXPECT_EQ(ui->dlgNest, 0);
    EXPECT_FALSE(successShown());
    EXPECT_FALSE(failShown());
    // The store still sells.
    openShop();
    tapBuy(1);
    EXPECT_EQ(calls("ShopMgr.startBuyItem").size(), 1u);
}

TEST_F(PurchaseFlow, ADoubleTapStartsOnePurchase) {
    asPlatform(Platform::Android);
    enterLevel();
    openShop();
    EXPECT_TRUE(Purchase::begin(1));
    // The second call asks for another product, which shows that the claim is on the store as a
    // whole and not on one product.
    EXPECT_FALSE(Purchase::begin(2)) << "the store is busy";
}

TEST_F(PurchaseFlow, RemoveAdsIsRestoredWhenTheNativeLayerSaysSo) {
    asPlatform(Platform::Android,
               {{"ShopMgr.restorePurchase", {{"callbacks", {{{"text", "complete"}, {"afterFrames", 10}}}}}}});
    // Must come before the tap: this flag makes the remove ads button call restorePurchase instead
    // of startBuyItem.
    ASSERT_TRUE(engine::native::invokeEntryPoint("SetRestorePurchase", "true"));
    enterLevel();
    openShop();
    tapBuy(7);
    wait(0.6);
    EXPECT_EQ(calls("ShopMgr.restorePurchase").size(), 1u);
    EXPECT_TRUE(calls("ShopMgr.startBuyItem").empty());
    EXPECT_TRUE(UserData.on("BuyNoads"));
    EXPECT_EQ(GameSaver::readBool("BuyNoads"), true) << "flushed";
    // A restore gives back something already paid for, so it must not add to MoneyPayed.
    EXPECT_EQ(paid(), 0);
    EXPECT_FALSE(calls("ADManager.setBuyNoAds").empty()) << "the ad layer is told";
    EXPECT_TRUE(successShown());
    EXPECT_EQ(textOf(in(ui->purchaseDlg->successPanel(), "Title")), gLanguage["RestorePurchase"]);
    ok(ui->purchaseDlg->successPanel());
    // OK after a success ends the whole chain, whereas OK after a failure brings the shop back.
    EXPECT_EQ(ui->dlgNest, 0);
    EXPECT_FALSE(ui->maskLayer);
    // Any leftover flag would turn the next remove ads tap into a restore, so a text other than
    // "true" has to switch it off.
    engine::native::invokeEntryPoint("SetRestorePurchase", "no");
    EXPECT_FALSE(GlobalData.get("IsRestorePurchase").isTrue());
}

TEST_F(PurchaseFlow, ARestoreFailureBuildsThePanelWithItsOwnTitle) {
    asPlatform(Platform::Android, {{"ShopMgr.restorePurchase", {{"callbacks", {{{"text", "fail"}}}}}}});
    SetRestorePurchase("true");
    enterLevel();
    openShop();
    tapBuy(7);
    wait(0.6);
    EXPECT_FALSE(UserData.on("BuyNoads"));
    ASSERT_TRUE(failShown());
    // The failed restore uses the title "Oops", not the "RestorePurchase" title of the successful
    // one.
    EXPECT_EQ(textOf(in(ui->purchaseDlg->failPanel(), "Title")), gLanguage["Oops"]);
    ok(ui->purchaseDlg->failPanel());
    EXPECT_TRUE(shown(ui->buyDiamondDlg));
}

TEST_F(PurchaseFlow, NoGoldLevelIsSentOncePerRecordAndNeverByAPayer) {
    asPlatform(Platform::Android);
    UserData["Level"] = 17;
    Purchase::noGoldLevel();
    Purchase::noGoldLevel();
    // Two calls, one event: RecNoGold is set by the first and stops the second. It is also written
    // to disk, so a restart doesn't send the event again.
    EXPECT_EQ(events("NoGoldLevel"), 1);
    EXPECT_EQ(GameSaver::readBool("RecNoGold"), true);
    // A new record of a player who paid.
    UserData["RecNoGold"] = false;
    // With RecNoGold cleared above, only the payment can hold the event back now.
    UserData["MoneyPayed"] = 3;
    engine::native::clearRecordedCalls();
    Purchase::noGoldLevel();
    EXPECT_EQ(events("NoGoldLevel"), 0);
}

}  // namespace
