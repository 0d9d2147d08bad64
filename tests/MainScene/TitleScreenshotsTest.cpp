// Pictures of the title in English and German on a 16:9 and a tall phone
// and in Portuguese on a 4:3 tablet, written to <build>/screenshots/ for a
// person to look at. The tests check that the picture was written and that
// Play, its text and the logo lie inside the visible area.

#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "Common/UserData.h"
#include "Lang/Language.h"
#include "Lib/UILoader.h"
#include "MainScene/MainScene.h"
#include "MainScene/MainSceneUI.h"
#include "SceneTest.h"
#include "Common/SceneSwitch.h"
#include "WorldScene/WorldScene.h"
#include "engine/core/Director.h"
#include "engine/sys/Clock.h"
#include "engine/ui/Text.h"

namespace {

struct Shot {
    const char* name;
    Language language;
    engine::Size frame;
};

class TitleScreenshots : public testsupport::SceneTest, public ::testing::WithParamInterface<Shot> {
protected:
    void SetUp() override {
        startScenes(GetParam().frame);
        engine::clock::set(1773144000);
        GlobalData["CurrentTimestamp"] = 1773144000;
        GlobalData["RecallRewardReceived"] = false;
        gLanguage.select(GetParam().language);
        gRes.select(GetParam().language);
    }
    void TearDown() override {
        gLanguage.reset();
        gRes.reset();
        engine::clock::useRealTime();
        SceneTest::TearDown();
    }

    void shot(const std::string& what) { savePicture(what + "_" + GetParam().name); }

    // The node's drawn box lies inside the visible area.
    void expectVisible(const std::shared_ptr<engine::Node>& node, const char* what) {
        ASSERT_TRUE(node) << what;
        auto size = node->getContentSize();
        auto lo = node->convertToWorldSpace({0, 0});
        auto hi = node->convertToWorldSpace({size.width, size.height});
        EXPECT_GE(lo.x, gVisibleOrigin.x - 0.5f) << what;
        EXPECT_LE(hi.x, gVisibleOrigin.x + gVisibleSize.width + 0.5f) << what;
        EXPECT_GE(lo.y, gVisibleOrigin.y - 0.5f) << what;
        EXPECT_LE(hi.y, gVisibleOrigin.y + gVisibleSize.height + 0.5f) << what;
    }
};

TEST_P(TitleScreenshots, TheTitle) {
    run(MainScene::createScene());
    auto ui = std::dynamic_pointer_cast<MainSceneUI>(rootLayer()->ui);
    wait(0.8);
    shot("title");
    expectVisible(ui->startBtn, "Play");
    expectVisible(UILoader::seekNodeByName(ui->mainNode, "Logo"), "the logo");
    auto label = std::dynamic_pointer_cast<engine::ui::Text>(ui->startLabel);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), gLanguage["Start"]);
    EXPECT_LT(label->getContentSize().width, ui->startBtn->getContentSize().width - 40) << "the text fits on Play";
}

TEST_P(TitleScreenshots, TheTitleReachedFromTheMap) {
    // The transition's fit, taller on tall frames, stays with the title.
    run(WorldScene::createScene());
    SwitchScene("MainScene");
    ASSERT_TRUE(stepUntilScene("MainScene"));
    auto ui = std::dynamic_pointer_cast<MainSceneUI>(rootLayer()->ui);
    wait(0.8);
    shot("title_from_map");
    expectVisible(ui->startBtn, "Play");
    expectVisible(UILoader::seekNodeByName(ui->mainNode, "Logo"), "the logo");
}

TEST_P(TitleScreenshots, TheWelcomeBackGift) {
    UserData["LastQuitTM"] = 1773144000 - 8 * 86400;
    run(MainScene::createScene());
    wait(0.8);
    shot("title_welcome_back");
}

INSTANTIATE_TEST_SUITE_P(Frames, TitleScreenshots,
                         ::testing::Values(Shot{"en_720x1280", Language::English, {720, 1280}},
                                           Shot{"en_1080x2340", Language::English, {1080, 2340}},
                                           Shot{"de_720x1280", Language::German, {720, 1280}},
                                           Shot{"de_1080x2340", Language::German, {1080, 2340}},
                                           Shot{"pt_1536x2048", Language::Portuguese, {1536, 2048}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
