// The dialog host through nested dialogs, a detour to a shop and closing
// taps: the count, the one mask, the restore stack and the back key.
#include <map>
#include <sstream>

#include "Common/Action.h"
#include "WorldScene/MapDialogs.h"
#include "Common/DlgBase.h"
#include "Common/DlgHost.h"
#include "Common/GlobalData.h"
#include "GameScene/GameScene.h"
#include "GameScene/GameSceneUI.h"
#include "MainScene/MainScene.h"
#include "MaskLayer.h"
#include "SceneTest.h"
#include "WorldScene/WorldScene.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/core/Director.h"

namespace {

// A dialog that drops in and moves out, without a layout; the shop ends
// its closing in restoreDlg when a restore is pending.
class TestDlg : public DlgBase {
public:
    TestDlg(std::weak_ptr<SceneBase> scene, bool isShop) : DlgBase(std::move(scene)), shop_(isShop) {}
    void show() {
        // beginShow refuses while the dialog is already open, so a second show neither raises the
        // count nor starts the animation again.
        if (!beginShow()) return;
        runAction(Action::getUpDlgInAction());
    }
    void hide(Then then = {}) {
        // beginHide refuses while the dialog is already closing, so a second tap cannot lower the
        // count twice.
        if (!beginHide()) return;
        // A continuation given by the caller wins; a shop closed without one goes on to
        // restoreDlg.
        if (!then && shop_) {
            // Held weakly, because the continuation runs later, when the host may be gone.
            std::weak_ptr<DlgHost> h = host();
            then = [h] {
                if (auto host = h.lock()) host->restoreDlg();
            };
        }
        runExit(Action::getUpDlgOutAction(), then);
    }

private:
    bool shop_;
};

// The map's host, reopening the test dialogs by name and writing down the
// count it saw at each reopening.
class TestMapHost : public WorldSceneUI {
public:
    using WorldSceneUI::WorldSceneUI;
    // Keyed by the same names that addRestore is given and reopenDlg gets back.
    std::map<std::string, std::shared_ptr<TestDlg>> dialogs;
    std::vector<int> countsAtReopen;
    int sidePanelCloses = 0;
    // The side panel is reduced to this flag, which sideDlgActive reports, and to the counter
    // above, which hideMessageDlg raises.
    bool panelOpen = false;
    bool sideDlgActive() const override { return panelOpen; }
    void hideMessageDlg() override { ++sidePanelCloses; }

protected:
    bool reopenDlg(const std::string& name) override {
        // Noted before the dialog is shown, so it is the count the restore left, without the
        // reopened dialog itself.
        countsAtReopen.push_back(dlgNest);
        auto it = dialogs.find(name);
        if (it == dialogs.end()) return WorldSceneUI::reopenDlg(name);
        it->second->show();
        return true;
    }
};

// Runs the real map scene but swaps its UI layer for a TestMapHost holding dialogs A and B and a
// shop, which the tests reach by name through dlg.
class DlgHostTest : public testsupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        run(WorldScene::createScene());
        map = rootLayer();
        // The scene's own layer goes first, so that the map is left with one host when the new one
        // takes its place.
        map->ui->removeFromParent();
        host = std::make_shared<TestMapHost>(map);
        map->ui = host;
        map->addChild(host, 100);
        // The first pair fixes the element type of the list; the others can then be written as
        // bare braces.
        for (auto [name, shop] : {std::pair{"A", false}, {"B", false}, {"Shop", true}}) {
            auto d = std::make_shared<TestDlg>(map, shop);
            host->addChild(d, 200);
            host->dialogs[name] = d;
        }
    }
    TestDlg& dlg(const std::string& n) { return *host->dialogs.at(n); }

    std::shared_ptr<SceneBase> map;
    std::shared_ptr<TestMapHost> host;
};

// One step of a sequence and what the host shows once it has settled.
struct Step {
    std::string what;  // "show A", "hide A", "detour A" (A to the shop and back), "hide A now" (no settling)
    // The expected dlgNest, which also counts a dialog that waits to be restored.
    int count;
    bool mask;
};

struct Sequence {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::vector<Step> steps;
};

// A dialog that waits for its restore keeps its place in the count. In detour, A closes and the
// shop opens, yet the count goes from 1 to 2; closing the shop brings A back and the count to 1. A
// closing dialog counts until its exit is over, hence the 1 after "hide A now". A restoreDlg with
// nothing pending takes 1 to 0 and the mask away.
const Sequence kSequences[] = {
    {"nested", {{"show A", 1, true}, {"show B", 2, true}, {"hide B", 1, true}, {"hide A", 0, false}}},
    {"nested_closed_in_any_order", {{"show A", 1, true}, {"show B", 2, true}, {"hide A", 1, true}, {"hide B", 0, false}}},
    {"detour", {{"show A", 1, true}, {"detour A", 2, true}, {"hide Shop", 1, true}, {"hide A", 0, false}}},
    {"detour_from_a_nested_dialog",
     {{"show A", 1, true}, {"show B", 2, true}, {"detour B", 3, true}, {"hide Shop", 2, true}, {"hide B", 1, true},
      {"hide A", 0, false}}},
    {"second_close_tap_while_closing", {{"show A", 1, true}, {"hide A now", 1, true}, {"hide A", 0, false}}},
    {"second_show_while_open", {{"show A", 1, true}, {"show A", 1, true}, {"hide A", 0, false}}},
    {"shown_again_while_closing", {{"show A", 1, true}, {"hide A now", 1, true}, {"show A", 1, true}, {"hide A", 0, false}}},
    {"restore_with_none_pending", {{"show A", 1, true}, {"restoreDlg", 0, false}}},
};

class Sequences : public DlgHostTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(Sequences, CountMaskAndBackKeyFollowTheDialogs) {
    const MaskLayer* firstMask = nullptr;
    for (const auto& s : GetParam().steps) {
        std::istringstream words(s.what);
        std::string verb, name;
        // For "restoreDlg" the name stays empty, and in "hide A now" the third word is left
        // unread, to be looked for below.
        words >> verb >> name;
        if (verb == "show") dlg(name).show();
        else if (verb == "hide") dlg(name).hide();
        else if (verb == "restoreDlg") host->restoreDlg();
        else if (verb == "detour") {
            // Noted before the hide, so that the restore is already pending when A's exit ends and
            // the shop opens.
            host->addRestore(name);
            std::weak_ptr<TestDlg> shop = host->dialogs.at("Shop");
            dlg(name).hide([shop] { shop.lock()->show(); });
        }
        // Half a second lets the animations finish; six frames leave an exit still under way, so
        // that the next step meets a closing dialog.
        if (s.what.find(" now") == std::string::npos) wait(0.5);
        else step(6);
        EXPECT_EQ(host->dlgNest, s.count) << s.what;
        EXPECT_EQ(host->maskLayer != nullptr, s.mask) << s.what;
        // The map listens to the back key just while no dialog is counted.
        EXPECT_EQ(map->keyboard_enabled, s.count == 0) << s.what;
        if (host->maskLayer) {
            // The first mask seen is kept for the whole sequence, so a mask taken down and built
            // anew between two dialogs fails as well.
            if (!firstMask) firstMask = host->maskLayer.get();
            EXPECT_EQ(host->maskLayer.get(), firstMask) << "nested dialogs share one mask: " << s.what;
        }
    }
    EXPECT_EQ(host->restoreCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Host, Sequences, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DlgHostTest, ARestoreLowersTheCountToZeroBeforeReopening) {
    dlg("A").show();
    wait(0.5);
    host->addRestore("A");
    dlg("A").hide([this] { dlg("Shop").show(); });
    wait(0.5);
    ASSERT_EQ(host->dlgNest, 2);
    dlg("Shop").hide();
    wait(0.5);
    // Closing the shop takes the count from 2 to 0 before A is reopened; A's own show then raises
    // it to 1. Restoring at 1 would count A twice.
    EXPECT_EQ(host->countsAtReopen, std::vector<int>{0});
    EXPECT_TRUE(dlg("A").isOpen());
}

TEST_F(DlgHostTest, TheMapOpensTheNextQueuedDialogOrWalksTheFlagAfterAClose) {
    GlobalData.OpenDlgList.enQueue("NewEpisodeStartDlg");
    // Both are set before the first close, to show which one wins: a close opens the queued dialog
    // and leaves the walk for a later close that finds the queue empty.
    GlobalData["MoveForward"] = true;
    dlg("A").show();
    wait(0.5);
    dlg("A").hide();
    wait(0.5);
    ASSERT_TRUE(host->newEpisodeStartDlg);
    EXPECT_TRUE(host->newEpisodeStartDlg->isOpen()) << "the queued dialog opens first";
    EXPECT_TRUE(GlobalData["MoveForward"].isTrue()) << "and the walk waits";
    dlg("A").show();
    wait(0.5);
    dlg("A").hide();
    wait(0.5);
    EXPECT_TRUE(GlobalData["MoveForward"].isFalse()) << "with the queue empty the flag walks";
    EXPECT_TRUE(host->forwardMaskLayer) << "and the walk holds touches off the map";
}

// --- masks per host ---------------------------------------------------------

TEST_F(DlgHostTest, EachHostPutsItsMaskWhereItsScreenWantsIt) {
    // asked is the argument given to addBlackMask; z and swallows are what the mask then shows.
    // The map's mask swallows touches just when asked to, while those of the main and game scenes
    // swallow them even unasked.
    struct Case {
        const char* scene;
        bool asked;
        int z;
        bool swallows;
    };
    const Case cases[] = {{"MainScene", false, 50, true},  {"WorldScene", false, 120, false},
                          {"WorldScene", true, 120, true}, {"GameScene", false, 120, true}};
    for (const auto& c : cases) {
        std::string name = c.scene;
        run(name == "MainScene" ? MainScene::createScene()
                                : name == "WorldScene" ? WorldScene::createScene() : GameScene::createScene());
        auto ui = rootLayer()->ui;
        // What the scene opened by itself (the map: the level's entry, or
        // the buy-lives dialog) is taken down first, with its mask.
        while (ui->dlgNest > 0) ui->removeDlgNest();
        // A mask already in place would be kept by addBlackMask, and the checks would then look at
        // the scene's mask instead of the one asked for here.
        ui->removeBlackMask();
        ui->addBlackMask(c.asked);
        ASSERT_TRUE(ui->maskLayer) << name;
        EXPECT_EQ(ui->maskLayer->getLocalZOrder(), c.z) << name;
        EXPECT_EQ(ui->maskLayer->isSwallowing(), c.swallows) << name << " asked " << c.asked;
        EXPECT_EQ(ui->maskLayer->getMaskAlpha(), 120);
        auto first = ui->maskLayer;
        ui->addBlackMask(true);
        EXPECT_EQ(ui->maskLayer, first) << "a second mask is never added";
    }
}

TEST_F(DlgHostTest, AMapMaskNotAskedToSwallowLeavesTheMapTouchable) {
    int mapTouches = 0;
    auto below = engine::TouchListener::create();
    // Stands on the map below the host and counts the touches that get past the mask.
    below->onTouchBegan = [&](const engine::Touch&) {
        ++mapTouches;
        return true;
    };
    map->addTouchListener(below);
    host->addBlackMask();
    touch(Phase::Began, {360, 640});
    touch(Phase::Ended, {360, 640});
    EXPECT_EQ(mapTouches, 1);
    // The mask has to go before the second one is asked for, since a host keeps the mask it has
    // and the new argument would have no effect.
    host->removeBlackMask();
    host->addBlackMask(true);
    touch(Phase::Began, {360, 640});
    touch(Phase::Ended, {360, 640});
    EXPECT_EQ(mapTouches, 1);
}

TEST_F(DlgHostTest, AReleaseOnTheMapMaskClosesTheSidePanelOnlyWhenItIsOpen) {
    host->addBlackMask(true);
    touch(Phase::Began, {360, 640});
    touch(Phase::Ended, {360, 640});
    // With the panel shut the release is taken without closing anything; the same touch with
    // panelOpen set closes it once.
    EXPECT_EQ(host->sidePanelCloses, 0);
    host->panelOpen = true;
    touch(Phase::Began, {360, 640});
    touch(Phase::Ended, {360, 640});
    EXPECT_EQ(host->sidePanelCloses, 1);
}

}  // namespace
