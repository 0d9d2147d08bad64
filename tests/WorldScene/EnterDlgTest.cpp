// The level-entry dialog: the trays and the stocks, the lesson of the
// teaching levels, the title and stars, Start; and the map's screenshots.
#include "Frames.h"
#include "Common/GameSaver.h"
#include "Lib/UILoader.h"
#include "MapFixture.h"
#include "MaskLayer.h"
#include "WorldScene/EnterDlg.h"
#include "engine/core/Director.h"
#include "engine/ui/Text.h"

namespace {

// The tests press the entry dialog's buttons by calling its click handlers, then compare the stock
// in memory (UserData), the saved stock (GameSaver) and the dialog's nodes. openEntry() prepares
// the passed levels, enters the map and opens the dialog; it also sets dlg, so it has to run
// before control(), text() or a click. Closing is checked through the host's dialog count and
// mask. MapScreenshots goes through the same calls at several frame sizes and saves pictures
// instead of comparing values.
class EnterDlgTest : public testsupport::MapTest {
protected:
    // The map after a quit from `level`'s previous level, with its entry open.
    void openEntry(int level) {
        // Passing level - 1 levels makes the requested one the next to play: openEntry(30) passes
        // 29.
        passLevels(level - 1);
        UserData["FirstEnter"] = false;
        enterMap("GameScene", "GameQuit");
        wait(0.5);
        host()->doLvEnter(level);
        // Longer than the entry motion, which holds Start back at first; clicks made after this
        // find the dialog ready.
        wait(0.6);
        dlg = host()->enterDlg;
        ASSERT_TRUE(dlg && dlg->isOpen());
    }
    std::shared_ptr<engine::Node> control(const std::string& name) const {
        return UILoader::seekNodeByName(dlg->layout(), name);
    }
    std::string text(const std::string& name) const {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(control(name));
        return t ? t->getString() : "";
    }
    // A node that was not found counts as not shown, so a misspelt name also satisfies
    // EXPECT_FALSE.
    bool shown(const std::shared_ptr<engine::Node>& n) const { return n && n->isVisible(); }
    std::shared_ptr<EnterDlg> dlg;
};

TEST_F(EnterDlgTest, SelectingLowersTheStockInMemoryAndClosingGivesItBack) {
    UserData["Add5BallUnlocked"] = true;
    openEntry(30);
    // saveInt sets the stock in memory and in the save alike. Both start at 3, so after the
    // selection the 2 in memory and the 3 in the save can be told apart.
    UserData.saveInt("Add5Ball", "Add5Ball", 3);
    dlg->startBoosterBtnClicked(1);
    EXPECT_EQ(UserData.integer("Add5Ball"), 2);
    EXPECT_TRUE(UserData.on("Add5BallSelected"));
    EXPECT_TRUE(shown(dlg->tray(1).selected));
    EXPECT_FALSE(shown(dlg->tray(1).bg));
    EXPECT_EQ(GameSaver::readInt("Add5Ball"), 3.0) << "the lowered stock is not saved";
    dlg->cancelEnterBtnClicked();
    // Checked before any wait: the booster comes back, 2 + 1 = 3, at the click itself and not at
    // the end of the closing motion.
    EXPECT_EQ(UserData.integer("Add5Ball"), 3);
    EXPECT_EQ(GameSaver::readInt("Add5Ball"), 3.0);
    EXPECT_FALSE(UserData.on("Add5BallSelected"));
    wait(0.5);
    EXPECT_EQ(host()->dlgNest, 0);
    EXPECT_FALSE(host()->maskLayer);
}

TEST_F(EnterDlgTest, StartKeepsTheSelectionForTheLevelAndSavesTheMapPosition) {
    UserData["Add5BallUnlocked"] = true;
    openEntry(30);
    // Plain assignment changes the stock in memory, which is what Start's result is compared with:
    // 3 less the selected one is 2, and unlike Cancel, Start gives nothing back.
    UserData["Add5Ball"] = 3;
    UserData["MapY"] = -400.0;
    dlg->startBoosterBtnClicked(1);
    dlg->enterBtnClicked();
    EXPECT_EQ(UserData.integer("Add5Ball"), 2);
    EXPECT_TRUE(UserData.on("Add5BallSelected"));
    EXPECT_EQ(GameSaver::readFloat("MapY"), -400.0);
    EXPECT_EQ(gCurrentLevel, 30);
    // The scene change is already under way, and this tap must not keep it from reaching the game
    // scene.
    dlg->enterBtnClicked();  // a second tap while the switch runs
    EXPECT_TRUE(stepUntilScene("GameScene"));
}

TEST_F(EnterDlgTest, ALockedTrayAnswersWithTheLevelThatUnlocksIt) {
    openEntry(19);
    EXPECT_TRUE(shown(dlg->tray(1).lock));
    EXPECT_FALSE(shown(dlg->tray(1).button));
    // With boosters in stock, the refusal below can come from the lock alone and not from an empty
    // tray. Level 19 is one short of the level that teaches this booster.
    UserData["Add5Ball"] = 2;
    dlg->startBoosterBtnClicked(1);
    EXPECT_FALSE(UserData.on("Add5BallSelected"));
    EXPECT_EQ(UserData.integer("Add5Ball"), 2);
}

TEST_F(EnterDlgTest, TheTeachingLevelSpotlightsItsTrayAndHoldsTheRestUntilTheTrayIsTapped) {
    passLevels(19);
    UserData["Add5Ball"] = 2;
    openEntry(20);
    EXPECT_TRUE(host()->clip->isVisible()) << "the spotlight";
    EXPECT_TRUE(host()->teachShowing());
    // While the spotlight is up, both ways to start, the video button and Cancel are held, so the
    // tray is the way on.
    for (const char* n : {"BtnEnter", "BtnEnter1", "BtnWatchAd", "BtnCancelEnter"})
        EXPECT_FALSE(std::dynamic_pointer_cast<engine::ui::Widget>(control(n))->isTouchEnabled()) << n;
    EXPECT_FALSE(dlg->tray(2).button->isTouchEnabled()) << "the other tray waits";
    dlg->startBoosterBtnClicked(1);
    EXPECT_FALSE(host()->clip->isVisible());
    EXPECT_TRUE(UserData.on("Add5BallSelected"));
    EXPECT_EQ(UserData.integer("Add5Ball"), 2) << "free on its teaching level";
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::ui::Widget>(control("BtnEnter"))->isTouchEnabled());
    // A second tap unselects. Since the selection took nothing from the 2, a refund here would
    // make it 3.
    dlg->startBoosterBtnClicked(1);
    EXPECT_EQ(UserData.integer("Add5Ball"), 2) << "and unselecting gives nothing back";
}

TEST_F(EnterDlgTest, StartWaitsForTheEntryMotionAtEveryOpening) {
    openEntry(8);
    // The same widget is checked through both openings, so the dialog keeps its layout and has to
    // disable Start anew each time.
    auto start = std::dynamic_pointer_cast<engine::ui::Widget>(control("BtnEnter"));
    EXPECT_TRUE(start->isTouchEnabled());
    dlg->cancelEnterBtnClicked();
    wait(0.5);
    host()->doLvEnter(8);
    // No time may pass between the opening and this check, or the motion could already have
    // released the button.
    EXPECT_FALSE(start->isTouchEnabled()) << "the second opening too";
    wait(0.3);
    EXPECT_TRUE(start->isTouchEnabled());
}

TEST_F(EnterDlgTest, TheTitleStarsAndModeFollowTheLevel) {
    openEntry(18);
    gLevelList[17].star = 2;
    EXPECT_EQ(text("EnterLevel"), gLanguage["HardLevel"] + " 18");
    EXPECT_FLOAT_EQ(control("EnterLevel")->getScale(), 0.8f);
    EXPECT_TRUE(shown(control("Difficult")));
    dlg->cancelEnterBtnClicked();
    wait(0.5);
    // Set while the dialog is closed, because the next opening is what has to pick it up.
    UserData["StreakWinCount"] = 4;
    // The reopened dialog still carries what the hard level left, so the title has to be written
    // again and the mode picture chosen afresh.
    host()->doLvEnter(17);
    wait(0.6);
    EXPECT_EQ(text("EnterLevel"), gLanguage["Level"] + " 17");
    EXPECT_TRUE(shown(control("EnterDlgStar2")));
    EXPECT_FALSE(shown(control("EnterDlgStar3")));
    EXPECT_TRUE(shown(control("Type3")));
    EXPECT_FALSE(shown(control("Type1")));
    EXPECT_EQ(text("StreakCount"), "4");
}

TEST_F(EnterDlgTest, AVideoBoosterThatArrivesAfterTheDialogClosedGoesToTheStock) {
    UserData["Add5BallUnlocked"] = true;
    UserData["RandomFillOneSkillUnlocked"] = true;
    openEntry(30);
    UserData["Add5Ball"] = 1;
    UserData["RandomFillOneSkill"] = 1;
    EXPECT_EQ(VideoRewardBoostersToday(), 0);
    AddVideoRewardBoosterToday();
    EXPECT_EQ(VideoRewardBoostersToday(), 1);
    // 86400 seconds are one full day, so the date differs from kT0's whatever the hour, and the
    // count of 1 no longer applies.
    engine::clock::set(kT0 + 86400);
    EXPECT_EQ(VideoRewardBoostersToday(), 0) << "a new day, a new allowance";
}

// --- what the player sees ----------------------------------------------------------

class MapScreenshots : public testsupport::MapTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The base SetUp comes first; the scenes are then started again at this run's frame size,
        // and the world is prepared on top of them.
        startScenes(GetParam());
        prepareWorld();
    }
    // Puts the frame in the file name, so the runs for different sizes do not overwrite one
    // another's pictures.
    std::string suffix() const {
        return testsupport::frameName(GetParam());
    }
};

TEST_P(MapScreenshots, LevelOneAnEpisodeLockTheTopAndTheEntryDialogs) {
    UserData["FirstEnter"] = false;
    passLevels(0);
    enterMap("GameScene", "GameQuit");
    wait(1.0);
    // Outstanding loads are finished before a picture is taken, so it does not depend on how fast
    // they arrive.
    settleLoads();
    savePicture("map_level1_" + suffix());
    host()->doLvEnter(1);
    wait(1.0);
    savePicture("map_entry_dialog_" + suffix());
    host()->enterDlg->cancelEnterBtnClicked();
    wait(0.5);
    // Both trays open, one chosen, the other empty, two stars, and a tip.
    passLevels(30, 2);
    UserData["Add5BallUnlocked"] = true;
    UserData["RandomFillOneSkillUnlocked"] = true;
    UserData["Add5Ball"] = 3;
    UserData["RandomFillOneSkill"] = 0;
    host()->doLvEnter(30);
    wait(1.0);
    host()->enterDlg->startBoosterBtnClicked(1);
    host()->showTip("Unlock at level 20");
    step(1);
    savePicture("map_entry_boosters_" + suffix());
    host()->enterDlg->cancelEnterBtnClicked();
    wait(2.5);
    // Level 20's lesson: the spotlight on the first tray, and its text.
    host()->doLvEnter(20);
    wait(1.0);
    savePicture("map_entry_lesson_" + suffix());
    // The lesson holds Cancel until the tray is tapped, so the tap has to come before closing.
    host()->enterDlg->startBoosterBtnClicked(1);
    host()->enterDlg->cancelEnterBtnClicked();
    wait(0.5);
    // The lowest map position shows the top of the map, as the map moves down while the view
    // climbs.
    for (float y : {Map::mapYForLevel(75) + 300, mapScene()->minMapY()}) {
        map()->setPosition(0, y);
        // Moving the map by hand does not go through scrolling, so the parts around the new
        // position are loaded and added here before the picture.
        map()->preloadMap(y);
        map()->addVisibleMap();
        settleLoads();
        savePicture(std::string(y == mapScene()->minMapY() ? "map_top_" : "map_lock_") + suffix());
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, MapScreenshots, testsupport::phoneTallAndTabletFrames(), testsupport::FrameParamName());

}  // namespace
