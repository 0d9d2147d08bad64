// The quit dialog on the title's back key and on the map.
#include "Common/DlgHost.h"
#include "Lang/Language.h"
#include "Lib/UILoader.h"
#include "MainScene/MainScene.h"
#include "MainScene/MainSceneUI.h"
#include "MaskLayer.h"
#include "SceneTest.h"
#include "WorldScene/QuitGameDlg.h"
#include "WorldScene/WorldScene.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/native/Native.h"
#include "engine/sys/Platform.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

namespace {

class QuitGameDlgTest : public testsupport::SceneTest {
protected:
    // The title scene must be running before ui is read, because the dialogs are reached through
    // the root layer's ui.
    void SetUp() override {
        SceneTest::SetUp();
        run(MainScene::createScene());
        ui = std::dynamic_pointer_cast<MainSceneUI>(rootLayer()->ui);
    }
    // Looks the control up in the dialog's layout, so the quit dialog must have been opened at
    // least once before this is called.
    std::shared_ptr<engine::Node> control(const char* name) {
        return UILoader::seekNodeByName(ui->quitDlg->layout(), name);
    }
    std::shared_ptr<MainSceneUI> ui;
};

TEST_F(QuitGameDlgTest, TheTitlesBackKeyOpensItOnceWithItsTexts) {
    backKey();
    ASSERT_TRUE(ui->quitDlg);
    EXPECT_EQ(ui->quitDlg->getLocalZOrder(), 1200);
    EXPECT_EQ(ui->dlgNest, 1);
    EXPECT_EQ(ui->maskLayer->getLocalZOrder(), 50);
    // The layer stops listening to keys while the dialog is up, which is why the second back key
    // below leaves dlgNest at 1.
    EXPECT_FALSE(rootLayer()->keyboard_enabled);
    wait(0.5);
    backKey();
    EXPECT_EQ(ui->dlgNest, 1) << "the back key does nothing while a dialog is open";
    auto text = [&](const char* n) { return std::dynamic_pointer_cast<engine::ui::Text>(control(n))->getString(); };
    EXPECT_EQ(text("Title"), gLanguage["QuitGame"]);
    EXPECT_EQ(text("LabelPlayOn"), gLanguage["PlayOn"]);
    EXPECT_EQ(text("LableQuit"), gLanguage["Quit"]);
}

TEST_F(QuitGameDlgTest, EachButtonClosesItAndTheBackKeyComesBack) {
    // All three passes use the same scene, so each back key also proves that the pass before gave
    // the keyboard back and left the dialog fit to open again.
    for (const char* button : {"BtnClose", "QuitNo", "QuitYes"}) {
        backKey();
        wait(0.5);
        tap(control(button));
        wait(0.5);
        EXPECT_EQ(ui->dlgNest, 0) << button;
        EXPECT_FALSE(ui->maskLayer) << button;
        EXPECT_FALSE(ui->quitDlg->isVisible()) << button;
        EXPECT_TRUE(rootLayer()->keyboard_enabled) << button;
    }
}

TEST_F(QuitGameDlgTest, QuitEndsTheProgramOnTheDesktopsAndTheNativeAppOnAndroidOnly) {
    struct Case {
        engine::Platform platform;
        bool programEnds;
        bool nativeQuit;
    };
    const Case cases[] = {
        {engine::Platform::Windows, true, false},
        {engine::Platform::Mac, true, false},
        {engine::Platform::Android, false, true},  // the native layer ends the app
        {engine::Platform::iPhone, false, false},  // the game goes on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::platformName(c.platform));
        // Each case starts new scenes under its own platform, and ui is read again below because
        // the one from SetUp belongs to the scene that was replaced.
        startScenes({720, 1280});
        engine::setPlatform(c.platform);
        // Only the Windows row runs on the desktop layer. The other three, Mac included, get the
        // simulated one with an empty table of answers.
        if (c.platform == engine::Platform::Windows) engine::native::useDesktop();
        else engine::native::useSimulated(nlohmann::json::object());
        run(MainScene::createScene());
        ui = std::dynamic_pointer_cast<MainSceneUI>(rootLayer()->ui);
        backKey();
        wait(0.5);
        tap(control("QuitYes"));
        wait(0.5);
        EXPECT_EQ(engine::Director::instance().isEnding(), c.programEnds);
        bool asked = false;
        // Any matching call in the record counts, wherever it stands among other native calls.
        for (auto& call : engine::native::recordedCalls()) asked = asked || call.key() == "AppActivity.quitGame";
        EXPECT_EQ(asked, c.nativeQuit);
        EXPECT_EQ(ui->dlgNest, 0) << "the dialog closed";
    }
    // The platform and the native layer are global and outlive this test. Without these two calls
    // the tests after it would run as an iPhone, the last row.
    engine::native::useDesktop();
    engine::resetPlatformFacts();
}

TEST_F(QuitGameDlgTest, ARapidDoubleTapOnCloseClosesItOnce) {
    backKey();
    wait(0.5);
    tap(control("BtnClose"));
    wait(0.25);  // the click lock is free again; the exit motion still runs
    // An assertion and not an expectation: if the dialog were already closed, the second tap would
    // no longer test a tap during the exit motion.
    ASSERT_EQ(ui->quitDlg->state(), DlgBase::State::Closing);
    tap(control("BtnClose"));
    wait(0.5);
    // Each close takes one off dlgNest, so closing twice would show here as a count other than 0.
    EXPECT_EQ(ui->dlgNest, 0);
    EXPECT_FALSE(ui->maskLayer);
    backKey();
    EXPECT_EQ(ui->dlgNest, 1) << "and it opens again";
}

TEST_F(QuitGameDlgTest, TheMapShowsItAtTheSameHeightWithAMaskThatLetsTheMapBeTouched) {
    run(WorldScene::createScene());
    auto mapUi = std::dynamic_pointer_cast<WorldSceneUI>(rootLayer()->ui);
    // A record without lives: the buy-lives dialog is up already.
    const int before = mapUi->dlgNest;
    mapUi->showQuitDlg();
    EXPECT_EQ(mapUi->quitDlg->getLocalZOrder(), 1200);
    EXPECT_EQ(mapUi->dlgNest, before + 1);
    // A mask that does not swallow lets touches through to the map below it, unlike one that
    // blocks the whole screen.
    EXPECT_FALSE(mapUi->maskLayer->isSwallowing());
}

}  // namespace
