// The message box, the reward box and the level's settings fan.
#include <fstream>
#include <iterator>

#include "Common/Action.h"
#include "Common/DlgBase.h"
#include "Common/UserData.h"
#include "Common/RunGlobals.h"
#include "Common/SceneSwitch.h"
#include "Conf/Config.h"
#include "GameScene/GameLogic.h"
#include "GameScene/GameScene.h"
#include "GameScene/GameSceneUI.h"
#include "GameScene/QuitLevelDlg.h"
#include "Lang/Language.h"
#include "Lib/UILoader.h"
#include "MainScene/MainScene.h"
#include "MainScene/MainSceneUI.h"
#include "MaskLayer.h"
#include "LevelFiles.h"
#include "SceneTest.h"
#include "Widgets/InfoDlg.h"
#include "Widgets/RewardDiamondDlg.h"
#include "Widgets/SettingWidget.h"
#include "engine/audio/Audio.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// Drives dialogs through their host: a fixture brings up the title or a level, a call or a tap
// opens a dialog, wait() lets scene time pass, and the tests compare labels, z orders, button
// states, the mask and the dlgNest count. The fan tests also share the board's motion flag and the
// gButtonTouchable lock with the level, while the store tests swap the file under the shared
// KeyValueStore before a title is shown. textOf returns a marker for a label it cannot find, so a
// wrong name fails a comparison instead of passing for an empty text.
std::string textOf(const std::shared_ptr<engine::Node>& root, const char* name) {
    auto t = std::dynamic_pointer_cast<engine::ui::Text>(UILoader::seekNodeByName(root, name));
    return t ? t->getString() : "<missing>";
}

class TitleDialogs : public testsupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        run(MainScene::createScene());
        ui = std::dynamic_pointer_cast<MainSceneUI>(rootLayer()->ui);
    }
    std::shared_ptr<MainSceneUI> ui;
};

TEST_F(TitleDialogs, TheMessageBoxShowsItsTextAndClosesByOk) {
    ui->showInfoDlg(gLanguage["NetworkNotConnected"]);
    wait(0.5);
    auto box = ui->infoDlg->layout();
    EXPECT_EQ(textOf(box, "InfoLabel"), gLanguage["NetworkNotConnected"]);
    EXPECT_EQ(textOf(box, "LabelOk"), gLanguage["OK"]);
    EXPECT_EQ(ui->infoDlg->getLocalZOrder(), 200);
    tap(UILoader::seekNodeByName(box, "InfoDlgOkBtn"));
    wait(0.5);
    EXPECT_EQ(ui->dlgNest, 0);
    EXPECT_FALSE(ui->maskLayer);
}

TEST_F(TitleDialogs, TheRewardBoxGrantsItsDiamondsOnceByEitherButton) {
    UserData.saveInt("Gold", "Gold", 5, JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
    for (const char* button : {"BtnClose", "BtnOk"}) {
        ui->showWelcomeBackDlg(gLanguage["WelcomeBack"], gLanguage["WelcomeBackInfo"], 20);
        wait(0.5);
        auto box = ui->rewardDlg->layout();
        EXPECT_EQ(textOf(box, "Title"), gLanguage["WelcomeBack"]);
        EXPECT_EQ(textOf(box, "DiamondNum"), "+20");
        tap(UILoader::seekNodeByName(box, button));
        // Long enough for the first tap to take effect, yet shorter than the closing motion, so
        // the second tap meets a box that is still there.
        wait(0.25);
        tap(UILoader::seekNodeByName(box, button));  // again, while it moves out
        wait(0.5);
        EXPECT_EQ(ui->dlgNest, 0) << button;
        EXPECT_FALSE(ui->maskLayer) << button;
    }
    // 5 to start with, plus 20 from each of the two boxes. Were the second taps to grant as well,
    // the balance would be 5 + 4 x 20 = 85.
    EXPECT_EQ(UserData.get("Gold").toInt(), 45);
}

// --- the settings fan -----------------------------------------------------------

class SettingsFan : public testsupport::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // One switch is stored on and the other off, so a fan that ignored the stored values and
        // showed both alike would fail. They are saved before the level, and with it the fan, is
        // created.
        UserData.saveBool("Music", "Music", true, JF::UPLOAD_DATA, JF::FLUSH_DATA);
        UserData.saveBool("Sound", "Sound", false, JF::UPLOAD_DATA, JF::FLUSH_DATA);
        enterLevel();
    }
    // Callable more than once in a test: ui and fan are fetched again for the new scene, since the
    // old pointers belong to the one before. It returns nothing because ASSERT_TRUE works only in
    // a void function.
    void enterLevel() {
        testsupport::writeLevel(gCurrentLevel = 9001, testsupport::playableLevel());
        SwitchScene("GameScene");
        ASSERT_TRUE(stepUntilScene("GameScene"));
        // The goal banner holds the level's controls until it has gone.
        wait(4.2);
        ui = std::dynamic_pointer_cast<GameSceneUI>(rootLayer()->ui);
        fan = ui->settingWidget;
    }
    std::shared_ptr<engine::ui::Button> button(const char* name) {
        return UILoader::seek<engine::ui::Button>(fan->layout(), name);
    }
    void tapAndSettle(const char* name) {
        tap(button(name));
        wait(0.7);
    }

    // The board in motion (a scroll under way): the level's idle gate shuts.
    static void boardMoving(bool moving) { GameLogic.bubblesMoving = moving; }

    std::shared_ptr<GameSceneUI> ui;
    std::shared_ptr<SettingWidget> fan;
};

TEST_F(SettingsFan, OpensOverItsOwnMaskShowingTheStoredSwitches) {
    ASSERT_TRUE(fan);
    // In the level's host over its own mask, under the dialogs' mask.
    EXPECT_EQ(fan->getParent(), ui.get());
    EXPECT_GT(fan->getLocalZOrder(), 101);
    EXPECT_LT(fan->getLocalZOrder(), Config.integer("UI_BLACK_MASK_Z"));
    EXPECT_FALSE(fan->arch()->isVisible());
    tapAndSettle("BtnSetting");
    EXPECT_TRUE(fan->settingEnable);
    EXPECT_TRUE(fan->arch()->isVisible());
    ASSERT_TRUE(ui->maskLayer);
    EXPECT_EQ(ui->maskLayer->getLocalZOrder(), 101);
    EXPECT_TRUE(ui->maskLayer->isSwallowing());
    // Brightness carries the state, in two senses: the settings button is dark while the fan is
    // open, whereas a switch's button is bright while its switch is on.
    EXPECT_FALSE(button("BtnSetting")->isBright());
    EXPECT_TRUE(button("BtnMusic")->isBright());
    EXPECT_FALSE(button("BtnSound")->isBright());
    EXPECT_TRUE(button("BtnQuit")->isVisibleInTree());
    tapAndSettle("BtnSetting");
    EXPECT_FALSE(fan->settingEnable);
    EXPECT_FALSE(ui->maskLayer);
    EXPECT_TRUE(button("BtnSetting")->isBright());
    EXPECT_FALSE(button("BtnQuit")->isVisibleInTree()) << "a folded fan's buttons take no touches";
}

TEST_F(SettingsFan, ATapOnTheDimmedAreaClosesIt) {
    tapAndSettle("BtnSetting");
    // A bare touch at a point rather than a tap on a node, since the dimmed area itself is the
    // target.
    touch(Phase::Began, {500, 900});
    touch(Phase::Ended, {500, 900});
    wait(0.2);
    EXPECT_FALSE(fan->settingEnable);
    EXPECT_TRUE(button("BtnSetting")->isBright());
    EXPECT_FALSE(ui->maskLayer);
}

TEST_F(SettingsFan, SwitchesSetTheVolumesAndAreSaved) {
    auto& audio = engine::Audio::instance();
    // The fixture stored sound off and music on, so the first tap on each button reverses it and
    // the second brings it back. After each tap the volume, and the stored flag where it is
    // checked, must have followed.
    tapAndSettle("BtnSetting");
    tapAndSettle("BtnSound");
    EXPECT_EQ(audio.getEffectsVolume(), 1.f);
    EXPECT_TRUE(UserData.get("Sound").flag(true));
    EXPECT_TRUE(button("BtnSound")->isBright());
    tapAndSettle("BtnMusic");
    EXPECT_EQ(audio.getMusicVolume(), 0.f);
    EXPECT_FALSE(UserData.get("Music").flag(true));
    EXPECT_FALSE(button("BtnMusic")->isBright());
    tapAndSettle("BtnMusic");
    // Music comes back at 0.92, not at full volume as the effects do. The float comparison allows
    // for rounding.
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.92f);
    EXPECT_TRUE(UserData.get("Music").flag(true));
    tapAndSettle("BtnSound");
    EXPECT_EQ(audio.getEffectsVolume(), 0.f);
    EXPECT_FALSE(UserData.get("Sound").flag(true));
}

TEST_F(SettingsFan, QuitOpensTheLeaveDialogWithItsOwnMaskOverTheFanAndOnlyOnce) {
    tapAndSettle("BtnSetting");
    // Kept so the mask found after the tap can be told from this one: the leave dialog must bring
    // its own mask and not take over the fan's.
    auto fansMask = ui->maskLayer;
    tapAndSettle("BtnQuit");
    auto leave = ui->quitLevelDlg;
    ASSERT_TRUE(leave);
    EXPECT_TRUE(leave->isOpen());
    EXPECT_FALSE(fan->settingEnable);
    ASSERT_TRUE(ui->maskLayer);
    EXPECT_NE(ui->maskLayer, fansMask) << "the fan's mask lies under the fan; the dialog's covers it";
    EXPECT_EQ(ui->maskLayer->getLocalZOrder(), Config.integer("UI_BLACK_MASK_Z"));
    EXPECT_EQ(ui->dlgNest, 1);
    // The settings button lies under the dialog's mask: it takes no touch.
    tapAndSettle("BtnSetting");
    EXPECT_FALSE(fan->settingEnable);
    tapAndSettle("BtnQuit");
    EXPECT_EQ(ui->dlgNest, 1) << "an open leave dialog is not opened a second time";
    leave->hide();
    wait(0.5);
    EXPECT_EQ(ui->dlgNest, 0);
    EXPECT_FALSE(ui->maskLayer) << "closing the leave dialog removes the mask";
}

TEST_F(SettingsFan, OnABusyBoardTheButtonIgnoresPressAndReleaseAndNeverKeepsTheLock) {
    // Two cases follow: a press that already meets a moving board, and a press on a still board
    // whose release meets a moving one. In both the fan stays folded and gButtonTouchable ends up
    // true, as a lock left behind would block later touches.
    boardMoving(true);
    // Drops the sounds recorded while the level was entered, so an empty list afterwards speaks
    // for this tap alone.
    engine::Audio::instance().clearRecordedCalls();
    tapAndSettle("BtnSetting");
    EXPECT_FALSE(fan->settingEnable);
    EXPECT_TRUE(engine::Audio::instance().recordedCalls().empty()) << "no sound";
    EXPECT_TRUE(gButtonTouchable);
    boardMoving(false);
    touch(Phase::Began, centreOf(button("BtnSetting")));
    boardMoving(true);  // busy again before the release
    wait(0.3);
    touch(Phase::Ended, centreOf(button("BtnSetting")));
    wait(0.25);
    EXPECT_FALSE(fan->settingEnable);
    EXPECT_TRUE(gButtonTouchable);
    // GameLogic is shared beyond this test, so the flag does not stay set.
    boardMoving(false);
}

TEST_F(SettingsFan, MovesIntoTheCornerOfWideAndTallFrames) {
    struct Case {
        engine::Size frame;
        float x, y;
    };
    // Width over height decides the shift: 768x1024 (0.75) moves the fan by -120 in x, 720x1080
    // (0.67) by -75, 720x1280 (0.56) leaves it in place, and the tall 1080x2340 (0.46) moves it by
    // -150 in y instead.
    for (Case c : {Case{{768, 1024}, -120, 0}, Case{{720, 1080}, -75, 0}, Case{{720, 1280}, 0, 0},
                   Case{{1080, 2340}, 0, -150}}) {
        // Starts again at the new size, so the fan is placed afresh and no shift carries over from
        // the case before.
        startScenes(c.frame);
        enterLevel();
        EXPECT_NEAR(fan->layout()->getPositionX(), c.x, 1e-3) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(fan->layout()->getPositionY(), c.y, 1e-3) << c.frame.width << "x" << c.frame.height;
    }
}

}  // namespace

namespace {

// A store as a run leaves it, with byte 18 of its header (the version needed
// to write) damaged: SQLite reads such a file but writes nothing to it.
void writeUnwritableStore(const std::string& path) {
    {
        engine::KeyValueStore s;
        s.open(path);
        s.setString("Gold", "77");
        s.flush();
    }  // the last connection's close moves the journal into the file
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // the declaration of a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // SQLite knows the write versions 1 and 2; a higher one makes it treat the file as read-only.
    // The rest of the file stays as it was, so the stored value can still be read.
    bytes[18] = 3;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller opens it as a store.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class StoreTrouble : public testsupport::SceneTest {
protected:
    // Gives an empty string when no box exists or it is hidden, which is how a test sees that
    // nothing was said. A visible box without the label gives textOf's marker instead.
    std::string textShown() {
        auto ui = std::dynamic_pointer_cast<MainSceneUI>(rootLayer()->ui);
        return ui && ui->infoDlg && ui->infoDlg->isVisible() ? textOf(ui->infoDlg->layout(), "InfoLabel") : "";
    }
};

}  // namespace

TEST_F(StoreTrouble, APlayerWhoseProgressCannotBeSavedIsToldOnceAndPlaysOn) {
    const std::string path = dataDir.file(engine::KeyValueStore::fileName());
    auto& kv = engine::KeyValueStore::instance();
    // The store lets go of its file before that file is replaced, and opens the new one before the
    // title runs, because the title is what shows the message.
    kv.reset();
    writeUnwritableStore(path);
    kv.open(path);
    run(MainScene::createScene());
    wait(0.5);
    EXPECT_EQ(textShown(), gLanguage["StoreCannotSave"]);
    savePicture("store_cannot_save");

    // A second title in the same run, with the store still unwritable: the message must not come
    // up again.
    run(MainScene::createScene());
    wait(0.5);
    EXPECT_EQ(textShown(), "") << "told once";
}

TEST_F(StoreTrouble, APlayerWhoseDamagedSaveWasKeptAsideIsTold) {
    const std::string path = dataDir.file(engine::KeyValueStore::fileName());
    auto& kv = engine::KeyValueStore::instance();
    kv.reset();
    // 5000 bytes of one letter lack the header every SQLite database starts with, so the store
    // meets a file it cannot read as a database.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(5000, 'Z');
    kv.open(path);
    run(MainScene::createScene());
    wait(0.5);
    EXPECT_EQ(textShown(), gLanguage["StoreKeptAside"]);
    savePicture("store_kept_aside");
}
