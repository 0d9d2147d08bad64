// The map's side of the lessons and of the achievement banner, as a player
// sees them: the start-booster lesson's text over the level-entry dialog
// until the tray is tapped, and the banner of an achievement reached.
#include "Conf/AchievementConfig.h"
#include "GameScene/TeachDlg.h"
#include "MapFixture.h"
#include "WorldScene/AchievementBoard.h"
#include "WorldScene/EnterDlg.h"

namespace {

class MapLesson : public testsupport::MapTest {};

TEST_F(MapLesson, TheStartBoosterLessonShowsItsTextUntilTheTrayIsTapped) {
    passLevels(19);
    UserData["Add5Ball"] = 2;
    UserData["FirstEnter"] = false;
    enterMap("GameScene", "GameQuit");
    wait(0.5);
    host()->doLvEnter(20);
    wait(0.6);
    auto dlg = host()->enterDlg;
    ASSERT_TRUE(dlg && dlg->isOpen());
    auto lesson = host()->teachDlg;
    ASSERT_TRUE(lesson);
    EXPECT_TRUE(lesson->textShowing());
    savePicture("map_start_booster_lesson");
    dlg->startBoosterBtnClicked(1);
    EXPECT_FALSE(lesson->isVisible()) << "tapping the tray ends the lesson";
}

TEST_F(MapLesson, TheBannerOfAnAchievementReached) {
    gAchievementConfig = AchievementConfig::create();
    UserData["FirstEnter"] = false;
    enterMap("MainScene");
    UserData["Achievement3"] = 1;
    const double target = gAchievementConfig.tier(3, 1)->ObjectAmount;
    GlobalData.UserAchievements[3][1] = {.achieved = true, .progress = 1, .collected = target};
    host()->achievementBoardList({3});
    wait(1);
    savePicture("map_achievement_banner");
    EXPECT_TRUE(host()->achievementBoard->layout->isVisible());
    GlobalData.UserAchievements.clear();
}

}  // namespace
