#pragma once
// A level with the shop's dialogs at hand, as a phone (against the
// simulated native layer) or a desktop: the diamond shop, its store
// purchases and panels, and the answers of the store.

#include <nlohmann/json.hpp>

#include "Common/DlgHost.h"
#include "Common/GameSaver.h"
#include "Common/GlobalData.h"
#include "Common/Purchase.h"
#include "Common/RunGlobals.h"
#include "Common/SceneSwitch.h"
#include "Common/UserData.h"
#include "Conf/BoosterConfig.h"
#include "GameScene/GameSceneUI.h"
#include "Lang/Language.h"
#include "LevelFiles.h"
#include "Lib/UILoader.h"
#include "MainScene/MainScene.h"
#include "SceneTest.h"
#include "Widgets/BuyBoosterDlg.h"
#include "Widgets/BuyDiamondDlg.h"
#include "Widgets/BuyMultiBoosterDlg.h"
#include "Widgets/PurchaseDlg.h"
#include "engine/native/Native.h"
#include "engine/sys/Platform.h"
#include "engine/ui/Text.h"

namespace shoptest {

class ShopTest : public testsupport::SceneTest {
protected:
    void TearDown() override {
        SceneTest::TearDown();
        engine::native::reset();
        engine::resetPlatformFacts();
    }

    // Behaves as platform p, the simulated layer answering `calls`.
    void asPlatform(engine::Platform p, const nlohmann::json& calls = nlohmann::json::object()) {
        engine::setPlatform(p);
        if (p == engine::Platform::Windows) engine::native::useDesktop();
        else engine::native::useSimulated(nlohmann::json{{"calls", calls}});
        Purchase::registerEntryPoints();
        Purchase::resetRun();
    }

    // A level running (level `n`), its host returned.
    std::shared_ptr<GameSceneUI> enterLevel(int n = 9001) {
        gBoosterConfig = BoosterConfig::create();
        run(MainScene::createScene());
        testsupport::writeLevel(gCurrentLevel = n, testsupport::playableLevel());
        SwitchScene("GameScene");
        EXPECT_TRUE(stepUntilScene("GameScene"));
        wait(4.2);
        ui = std::dynamic_pointer_cast<GameSceneUI>(rootLayer()->ui);
        return ui;
    }

    std::shared_ptr<engine::Node> shopControl(const std::string& name) const {
        return UILoader::seekNodeByName(ui->buyDiamondDlg->layout(), name);
    }
    std::shared_ptr<engine::Node> in(const std::shared_ptr<DlgBase>& dlg, const std::string& name) const {
        return UILoader::seekNodeByName(dlg->layout(), name);
    }
    std::string textOf(const std::shared_ptr<engine::Node>& node) const {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(node);
        return t ? t->getString() : "";
    }
    bool shown(const std::shared_ptr<DlgBase>& dlg) const { return dlg && dlg->isOpen(); }

    void openShop() {
        ui->showBuyDiamondDlg();
        wait(0.6);
    }
    // Taps "Buy<type>" in the open shop and waits for the connecting panel.
    void tapBuy(int type) {
        tap(shopControl("Buy" + std::to_string(type)));
        wait(1.0);
    }
    // Taps OK of a result panel.
    void ok(const std::shared_ptr<PurchaseResultPanel>& panel) {
        ASSERT_TRUE(panel);
        tap(in(panel, "BtnOk"));
        wait(0.6);
    }

    // The calls made to "Class.method", oldest first.
    std::vector<engine::NativeCall> calls(const std::string& key) const {
        std::vector<engine::NativeCall> out;
        for (const auto& c : engine::native::recordedCalls())
            if (c.key() == key) out.push_back(c);
        return out;
    }
    int events(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls("UmengHelper.umEvent"))
            if (!c.args.empty() && c.args[0].asText() && *c.args[0].asText() == name) ++n;
        return n;
    }

    long long gold() const { return UserData.integer("Gold"); }
    long long paid() const { return UserData.integer("MoneyPayed"); }
    bool connecting() const { return ui->purchaseDlg && ui->purchaseDlg->connecting(); }
    bool successShown() const { return ui->purchaseDlg && shown(ui->purchaseDlg->successPanel()); }
    bool failShown() const { return ui->purchaseDlg && shown(ui->purchaseDlg->failPanel()); }

    std::shared_ptr<GameSceneUI> ui;
};

}  // namespace shoptest
