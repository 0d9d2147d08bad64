// The timed sale on the map: the dialog of each offer, its timer driven by
// the game clock, the offer's end with its dialog open, buying each offer
// through the store (and granted at once on the desktops), a kill right
// after the store's answer, and the pictures of the sale, buy-lives and
// free-diamond dialogs.
#include "Common/GameSaver.h"
#include "Common/Purchase.h"
#include "Common/TimeManager.h"
#include "KilledChild.h"
#include "LoadingScene/LoadingSteps.h"
#include "Lib/UILoader.h"
#include "MapFixture.h"
#include "MaskLayer.h"
#include "Widgets/BuyDiamondDlg.h"
#include "Widgets/InfoDlg.h"
#include "Widgets/PurchaseDlg.h"
#include "engine/store/KeyValueStore.h"
#include "WorldScene/EnterDlg.h"
#include "WorldScene/LifeDialogs.h"
#include "WorldScene/MapDialogs.h"
#include "WorldScene/SuperSaleDlg.h"
#include "engine/ui/Text.h"

namespace {

using testsupport::MapTest;

class SuperSaleDlgTest : public MapTest {
protected:
    // A running offer of `type` with `left` seconds to go.
    void offer(int type, long long left, int wait = 90) {
        UserData["OnSaleType"] = type;
        UserData["OnSaleStartTM"] = static_cast<double>(TimeManager::now() - (10800 - left));
        UserData["OnSaleWaitStartTM"] = -1;
        UserData["OnSaleWaitTM"] = wait;
    }
    void player() {
        passLevels(6);
        UserData["FirstEnter"] = false;
        UserData["LoginCount"] = 1;
    }
    std::shared_ptr<SuperSaleDlg> dlg() const { return host()->superSaleDlg; }
    std::string text(const std::string& name) const {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(UILoader::seekNodeByName(dlg(), name));
        return t ? t->getString() : "<none>";
    }
    bool shown(const std::string& name) const {
        auto n = UILoader::seekNodeByName(dlg(), name);
        return n && n->isVisible();
    }
};

TEST_F(SuperSaleDlgTest, ANewPlayersFirstOfferOpensByItselfOnceWithItsTimerCountingDown) {
    player();
    enterMap("MainScene");
    wait(0.6);
    ASSERT_TRUE(dlg());
    EXPECT_TRUE(dlg()->isOpen());
    EXPECT_TRUE(dlg()->active);
    const long long type = UserData.integer("OnSaleType");
    EXPECT_TRUE(type == 1002 || type == 1003);
    EXPECT_TRUE(SuperSaleManager::displayed);
    EXPECT_TRUE(host()->superSaleBtn->isVisible());
    EXPECT_EQ(host()->dlgNest, 2) << "the sale over the level's entry";
    // The offer's first second, then the next.
    EXPECT_EQ(text("TimerLabel"), "03:00:00");
    // The map's countdown writes it every second: the next text is one
    // second less.
    for (int f = 0; f < 150 && text("TimerLabel") == "03:00:00"; ++f) step(1);
    EXPECT_EQ(text("TimerLabel"), "02:59:59");
    tap(UILoader::seekNodeByName(dlg(), "BtnClose"));
    wait(0.6);
    EXPECT_FALSE(dlg()->isOpen());
    EXPECT_FALSE(dlg()->active);
    EXPECT_EQ(host()->dlgNest, 1);
    // Back from a level: not again in this run.
    enterMap("GameScene", "GameQuit");
    wait(0.6);
    EXPECT_FALSE(host()->superSaleDlg);
    EXPECT_TRUE(host()->superSaleBtn->isVisible()) << "the button stays while it runs";
}

TEST_F(SuperSaleDlgTest, EachOfferShowsItsOwnRow) {
    struct Case {
        int type;
        const char* title;
        const char* discount;
        const char* diamonds;  // "": no diamond row
        const char* price;
        bool hours, noAds, forever;
    };
    const Case cases[] = {
        {1001, "BeginnerSale", "80", "50", "$1.99", true, false, false},
        {1002, "FlashSale", "50", "", "$1.99", false, true, false},
        {1003, "FlashSale", "30", "10", "$9.99", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        startAfresh();
        player();
        offer(c.type, 5000);
        enterMap("GameScene", "GameQuit");
        host()->showSuperSaleDlg();
        wait(0.6);
        ASSERT_TRUE(dlg()->isOpen());
        EXPECT_EQ(text("Title"), gLanguage[c.title]);
        EXPECT_EQ(text("Discount"), c.discount);
        EXPECT_EQ(shown("DiamondRow"), *c.diamonds != 0);
        if (*c.diamonds) {
            EXPECT_EQ(text("DiamondNum"), c.diamonds);
        }
        EXPECT_EQ(text("PriceLabel"), c.price);
        EXPECT_EQ(text("TimerLabel"), "01:23:20");
        EXPECT_EQ(shown("HourImgNode"), c.hours);
        EXPECT_EQ(shown("NoAdPanel"), c.noAds);
        EXPECT_EQ(shown("infiniteLives"), c.forever);
        EXPECT_EQ(dlg()->getLocalZOrder(), 300);
    }
}

TEST_F(SuperSaleDlgTest, AnOfferEndingWithItsDialogOpenTakesItAwayAndThePendingWalkGoesOn) {
    // A first pass of level 6: the sale opens in the walk's place.
    player();
    GlobalData["LevelFirstPass"] = true;
    GlobalData["MoveForward"] = true;
    offer(1001, 4);
    enterMap("GameScene", "GameWin");
    wait(0.6);
    ASSERT_TRUE(dlg() && dlg()->isOpen());
    EXPECT_EQ(host()->dlgNest, 1);
    EXPECT_FALSE(host()->enterDlg && host()->enterDlg->isOpen());
    wait(5.5);
    EXPECT_FALSE(dlg()->active);
    EXPECT_FALSE(dlg()->isVisible());
    EXPECT_FALSE(host()->superSaleBtn->isVisible());
    EXPECT_EQ(UserData.integer("OnSaleStartTM"), -1);
    EXPECT_GT(UserData.integer("OnSaleWaitStartTM"), 0);
    // The flag walks on to level 7 and its entry opens.
    wait(4.0);
    EXPECT_TRUE(host()->enterDlg && host()->enterDlg->isOpen());
    EXPECT_EQ(host()->enterDlg->lvToEnter, 7);
    EXPECT_EQ(host()->dlgNest, 1);
}

TEST_F(SuperSaleDlgTest, AnOfferEndingWithItsDialogOpenOpensTheNextQueuedDialog) {
    player();
    offer(1003, 2);
    enterMap("GameScene", "GameQuit");
    host()->showSuperSaleDlg();
    GlobalData.OpenDlgList.enQueue("RateDlg");
    wait(0.6);
    ASSERT_TRUE(dlg()->isOpen());
    wait(3.5);
    EXPECT_FALSE(dlg()->isOpen());
    ASSERT_TRUE(host()->havingFunDlg);
    EXPECT_TRUE(host()->havingFunDlg->isOpen());
    EXPECT_EQ(host()->dlgNest, 1);
    EXPECT_TRUE(host()->maskLayer);
    // A sale whose dialog waited in the queue past the offer's end is
    // passed over.
    GlobalData.OpenDlgList.enQueue("SuperSaleDlg");
    tap(UILoader::seekNodeByName(host()->havingFunDlg, "BtnNo"));
    wait(0.6);
    EXPECT_FALSE(dlg()->isOpen());
    EXPECT_EQ(host()->dlgNest, 0);
    EXPECT_FALSE(host()->maskLayer);
}

// --- buying ------------------------------------------------------------------------

using engine::Platform;

// The store of platform p selling (billing available on Android) and
// answering `text` to every purchase a few frames after the request.
nlohmann::json storeAnswering(Platform p, const std::string& text) {
    if (p == Platform::Android)
        return {{"AppActivity.isInAppBillingAvailable", {{"result", true}}},
                {"ShopMgr.setBuyItemCallFunc", {{"ok", true}}},
                {"ShopMgr.startBuyItem",
                 {{"callbacks", {{{"entryPoint", "nativePurchaseCallback"}, {"text", text}, {"afterFrames", 10}}}}}}};
    if (p == Platform::iPhone)
        return {{"IAPHelper.purchase", {{"ok", true}}},
                {"IAPHelper.registerScriptHandler",
                 {{"callbacks", {{{"argument", "scriptHandler"}, {"text", text}, {"afterFrames", 10}}}}}}};
    return nlohmann::json::object();
}

class SaleBuying : public SuperSaleDlgTest {
protected:
    void asStore(Platform p, const nlohmann::json& calls) {
        asPlatform(p, calls);
        Purchase::registerEntryPoints();
        Purchase::resetRun();
    }
    // The map with offer `type` running and its dialog open; no offer
    // bought yet (the cases of a table share the store).
    void openOffer(int type) {
        for (const char* key : {"Buy1001Success", "Buy1002Success", "Buy1003Success", Purchase::kOutstandingKey})
            engine::KeyValueStore::instance().remove(key);
        player();
        offer(type, 5000);
        UserData["Gold"] = 5;
        UserData["Life"] = 2;
        enterMap("GameScene", "GameQuit");
        host()->showSuperSaleDlg();
        wait(0.6);
        ASSERT_TRUE(dlg()->isOpen());
    }
    void tapBuy() {
        tap(UILoader::seekNodeByName(dlg(), "BtnBuyPromotion"));
        wait(1.5);
    }
    // The product handed to the store: Android's startBuyItem or iOS's purchase.
    std::string sentProduct() const {
        for (const auto& c : engine::native::recordedCalls()) {
            if (c.key() == "ShopMgr.startBuyItem" && !c.args.empty()) return c.args[0].asText().value_or("?");
            if (c.key() == "IAPHelper.purchase" && c.table) {
                auto it = c.table->find("productID");
                if (it != c.table->end()) return it->second.asText().value_or("?");
            }
        }
        return "";
    }
    bool successShown() const { return host()->purchaseDlg && host()->purchaseDlg->successPanel() &&
                                       host()->purchaseDlg->successPanel()->isOpen(); }
};

TEST_F(SaleBuying, EachOfferIsGrantedOnceItsKeySavedAndTheNextOfferStarted) {
    struct Case {
        Platform platform;
        int type;
        const char* product;  // "": no store asked (granted at once)
        long long diamonds, paid;
        bool noAds, forever;
    };
    const Case cases[] = {
        {Platform::Android, 1001, "buydiamond_011", 50, 1, false, false},
        {Platform::Android, 1002, "buydiamond_012", 0, 2, true, false},
        {Platform::Android, 1003, "buydiamond_014", 10, 1, false, true},
        {Platform::iPhone, 1001, "com.qarn.Sunfizz.supersale1", 50, 1, false, false},
        {Platform::iPhone, 1002, "com.qarn.Sunfizz.supersale1002", 0, 2, true, false},
        {Platform::iPhone, 1003, "com.qarn.Sunfizz.supersale1003", 10, 1, false, true},
        {Platform::Windows, 1001, "", 50, 1, false, false},
        {Platform::Mac, 1003, "", 10, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.platform)) + " offer " + std::to_string(c.type));
        startAfresh();
        asStore(c.platform, storeAnswering(c.platform, c.platform == Platform::iPhone ? "complete" : "success"));
        openOffer(c.type);
        tapBuy();
        EXPECT_EQ(sentProduct(), c.product);
        EXPECT_EQ(UserData.integer("Gold"), 5 + c.diamonds);
        EXPECT_EQ(UserData.integer("MoneyPayed"), c.paid);
        EXPECT_EQ(UserData.on("BuyNoads"), c.noAds);
        EXPECT_EQ(UserData.on("UnlimitedLifeForever"), c.forever);
        EXPECT_EQ(UserData.on("UnlimitedLife"), c.type != 1002) << "an hour of unlimited lives";
        // Committed: the bought key and the payment are on disk, nothing owed.
        EXPECT_EQ(GameSaver::readInt("Buy" + std::to_string(c.type) + "Success"), 1.0);
        EXPECT_EQ(GameSaver::readInt("MoneyPayed"), static_cast<double>(c.paid));
        EXPECT_FALSE(Purchase::outstanding());
        // The next offer runs at once, never the bought one; it shows at the
        // next map entry, with the button gone from this one.
        EXPECT_NE(UserData.integer("OnSaleType"), c.type);
        EXPECT_GT(UserData.integer("OnSaleStartTM"), 0);
        EXPECT_FALSE(SuperSaleManager::displayed);
        EXPECT_FALSE(host()->superSaleBtn->isVisible());
        EXPECT_FALSE(dlg()->isOpen());
        ASSERT_TRUE(successShown());
        EXPECT_EQ(GlobalData.get("PurchasingStatus").text(""), "NotPurchasing");
        tap(UILoader::seekNodeByName(host()->purchaseDlg->successPanel(), "BtnOk"));
        wait(0.6);
        EXPECT_EQ(host()->dlgNest, 0) << "the chain ends";
        EXPECT_EQ(host()->restoreCount, 0);
        EXPECT_FALSE(host()->maskLayer);
        // The store says it again: nothing more.
        nativePurchaseCallback("success");
        wait(0.6);
        EXPECT_EQ(UserData.integer("Gold"), 5 + c.diamonds);
        EXPECT_EQ(UserData.integer("MoneyPayed"), c.paid);
        EXPECT_FALSE(successShown());
    }
}

TEST_F(SaleBuying, AndroidWithoutBillingSaysSoAndChangesNothing) {
    asStore(Platform::Android, {{"AppActivity.isInAppBillingAvailable", {{"result", false}}}});
    openOffer(1001);
    tapBuy();
    EXPECT_EQ(sentProduct(), "");
    ASSERT_TRUE(host()->infoDlg && host()->infoDlg->isOpen());
    EXPECT_TRUE(dlg()->isOpen()) << "the offer stays";
    EXPECT_EQ(host()->restoreCount, 0);
    EXPECT_EQ(UserData.integer("Gold"), 5);
    EXPECT_EQ(GlobalData.get("PurchasingStatus").text(""), "NotPurchasing");
}

TEST_F(SaleBuying, AFailedPurchaseGrantsNothingAndItsOkOpensTheDiamondShop) {
    asStore(Platform::Android, storeAnswering(Platform::Android, "fail"));
    openOffer(1003);
    tapBuy();
    EXPECT_EQ(UserData.integer("Gold"), 5);
    EXPECT_FALSE(UserData.on("UnlimitedLifeForever"));
    EXPECT_EQ(GameSaver::readInt("Buy1003Success"), std::nullopt);
    EXPECT_EQ(UserData.integer("OnSaleType"), 1003) << "the offer runs on";
    ASSERT_TRUE(host()->purchaseDlg && host()->purchaseDlg->failPanel()->isOpen());
    tap(UILoader::seekNodeByName(host()->purchaseDlg->failPanel(), "BtnOk"));
    wait(0.8);
    EXPECT_TRUE(host()->buyDiamondDlg && host()->buyDiamondDlg->isOpen());
    EXPECT_EQ(host()->dlgNest, 1);
}

// Killed right after the store's success: the next start has the offer
// exactly once, and a success sent again then grants nothing.
TEST_F(SaleBuying, KilledAfterTheSuccessTheNextStartHasTheOfferOnce) {
    asStore(Platform::Android, storeAnswering(Platform::Android, "success"));
    // A player record on disk, as the first start writes it.
    if (loadPlayerRecord().firstRun) afterPlayerRecord();
    openOffer(1001);
    const std::string store = dataDir.file(engine::KeyValueStore::fileName());
    // The child buys on its own connection to the store; this process holds
    // none meanwhile (the record it starts from on disk).
    engine::KeyValueStore::instance().flush();
    engine::KeyValueStore::instance().reset();
    const auto child = testsupport::runUntilToldThenKill([&] {
        engine::KeyValueStore::instance().open(store);
        tap(UILoader::seekNodeByName(dlg(), "BtnBuyPromotion"));
        for (int i = 0; i < 300 && UserData.integer("Gold") == 5; ++i) step(1);
        return UserData.integer("Gold") == 55 ? 'k' : 'x';
    });
    ASSERT_TRUE(child.told);
    ASSERT_EQ(child.said, 'k') << "the grant came before the kill";
    ASSERT_TRUE(child.killed);

    auto& kv = engine::KeyValueStore::instance();
    kv.open(store);
    UserData.reset();
    PlayerRecordLoad next = loadPlayerRecord();
    ASSERT_FALSE(next.firstRun);
    EXPECT_EQ(UserData.integer("Gold"), 55);
    EXPECT_EQ(UserData.integer("MoneyPayed"), 1);
    EXPECT_EQ(GameSaver::readInt("Buy1001Success"), 1.0);
    EXPECT_FALSE(Purchase::outstanding());
    Purchase::resetRun();
    nativePurchaseCallback("success");
    EXPECT_EQ(UserData.integer("Gold"), 55);
    EXPECT_EQ(UserData.integer("MoneyPayed"), 1);
}

// --- the pictures ------------------------------------------------------------------

class SalePictures : public MapTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    void SetUp() override {
        MapTest::SetUp();
        startScenes(GetParam());
        prepareWorld();
    }
    void shot(const std::string& what) {
        savePicture(what + "_" + std::to_string(static_cast<int>(GetParam().width)) + "x" +
                    std::to_string(static_cast<int>(GetParam().height)));
    }
};

TEST_P(SalePictures, TheSaleTheBuyLivesAndTheFreeDiamondDialogs) {
    asPlatform(engine::Platform::Android, {
        {"ADManager.IsRewardVideoLoaded", {{"result", true}}},
    });
    passLevels(6);
    UserData["FirstEnter"] = false;
    UserData["LoginCount"] = 1;
    UserData["OnSaleType"] = 1001;
    UserData["OnSaleStartTM"] = static_cast<double>(TimeManager::now() - 3000);
    UserData["OnSaleWaitTM"] = 90;
    enterMap("GameScene", "GameQuit");
    wait(1.0);
    settleLoads();
    for (int type : {1001, 1003}) {
        UserData["OnSaleType"] = type;
        host()->showSuperSaleDlg();
        wait(1.2);
        shot("sale_" + std::to_string(type));
        host()->superSaleDlg->closeDlgBtnClicked();
        wait(0.6);
    }
    UserData["Life"] = 1;
    UserData["Gold"] = 3;
    UserData["LifeConsumeTime"] = static_cast<double>(TimeManager::now() - 400);
    host()->showBuyLifeDlg();
    wait(1.2);
    shot("buy_lives_below");
    host()->buyLifeDlg->hide();
    wait(0.6);
    UserData["Life"] = 5;
    UserData["UnlimitedLife"] = true;
    UserData["UnlimitedLifeTM"] = 3600;
    UserData["UnlimitedLifeStartTM"] = static_cast<double>(TimeManager::now() - 600);
    host()->showBuyLifeDlg();
    wait(1.2);
    shot("buy_lives_unlimited");
    host()->buyLifeDlg->hide();
    wait(0.6);
    host()->showMineDlg();
    wait(1.0);
    shot("free_diamond");
}

INSTANTIATE_TEST_SUITE_P(Frames, SalePictures, ::testing::Values(engine::Size{720, 1280}, engine::Size{1080, 2340}));

}  // namespace
