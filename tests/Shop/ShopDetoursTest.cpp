// The shop detours of the level: a skill, a booster pack and the continue
// short of diamonds open the diamond shop, and closing it, or the result
// panel of a purchase made there, brings back the dialog that sent the
// player. Each road ends with no dialog counted and the mask off, and the
// count never goes below 0 on the way. Also: the pack prices, payment and
// stock together, and level 7's free Fire charge.

#include "GameScene/GameFailDlg.h"
#include "GameScene/GameLogic.h"
#include "LogCapture.h"
#include "ShopFixture.h"

namespace {

using engine::Platform;
using shoptest::ShopTest;

class ShopDetours : public ShopTest {
protected:
    // The ASSERT only leaves this helper, not the test that called it, so the lines after the call
    // still run when the shop was not open. The wait lets the shop go and the dialog behind it
    // return.
    void closeShop() {
        ASSERT_TRUE(shown(ui->buyDiamondDlg));
        tap(shopControl("CancelBuyDiamondDlg"));
        wait(0.6);
    }
    void closeDialog(const std::shared_ptr<DlgBase>& dlg, const char* button = "BtnClose") {
        ASSERT_TRUE(shown(dlg));
        tap(in(dlg, button));
        wait(0.6);
    }
    // Set by a road itself, after the level has started, because the loop starts every road with a
    // store that has no answer.
    void storeAnswers(const char* text) {
        engine::native::setSimulatedAnswer(
            "ShopMgr.startBuyItem",
            {{"callbacks", {{{"entryPoint", "nativePurchaseCallback"}, {"text", text}, {"afterFrames", 5}}}}});
    }
};

struct Detour {
    const char* road;
    long long gold;
    // Opens the dialog that sends the player, then walks the road.
    std::function<void(GameSceneUI&)> walk;
    // The count after the dialog that sent the player came back (or -1).
    int countBack;
};

// Every road is walked in a new scene with its own diamonds. The walk gets the current ui as an
// argument, since the roads are built before the scenes they run in.
TEST_F(ShopDetours, EveryDetourEndsWithNoDialogCountedAndTheMaskOff) {
    // The diamonds are picked against the prices. Fire costs 4, so 3 leads to the shop and 4 is
    // just enough; one ColorBall costs 6. With 0 every purchase is a detour.
    const Detour roads[] = {
        {"skill, shop closed", 3,
         [this](GameSceneUI& ui) {
             ui.showBuyBoosterDlg("Fire");
             wait(0.6);
             tap(in(ui.buyBoosterDlg, "BtnBuy"));
             wait(0.8);
             closeShop();
             EXPECT_TRUE(shown(ui.buyBoosterDlg)) << "the skill dialog is back";
             EXPECT_EQ(ui.dlgNest, 1);
             closeDialog(ui.buyBoosterDlg);
         },
         1},
        {"skill bought", 4,
         [this](GameSceneUI& ui) {
             ui.showBuyBoosterDlg("Fire");
             wait(0.6);
             tap(in(ui.buyBoosterDlg, "BtnBuy"));
             wait(0.6);
             EXPECT_EQ(UserData.integer("Gold"), 0);
             // Payment and charge are both done before OK is tapped; the panel only reports them.
             EXPECT_TRUE(GameLogic.skillBottles[0].charged);
             ok(ui.purchaseDlg->successPanel());
         },
         -1},
        {"pack bought", 6,
         [this](GameSceneUI& ui) {
             // Read before buying, because the check is on the difference: the first pack adds 1
             // to whatever the player already holds.
             const long long stock = UserData.integer("ColorBall");
             ui.showBuyMultiBoosterDlg("ColorBall");
             wait(0.6);
             tap(in(ui.buyMultiBoosterDlg, "Buy1"));
             wait(0.6);
             EXPECT_EQ(UserData.integer("Gold"), 0);
             EXPECT_EQ(UserData.integer("ColorBall"), stock + 1);
             ok(ui.purchaseDlg->successPanel());
         },
         -1},
        {"pack, shop, store success", 0,
         [this](GameSceneUI& ui) {
             storeAnswers("success");
             ui.showBuyMultiBoosterDlg("GuideLine");
             wait(0.6);
             tap(in(ui.buyMultiBoosterDlg, "Buy2"));
             wait(0.8);
             tapBuy(1);
             wait(0.5);
             ok(ui.purchaseDlg->successPanel());
             // The 10 diamonds are still there: the pack costs 18, and coming back from the shop
             // does not buy it by itself. OK skips the shop and goes straight to the pack dialog,
             // leaving a count of 1.
             EXPECT_EQ(UserData.integer("Gold"), 10);
             EXPECT_TRUE(shown(ui.buyMultiBoosterDlg)) << "the pack dialog is back";
             EXPECT_EQ(ui.dlgNest, 1);
             closeDialog(ui.buyMultiBoosterDlg);
         },
         1},
        {"pack, shop, store failure", 0,
         [this](GameSceneUI& ui) {
             storeAnswers("fail");
             ui.showBuyMultiBoosterDlg("GuideLine");
             wait(0.6);
             tap(in(ui.buyMultiBoosterDlg, "Buy1"));
             wait(0.8);
             tapBuy(3);
             wait(0.5);
             ok(ui.purchaseDlg->failPanel());
             EXPECT_TRUE(shown(ui.buyDiamondDlg)) << "the shop is back";
             // A failure goes back one step only. The shop is open and the hidden pack dialog
             // still holds its count, which makes 2; closing the shop brings it to 1 and closing
             // the pack dialog to 0.
             EXPECT_EQ(ui.dlgNest, 2);
             closeShop();
             EXPECT_TRUE(shown(ui.buyMultiBoosterDlg));
             closeDialog(ui.buyMultiBoosterDlg);
         },
         1},
        {"continue, shop closed", 0,
         [this](GameSceneUI& ui) {
             ui.showGameFailDlg();
             wait(1.0);
             // What the continue does short of diamonds.
             ui.addRestore("FailDlg");
             // The restore entry is added before hiding, so that the shop knows where to return.
             // The shop opens from the callback, once the out-of-moves dialog is hidden.
             ui.hideGameFailDlg([&ui] { ui.showBuyDiamondDlg(); });
             wait(0.8);
             closeShop();
             EXPECT_TRUE(ui.gameFailDlg->isOpen()) << "the out-of-moves dialog is back";
             EXPECT_EQ(ui.dlgNest, 1);
         },
         1},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        startScenes({720, 1280});
        asPlatform(Platform::Android);
        UserData["Gold"] = r.gold;
        enterLevel();
        // Started after the level is up, so only messages logged on the road itself are counted.
        testsupport::LogCapture log;
        r.walk(*ui);
        // The continue road stops with the out-of-moves dialog open and counted, so the check for
        // an empty chain does not apply to it.
        if (std::string(r.road).rfind("continue", 0) != 0) {
            EXPECT_EQ(ui->dlgNest, 0);
            EXPECT_FALSE(ui->maskLayer);
            EXPECT_EQ(ui->restoreCount, 0);
        }
        EXPECT_EQ(log.count("no dialog open"), 0u) << "the count never went below 0";
        EXPECT_EQ(log.count("no dialog \""), 0u);
        TearDown();
    }
}

// Needs no scene, only the booster table. The columns follow the buttons Buy1 to Buy4, so
// packPrice(1) is the price on Buy2: 62 for DragonEgg.
TEST(PackPrices, AreComputedFromThePriceTheSizeAndTheDiscount) {
    gBoosterConfig = BoosterConfig::create();
    struct Row {
        const char* booster;
        std::array<int, 4> prices;
    };
    const Row rows[] = {
        {"ColorBall", {6, 12, 32, 59}},   {"GuideLine", {9, 18, 48, 89}},
        {"ThreeBall", {4, 8, 21, 39}},    {"DragonEgg", {30, 62, 162, 297}},
        {"Add5Ball", {6, 12, 32, 59}},    {"RandomFillOneSkill", {2, 4, 10, 19}},
    };
    for (const auto& r : rows)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(gBoosterConfig.find(r.booster)->packPrice(i), r.prices[i]) << r.booster << i;
}

// The price is 62, tried with 61 and then with exactly 62, which pins down that an equal amount is
// enough.
TEST_F(ShopDetours, APackIsPaidAndStockedTogetherOrNotAtAll) {
    asPlatform(Platform::Windows);
    UserData["Gold"] = 61;
    enterLevel();
    const long long stock = UserData.integer("DragonEgg");
    ui->showBuyMultiBoosterDlg("DragonEgg");
    wait(0.6);
    EXPECT_EQ(textOf(in(ui->buyMultiBoosterDlg, "Price2")), "62");
    EXPECT_EQ(textOf(in(ui->buyMultiBoosterDlg, "Discount2")), gLanguage["Save"] + " 30%");
    tap(in(ui->buyMultiBoosterDlg, "Buy2"));  // one short
    wait(0.8);
    EXPECT_EQ(UserData.integer("Gold"), 61);
    EXPECT_EQ(UserData.integer("DragonEgg"), stock);
    EXPECT_TRUE(shown(ui->buyDiamondDlg));
    closeShop();
    // Changed while the pack dialog is already open, so the tap has to look at the current
    // diamonds and not at those of its opening.
    UserData["Gold"] = 62;  // equal to the price
    tap(in(ui->buyMultiBoosterDlg, "Buy2"));
    wait(0.6);
    EXPECT_EQ(UserData.integer("Gold"), 0);
    EXPECT_EQ(UserData.integer("DragonEgg"), stock + 3);
    // Both values are read back from disk. If only one had been written, a restart would lose the
    // payment or the pack.
    EXPECT_EQ(GameSaver::readInt("Gold"), 0.0);
    EXPECT_EQ(GameSaver::readInt("DragonEgg"), static_cast<double>(stock + 3));
}

// The item is paid with diamonds and costs 30, so it works on a desktop without a store; 29 must
// change nothing.
TEST_F(ShopDetours, TheRemoveBannerItemIsPaidOnlyWithEnoughDiamondsAndKeptAtOnce) {
    asPlatform(Platform::Windows);
    UserData["Gold"] = 29;
    enterLevel();
    openShop();
    tap(shopControl("Buy6"));
    wait(0.5);
    EXPECT_EQ(UserData.integer("Gold"), 29);
    EXPECT_FALSE(UserData.on("BuyNoBanner"));
    UserData["Gold"] = 30;
    wait(0.5);
    tap(shopControl("Buy6"));
    wait(0.5);
    EXPECT_EQ(UserData.integer("Gold"), 0);
    EXPECT_EQ(GameSaver::readBool("BuyNoBanner"), true);
    // The bought item's button gives way to a sprite in the same shop, so it can't be paid for
    // twice.
    EXPECT_FALSE(shopControl("Buy6")->isVisible());
    EXPECT_TRUE(shopControl("Sprite6")->isVisible());
    EXPECT_TRUE(shown(ui->buyDiamondDlg)) << "the shop stays open";
    // The packs for money do nothing on a desktop.
    tap(shopControl("Buy1"));
    wait(0.5);
    EXPECT_TRUE(shown(ui->buyDiamondDlg));
    // No purchase dialog was ever built here, neither for the banner item nor for the pack.
    EXPECT_FALSE(ui->purchaseDlg);
}

TEST_F(ShopDetours, LevelSevensFireIsFreeAtTheFirstOpeningOfEachAttempt) {
    asPlatform(Platform::Windows);
    UserData["Gold"] = 10;
    enterLevel(7);
    // Captures this and not the ui, because the ui is replaced after the retry below. Whether the
    // opening is free is read before the tap, while the dialog is still up, and its "Delete" mark
    // and button text must agree with it.
    auto buyFire = [this] {
        ui->showBuyBoosterDlg("Fire");
        wait(0.6);
        const bool free = ui->buyBoosterDlg->isFree();
        EXPECT_EQ(in(ui->buyBoosterDlg, "Delete")->isVisible(), free);
        EXPECT_EQ(textOf(in(ui->buyBoosterDlg, "BuyBtnLabel")), gLanguage[free ? "Free" : "Buy"]);
        tap(in(ui->buyBoosterDlg, "BtnBuy"));
        wait(0.6);
        ok(ui->purchaseDlg->successPanel());
        EXPECT_EQ(ui->dlgNest, 0);
    };
    buyFire();
    EXPECT_EQ(UserData.integer("Gold"), 10) << "free at the first opening";
    buyFire();
    // Fire costs 4, so 10 - 4 = 6.
    EXPECT_EQ(UserData.integer("Gold"), 6) << "paid at the second";
    // A retry builds the level again.
    SwitchScene("GameScene");
    ASSERT_TRUE(stepUntilScene("GameScene"));
    wait(4.2);
    // The old ui belongs to the scene that was left, so it has to be fetched again before buyFire
    // uses it.
    ui = std::dynamic_pointer_cast<GameSceneUI>(rootLayer()->ui);
    buyFire();
    EXPECT_EQ(UserData.integer("Gold"), 6) << "free again after a retry";
}

}  // namespace
