// Pictures of the shop's dialogs and the store's panels in a level, on a
// 16:9 and a tall phone and a 4:3 tablet, written to <build>/screenshots/
// for a person to look at. Each test checks that the dialog's buttons lie
// inside the visible area.

#include "Common/DlgHost.h"
#include "Common/RunGlobals.h"
#include "Common/SceneSwitch.h"
#include "Common/UserData.h"
#include "Conf/BoosterConfig.h"
#include "GameScene/GameSceneUI.h"
#include "LevelFiles.h"
#include "Lib/UILoader.h"
#include "MainScene/MainScene.h"
#include "SceneTest.h"
#include "Widgets/BuyBoosterDlg.h"
#include "Widgets/BuyDiamondDlg.h"
#include "Widgets/BuyMultiBoosterDlg.h"
#include "Widgets/PurchaseDlg.h"

namespace {

// Each test runs once per Frame. SetUp starts the scenes at the frame's size, level() brings up a
// playable level and returns its dialog host, and the test opens a dialog through that host, waits
// out its motion, saves a picture and checks the centres of named controls. A dialog's layout is
// looked up only after the host has been told to show it.
struct Frame {
    // Ends the picture's file name and, after an "f", the test's name, where GoogleTest accepts
    // only letters, digits and underscores.
    const char* name;
    engine::Size size;
};

class ShopScreenshots : public testsupport::SceneTest, public ::testing::WithParamInterface<Frame> {
protected:
    // Takes the place of the base SetUp, which is not called, so the scenes start at the frame's
    // size.
    void SetUp() override { startScenes(GetParam().size); }

    void shot(const std::string& what) { savePicture(what + "_" + GetParam().name); }

    std::shared_ptr<GameSceneUI> level() {
        gBoosterConfig = BoosterConfig::create();
        UserData["Gold"] = 57;
        run(MainScene::createScene());
        // One expression sets the current level and numbers the file written, so the two cannot
        // differ. The file has to exist before the switch loads the level.
        testsupport::writeLevel(gCurrentLevel = 9001, testsupport::playableLevel());
        SwitchScene("GameScene");
        EXPECT_TRUE(stepUntilScene("GameScene"));
        wait(4.2);
        return std::dynamic_pointer_cast<GameSceneUI>(rootLayer()->ui);
    }

    void expectVisible(const std::shared_ptr<engine::Node>& layout, std::initializer_list<const char*> names) {
        // Compares centres, with strict bounds. A name that is not found ends this helper at once,
        // but the calling test goes on, as a fatal assertion leaves only its own function.
        for (const char* name : names) {
            auto node = UILoader::seekNodeByName(layout, name);
            ASSERT_TRUE(node) << name;
            auto at = centreOf(node);
            EXPECT_GT(at.x, gVisibleOrigin.x) << name;
            EXPECT_LT(at.x, gVisibleOrigin.x + gVisibleSize.width) << name;
            EXPECT_GT(at.y, gVisibleOrigin.y) << name;
            EXPECT_LT(at.y, gVisibleOrigin.y + gVisibleSize.height) << name;
        }
    }
};

TEST_P(ShopScreenshots, DiamondShop) {
    auto ui = level();
    ui->showBuyDiamondDlg();
    wait(0.8);
    shot("diamond_shop");
    expectVisible(ui->buyDiamondDlg->layout(), {"CancelBuyDiamondDlg", "Buy1", "Buy5", "Buy6", "Buy7", "TopBuyDiamond"});
}

TEST_P(ShopScreenshots, SkillWithItsBalance) {
    auto ui = level();
    ui->showBuyBoosterDlg("Ice");
    wait(0.8);
    EXPECT_TRUE(ui->maskLayer);
    shot("skill_dialog");
    expectVisible(ui->buyBoosterDlg->layout(), {"BtnClose", "BtnBuy", "TopBuyDiamond"});
}

TEST_P(ShopScreenshots, BoosterPack) {
    auto ui = level();
    ui->showBuyMultiBoosterDlg("DragonEgg");
    wait(0.8);
    shot("booster_pack");
    expectVisible(ui->buyMultiBoosterDlg->layout(), {"BtnClose", "Buy1", "Buy2", "Buy3", "Buy4", "TopBuyDiamond"});
}

TEST_P(ShopScreenshots, StorePanels) {
    auto ui = level();
    ui->showBuyDiamondDlg();
    wait(0.8);
    ui->addRestore("BuyDiamondDlg");
    // The next panel is opened from hide's callback. Capturing ui by value keeps the host alive
    // for as long as the callback is held.
    ui->buyDiamondDlg->hide([ui] { ui->showPurchaseConnectDlg({}); });
    wait(0.8);
    shot("connecting_panel");
    ui->hidePurchaseConnectDlg([ui] { ui->showPurchaseSuccessDlg(); });
    wait(0.6);
    shot("success_panel");
    expectVisible(ui->purchaseDlg->successPanel()->layout(), {"BtnOk", "BtnClose"});
    tap(UILoader::seekNodeByName(ui->purchaseDlg->successPanel()->layout(), "BtnOk"));
    wait(0.2);
    // OK must bring the count of open dialogs back to 0, so the failure panel opens on a level
    // with none left.
    EXPECT_EQ(ui->dlgNest, 0);
    ui->showPurchaseFailDlg();
    wait(0.6);
    shot("failure_panel");
    expectVisible(ui->purchaseDlg->failPanel()->layout(), {"BtnOk", "BtnClose"});
}

// Four tests on three frames make twelve runs, named for example
// Frames/ShopScreenshots.BoosterPack/f720x1280.
INSTANTIATE_TEST_SUITE_P(Frames, ShopScreenshots,
                         ::testing::Values(Frame{"720x1280", {720, 1280}}, Frame{"1080x2340", {1080, 2340}},
                                           Frame{"1536x2048", {1536, 2048}}),
                         [](const auto& info) { return std::string("f") + info.param.name; });

}  // namespace
