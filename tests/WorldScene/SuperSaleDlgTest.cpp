// The timed sale on the map: the dialog of each offer, its timer driven by
// the game clock, the offer's end with its dialog open, and the pictures of
// the sale, buy-lives and free-diamond dialogs.
#include "Common/GameSaver.h"
#include "Common/TimeManager.h"
#include "Lib/UILoader.h"
#include "MapFixture.h"
#include "MaskLayer.h"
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
        SetUp();
        player();
        offer(c.type, 5000);
        enterMap("GameScene", "GameQuit");
        host()->showSuperSaleDlg();
        wait(0.6);
        ASSERT_TRUE(dlg()->isOpen());
        EXPECT_EQ(text("Title"), gLanguage[c.title]);
        EXPECT_EQ(text("Discount"), c.discount);
        EXPECT_EQ(shown("DiamondRow"), *c.diamonds != 0);
        if (*c.diamonds) EXPECT_EQ(text("DiamondNum"), c.diamonds);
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
