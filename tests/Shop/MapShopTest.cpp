// The shop on the map: from the HUD and from the entry dialog's trays
// through the booster packs. Each road ends with no dialog counted and the
// mask off; the dialog that sent the player comes back on the way.

#include "Common/Purchase.h"
#include "Lib/UILoader.h"
#include "LogCapture.h"
#include "WorldScene/EnterDlg.h"
#include "WorldScene/MapFixture.h"
#include "Widgets/BuyDiamondDlg.h"
#include "Widgets/BuyMultiBoosterDlg.h"
#include "Widgets/PurchaseDlg.h"
#include "engine/ui/Text.h"

namespace {

using engine::Platform;

class MapShop : public testsupport::MapTest {
protected:
    void openMap() {
        asPlatform(Platform::Android, {{"ShopMgr.setBuyItemCallFunc", {{"ok", true}}}});
        Purchase::registerEntryPoints();
        Purchase::resetRun();
        passLevels(29);
        UserData["FirstEnter"] = false;
        enterMap("GameScene", "GameQuit");
        wait(0.5);
    }
    void answer(const char* text) {
        engine::native::setSimulatedAnswer(
            "ShopMgr.startBuyItem",
            {{"callbacks", {{{"entryPoint", "nativePurchaseCallback"}, {"text", text}, {"afterFrames", 5}}}}});
    }
    void press(const std::shared_ptr<DlgBase>& dlg, const std::string& name, double then = 0.8) {
        ASSERT_TRUE(dlg && dlg->isOpen()) << name;
        tap(UILoader::seekNodeByName(dlg->layout(), name));
        wait(then);
    }
    bool open(const std::shared_ptr<DlgBase>& dlg) const { return dlg && dlg->isOpen(); }
    void expectClosedChain() {
        EXPECT_EQ(host()->dlgNest, 0);
        EXPECT_FALSE(host()->maskLayer);
        EXPECT_EQ(host()->restoreCount, 0);
    }
};

TEST_F(MapShop, TheHudsShopEndsTheChainWhateverTheStoreSays) {
    openMap();
    struct Road {
        const char* name;
        const char* answer;  // nothing: the shop is closed
    } roads[] = {{"closed", nullptr}, {"success", "success"}, {"failure", "fail"}};
    for (const auto& r : roads) {
        SCOPED_TRACE(r.name);
        testsupport::LogCapture log;
        const long long gold = UserData.integer("Gold");
        host()->showBuyDiamondDlg();
        wait(0.6);
        EXPECT_EQ(host()->dlgNest, 1);
        if (!r.answer) {
            press(host()->buyDiamondDlg, "CancelBuyDiamondDlg");
        } else {
            answer(r.answer);
            press(host()->buyDiamondDlg, "Buy1", 1.2);
            EXPECT_EQ(host()->purchaseDlg->getLocalZOrder(), Config.integer("DLG_Z") + 10);
            auto panel = std::string(r.answer) == "success" ? host()->purchaseDlg->successPanel()
                                                            : host()->purchaseDlg->failPanel();
            press(panel, "BtnOk");
            if (std::string(r.answer) == "fail") {
                EXPECT_TRUE(open(host()->buyDiamondDlg)) << "the shop is back";
                press(host()->buyDiamondDlg, "CancelBuyDiamondDlg");
            } else {
                EXPECT_EQ(UserData.integer("Gold"), gold + 10);
                auto label = std::dynamic_pointer_cast<engine::ui::Text>(host()->diamondNumLabel);
                ASSERT_TRUE(label);
                EXPECT_EQ(label->getString(), std::to_string(gold + 10)) << "the top bar shows it";
            }
        }
        expectClosedChain();
        EXPECT_EQ(log.count("no dialog"), 0u);
    }
}

TEST_F(MapShop, APackFromTheEntryTrayBringsTheEntryDialogBack) {
    openMap();
    UserData["Add5BallUnlocked"] = true;
    UserData["Add5Ball"] = 0;
    UserData["Gold"] = 0;
    host()->doLvEnter(30);
    wait(0.6);
    auto entry = host()->enterDlg;
    ASSERT_TRUE(open(entry));
    entry->startBoosterBtnClicked(1);
    wait(0.8);
    ASSERT_TRUE(open(host()->buyMultiBoosterDlg));
    // The entry dialog's count waits, hidden, for its return.
    EXPECT_EQ(host()->dlgNest, 2);
    // Short of diamonds: the shop, closed, brings the packs back.
    press(host()->buyMultiBoosterDlg, "Buy1");
    ASSERT_TRUE(open(host()->buyDiamondDlg));
    press(host()->buyDiamondDlg, "CancelBuyDiamondDlg");
    ASSERT_TRUE(open(host()->buyMultiBoosterDlg));
    EXPECT_EQ(host()->dlgNest, 2);
    // Diamonds bought in the shop bring the packs back too.
    answer("success");
    press(host()->buyMultiBoosterDlg, "Buy1");
    press(host()->buyDiamondDlg, "Buy3", 1.2);
    press(host()->purchaseDlg->successPanel(), "BtnOk");
    ASSERT_TRUE(open(host()->buyMultiBoosterDlg));
    EXPECT_EQ(host()->dlgNest, 2);
    // A pack bought: its success panel brings the entry dialog back with the stock.
    press(host()->buyMultiBoosterDlg, "Buy2");
    EXPECT_EQ(UserData.integer("Gold"), 200 - 12);
    EXPECT_EQ(UserData.integer("Add5Ball"), 3);
    press(host()->purchaseDlg->successPanel(), "BtnOk");
    ASSERT_TRUE(open(entry));
    EXPECT_EQ(host()->dlgNest, 1);
    entry->cancelEnterBtnClicked();
    wait(0.8);
    expectClosedChain();
}

}  // namespace
