// Pictures for a person to look at, in <build>/screenshots/: a board
// holding every special kind, each skill's blast half way, a picture lesson
// and a text lesson with its spotlight, the video offer and the banner.
#include "BoardRulesFixture.h"
#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Conf/AchievementConfig.h"
#include "Conf/BoosterConfig.h"
#include "Conf/TeachConfig.h"
#include "GameScene/GameSceneUI.h"
#include "GameScene/TeachDlg.h"
#include "WorldScene/AchievementBoard.h"

namespace boardtest {
namespace {

// A chain piece and a lock of group 1 over plain bubbles.
constexpr long long chain(long long k) { return 100000000 + 1000000 + 10000 + k; }
// Differs from a chain piece in the leading digit alone: chain(1) is 101010001 and lock(1) is
// 201010001.
constexpr long long lock(long long k) { return 200000000 + 1000000 + 10000 + k; }

// Shares the every-kind board and the way into a lesson among the picture tests. Their checks
// mainly make sure that the moment worth a picture was really reached.
class KindsAndLessonsPictures : public WithGameTables {
protected:
    // Every kind of the board, a row of each family, in four colours.
    static Rows everyKind() {
        // Rows alternate between 12 and 11 bubbles, as the board's staggered rows do, so an added
        // kind must keep its row's length.
        return {
            {1, 2, 3, 4, 101, 102, 103, 104, 201, 202, 203, 204},
            {301, 302, 303, 304, 401, 402, 501, 502, 601, 602, 603},
            {701, 702, 703, 704, 801, 902, 1001, 1102, 1201, 1202, 1203, 1204},
            {5001, 5002, 5003, 5004, 5005, 5006, 5007, 6008, 5109, 5209, 5010},
            {chain(1), chain(1), lock(1), chain(1), 2, 3, 4, 1, 2, 3, 4, 1},
            {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3},
        };
    }
    // Enters a level and runs frames until its lesson is up. It gives up after 900 frames without
    // failing, so a caller that needs the dialog has to check for it.
    void enterAndTeach(int n) {
        enterGameLevel(n);
        for (int i = 0; i < 900 && !g.doTeachDone; ++i) step();
    }
};

TEST_F(KindsAndLessonsPictures, ABoardOfEveryKind) {
    startLevel(everyKind(), {{"ColorNum", 4}, {"Skill", {1, 1, 1, 1}}, {"SkillChargeNum", {9, 9, 9, 9}}});
    // One turn: fuses lit, smoke and switches swapped.
    g.updateSpecialBubbles();
    wait(1.5);
    savePicture("specials_every_kind");
    // Cell (4, 11) holds code 5010, the last one of its row; being lit shows that the turn above
    // really ran.
    EXPECT_TRUE(at({4, 11})->ignited);
}

// Sets off each skill directly, with no shot, on a full board of eight rows and stops partway for
// the picture.
TEST_F(KindsAndLessonsPictures, EachSkillHalfWay) {
    struct Shot {
        const char* name;
        Cell cell;
        long long code;
        // Seconds from setting the skill off to the picture.
        double after;
    };
    for (const Shot& s : {Shot{"fire", {5, 6}, 701, 0.35}, Shot{"flash", {5, 6}, 702, 0.3},
                          Shot{"ice", {5, 6}, 703, 0.35}, Shot{"wind", {7, 6}, 704, 0.2}}) {
        Rows rows;
        for (int r = 1; r <= 8; ++r) {
            rows.emplace_back();
            // Neighbours in a row differ in colour: row 1 begins 1, 2, 3, 4, since (3 + 1) % 4 is
            // 0.
            for (int c = 1; c <= Board::getColNum(r); ++c) rows.back().push_back(1 + (r * 3 + c) % 4);
        }
        // Cells count from 1 and the vectors from 0, so (5, 6) is rows[4][5].
        rows[static_cast<size_t>(s.cell.row - 1)][static_cast<size_t>(s.cell.col - 1)] = s.code;
        startLevel(rows, {{"ColorNum", 4}});
        g.processSkillBubble(s.cell.row, s.cell.col);
        wait(s.after);
        savePicture(std::string("skill_") + s.name + "_half_way");
        // Removals still pending prove that the picture caught the blast before its end. Settling
        // afterwards lets it finish before the next level starts.
        EXPECT_GT(g.removeCount, 0) << s.name;
        EXPECT_TRUE(settle()) << s.name;
    }
}

TEST_F(KindsAndLessonsPictures, TheEggsPhoenixRising) {
    Rows rows;
    for (int r = 1; r <= 8; ++r) {
        rows.emplace_back();
        for (int c = 1; c <= Board::getColNum(r); ++c) rows.back().push_back(1 + (r + c) % 4);
    }
    startLevel(rows, {{"ColorNum", 4}});
    // Set before the landing, which reads it to treat the shot as the egg.
    g.dragonEggUsed = true;
    land(1, {9, 6});
    // The egg waits a second after landing before it acts, so this falls half a second into its
    // rise.
    wait(1.5);
    savePicture("skill_phoenix_egg_rising");
    EXPECT_TRUE(settle());
}

TEST_F(KindsAndLessonsPictures, APictureLessonAndATextLessonWithItsSpotlight) {
    enterAndTeach(11);
    savePicture("lesson_picture_level_11");
    ASSERT_TRUE(boardtest::levelHud()->teachDlg);
    // Level 11 has a picture lesson first, and its OK button leads on to the text. Level 7 below
    // goes to its text without a click.
    boardtest::levelHud()->teachDlg->graphTeachOkBtnClicked();
    wait(0.5);
    savePicture("lesson_text_level_11");
    enterAndTeach(7);
    wait(0.5);
    savePicture("lesson_text_level_7");
}

// Repeats both lesson kinds on a wide and a tall frame, where the layout and the spotlight have to
// fit differently.
TEST_F(KindsAndLessonsPictures, LessonsOnOtherFrames) {
    for (engine::Size frame : {engine::Size{1536, 2048}, engine::Size{1080, 2340}}) {
        startBoard(frame);
        // Created anew after each startBoard, so the lesson tables are in place before the level
        // is entered.
        gTeachConfig = TeachConfig::create();
        // Puts the size in the file name, as in 1536x2048, so the second frame does not overwrite
        // the first one's pictures.
        const std::string name = std::to_string(static_cast<int>(frame.width)) + "x" +
                                 std::to_string(static_cast<int>(frame.height));
        enterAndTeach(12);
        savePicture("lesson_picture_level_12_" + name);
        boardtest::levelHud()->teachDlg->graphTeachOkBtnClicked();
        wait(0.5);
        savePicture("lesson_text_level_12_" + name);
    }
}

TEST_F(KindsAndLessonsPictures, TheVideoOfferAndTheBanner) {
    startLevel({{1, 2, 3, 1, 2, 3}});
    // Set by hand, so the offer is worked out for 28 bubbles left.
    g.ballNum = 28;
    boardtest::levelHud()->showWatchVideoDlg(GameLogicObject::videoRewardBubbles(g.ballNum));
    savePicture("watch_video_offer");

    gAchievementConfig = AchievementConfig::create();
    UserData["Achievement5"] = 1;
    auto& s = GlobalData.UserAchievements[5][1];
    const double target = gAchievementConfig.tier(5, 1)->ObjectAmount;
    // One short of the goal: with a target of 10 this gives 9 collected and a progress of 0.9.
    s.collected = target - 1;
    s.progress = (target - 1) / target;
    boardtest::levelHud()->showAchievementBoard(true);
    wait(1);
    savePicture("achievement_banner_level");
    ASSERT_TRUE(boardtest::levelHud()->achievementBoard);
    EXPECT_TRUE(boardtest::levelHud()->achievementBoard->layout->isVisible());
    // These records are global and would otherwise carry over into later tests.
    GlobalData.UserAchievements.clear();
}

}  // namespace
}  // namespace boardtest
