// Pictures of the common dialogs on a 16:9 and a tall phone and a 4:3
// tablet, written to <build>/screenshots/ for a person to look at. The tests
// check only that a picture was written and that the dialog sits inside the
// visible area.

#include "Common/DlgHost.h"
#include "Common/RunGlobals.h"
#include "Common/SceneSwitch.h"
#include "GameScene/GameSceneUI.h"
#include "Lang/Language.h"
#include "Lib/UILoader.h"
#include "MainScene/MainScene.h"
#include "MainScene/MainSceneUI.h"
#include "LevelFiles.h"
#include "SceneTest.h"
#include "Widgets/RewardDiamondDlg.h"
#include "Widgets/SettingWidget.h"
#include "WorldScene/QuitGameDlg.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"

namespace {

struct Frame {
    const char* name;
    engine::Size size;
};

class DialogScreenshots : public testsupport::SceneTest, public ::testing::WithParamInterface<Frame> {
protected:
    void SetUp() override { startScenes(GetParam().size); }

    void shot(const std::string& what) { savePicture(what + "_" + GetParam().name); }

    // The title as the loading screen leaves it: the no-border fit of the start.
    std::shared_ptr<MainSceneUI> title() {
        run(MainScene::createScene());
        return std::dynamic_pointer_cast<MainSceneUI>(rootLayer()->ui);
    }
};

TEST_P(DialogScreenshots, QuitDialogOnTheTitle) {
    auto ui = title();
    ui->showQuitDlg();
    wait(0.6);
    shot("quit_dialog");
    // Both buttons lie inside the visible area.
    for (const char* name : {"QuitNo", "QuitYes", "BtnClose"}) {
        auto at = centreOf(UILoader::seekNodeByName(ui->quitDlg->layout(), name));
        EXPECT_GT(at.x, gVisibleOrigin.x) << name;
        EXPECT_LT(at.x, gVisibleOrigin.x + gVisibleSize.width) << name;
    }
}

TEST_P(DialogScreenshots, RewardBoxOnTheTitle) {
    auto ui = title();
    ui->showWelcomeBackDlg(gLanguage["WelcomeBack"], gLanguage["WelcomeBackInfo"], 20);
    wait(0.6);
    shot("reward_box");
    auto at = centreOf(UILoader::seekNodeByName(ui->rewardDlg->layout(), "BtnClose"));
    EXPECT_LT(at.x, gVisibleOrigin.x + gVisibleSize.width);
}

TEST_P(DialogScreenshots, OpenSettingsFanInALevel) {
    run(MainScene::createScene());
    testsupport::writeLevel(gCurrentLevel = 9001, testsupport::playableLevel());
    SwitchScene("GameScene");
    ASSERT_TRUE(stepUntilScene("GameScene"));
    // The goal banner holds the level's controls until it has gone.
    wait(4.2);
    auto ui = std::dynamic_pointer_cast<GameSceneUI>(rootLayer()->ui);
    ASSERT_TRUE(ui && ui->settingWidget);
    tap(UILoader::seekNodeByName(ui->settingWidget->layout(), "BtnSetting"));
    wait(0.8);
    ASSERT_TRUE(ui->settingWidget->settingEnable);
    shot("settings_fan");
}

INSTANTIATE_TEST_SUITE_P(Frames, DialogScreenshots,
                         ::testing::Values(Frame{"720x1280", {720, 1280}}, Frame{"1080x2340", {1080, 2340}},
                                           Frame{"1536x2048", {1536, 2048}}),
                         [](const auto& info) { return std::string("f") + info.param.name; });

}  // namespace
