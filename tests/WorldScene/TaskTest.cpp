// The gem-task dialog on the map: its rows, bars and looks, the claim, the
// help, the automatic opening after level 5; and its pictures.
#include "Common/Action.h"
#include "Common/GameSaver.h"
#include "Common/TaskMgr.h"
#include "Lib/UILoader.h"
#include "MapFixture.h"
#include "WorldScene/EnterDlg.h"
#include "WorldScene/Task.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {

// Drives the gem-task dialog inside the running map scene and checks what its rows show and what a
// claim pays. Each openTasks call writes the first login and the passed levels to UserData before
// the map is entered, then opens the dialog and keeps it in dlg. The node helpers read the rows
// back by name. Claims go through getReward and are judged by the gold in UserData and GameSaver
// and by the flags of TaskMgr, a singleton that SetUp resets so that no claim leaks from one test
// into the next.
class TaskTest : public testsupport::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        TaskMgr::getInstance().reset();
    }
    // The map at `level`, `e` seconds after the first login, the dialog open.
    void openTasks(int level, double e = 1000) {
        UserData["FirstLoginTM"] = kT0 - e;
        // Being at a level means having passed the ones before it: openTasks(8) passes seven,
        // hence the "7/10" in the first test.
        passLevels(level - 1);
        UserData["FirstEnter"] = false;
        enterMap("GameScene", "GameQuit");
        wait(0.5);
        host()->ShowTask();
        wait(0.6);
        dlg = host()->task;
        ASSERT_TRUE(dlg && dlg->isOpen());
    }
    // The row layouts in the list, top first.
    std::vector<std::shared_ptr<engine::Node>> rows() const {
        auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(UILoader::seekNodeByName(dlg->layout(), "TaskView"));
        std::vector<std::shared_ptr<engine::Node>> out;
        // Without the list the result is empty, so a test's size check fails before any row is
        // indexed.
        if (!view) return out;
        for (const auto& c : view->getInnerContainer()->getChildren()) out.push_back(c);
        // The y axis points up, so the greatest y is the top row; sorting makes r[0] the first
        // task whatever order the children were added in.
        std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a->getPositionY() > b->getPositionY(); });
        return out;
    }
    static std::shared_ptr<engine::Node> in(const std::shared_ptr<engine::Node>& row, const char* name) {
        return UILoader::seekNodeByName(row, name);
    }
    static std::string text(const std::shared_ptr<engine::Node>& row, const char* name) {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(in(row, name));
        // A missing node, or one that is not a Text, reads as empty and so fails a comparison
        // instead of crashing.
        return t ? t->getString() : "";
    }
    static std::shared_ptr<engine::ui::Widget> button(const std::shared_ptr<engine::Node>& row) {
        return std::dynamic_pointer_cast<engine::ui::Widget>(in(row, "ReceiveBtn"));
    }
    static float percent(const std::shared_ptr<engine::Node>& row) {
        auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(in(row, "ProgressBar"));
        // -1 is no possible percentage, so a missing bar cannot pass for an empty one at 0.
        return bar ? bar->getPercent() : -1;
    }
    std::shared_ptr<Task> dlg;
};

TEST_F(TaskTest, TheRowsShowTheStepWithItsProgressAndOnlyDoneTasksTakeTheClaim) {
    openTasks(8);  // 7 levels passed, first window
    EXPECT_EQ(dlg->step(), 1);
    auto r = rows();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(text(r[0], "AchievementName"), "Diamond rewards");
    EXPECT_EQ(text(r[0], "AchievementDesc"), "Level 5 passes the award");
    EXPECT_EQ(text(r[0], "AwardNum"), "x1");
    EXPECT_EQ(percent(r[0]), 100);
    EXPECT_TRUE(button(r[0])->isBright()) << "a done task offers its claim";
    EXPECT_TRUE(button(r[0])->isTouchEnabled());
    // The bar fits a count from the previous goal, not from zero: with 7 passed between 5 and 10
    // it is (7 - 5) / (10 - 5) = 40 percent, while the label gives the plain total.
    EXPECT_EQ(percent(r[1]), 40);
    EXPECT_EQ(text(r[1], "ProgressLabel"), "7/10") << "the label counts as the bar does";
    EXPECT_FALSE(button(r[1])->isBright());
    EXPECT_FALSE(button(r[1])->isTouchEnabled());
    for (size_t k = 2; k < 6; ++k) EXPECT_EQ(percent(r[k]), 0) << "task " << k + 1;
    EXPECT_EQ(text(r[5], "ProgressLabel"), "7/30");
}

TEST_F(TaskTest, AClaimPaysItsOwnRowOnceAndChangesOnlyThatRow) {
    // The table counts from 0, so index 2 is row 3. An amount of its own shows which row paid: 10
    // + 4 = 14.
    Config.TaskConfig[2].gemCount = 4;  // row 3
    openTasks(20);
    UserData.saveInt("Gold", "Gold", 10);
    // Cleared by hand, so that finding it true afterwards proves the claim set it.
    gButtonTouchable = false;
    dlg->getReward(3);
    EXPECT_TRUE(gButtonTouchable) << "the rebuilt list frees the click lock";
    EXPECT_EQ(UserData.integer("Gold"), 14);
    EXPECT_EQ(GameSaver::readInt("Gold"), 14.0);
    auto flags = TaskMgr::getInstance().getGemTaskDate();
    // Rows count from 1 and flags from 0; going through all 18 catches a claim that also marks a
    // row of another step.
    for (int k = 1; k <= 18; ++k) EXPECT_EQ(flags[static_cast<size_t>(k - 1)], k == 3) << "row " << k;
    auto r = rows();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_TRUE(in(r[2], "AchievementDoneImg")->isVisible());
    EXPECT_FALSE(button(r[2])->isVisible());
    for (size_t k : {0u, 1u, 3u}) {
        EXPECT_FALSE(in(r[k], "AchievementDoneImg")->isVisible()) << "task " << k + 1;
        EXPECT_TRUE(button(r[k])->isVisible()) << "task " << k + 1;
        // Level 20 open means 19 passed: the goals 5, 10 and 15 are met, the fourth is not.
        EXPECT_EQ(button(r[k])->isTouchEnabled(), k < 3) << "task " << k + 1 << " (level 20 is not passed yet)";
    }
    dlg->getReward(3);
    EXPECT_EQ(UserData.integer("Gold"), 14) << "never twice";
    dlg->getReward(5);  // level 25, not passed
    EXPECT_EQ(UserData.integer("Gold"), 14);
    EXPECT_FALSE(TaskMgr::getInstance().getGemTaskDate()[4]);
}

TEST_F(TaskTest, TheClaimTakesTheRowOfTheStepShownAndEachStepsLastTaskCanBeClaimed) {
    // Level 60 passed: step 2 still shows, with its last task done.
    openTasks(61);
    EXPECT_EQ(dlg->step(), 2);
    auto r = rows();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_TRUE(button(r[5])->isTouchEnabled()) << "the level-60 task";
    // Meanwhile the manager moves on (the HUD computes step 3).
    UserData["Level"] = 70;
    ASSERT_EQ(TaskMgr::getInstance().getGemTaskCurrentStep(), 3);
    // The dialog must count from the step it shows: (2 - 1) * 6 + 6 is row 12, flag 11. Counting
    // from the manager's step 3 would mark row 18, flag 17.
    dlg->getReward(6);
    EXPECT_TRUE(TaskMgr::getInstance().getGemTaskDate()[11]) << "row 12, as shown";
    EXPECT_FALSE(TaskMgr::getInstance().getGemTaskDate()[17]);
}

TEST_F(TaskTest, TheLevelNinetyTaskCanBeClaimedInTheFirstWindow) {
    openTasks(91);
    EXPECT_EQ(dlg->step(), 3);
    auto r = rows();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_TRUE(button(r[5])->isTouchEnabled());
}

TEST_F(TaskTest, TheHelpButtonShowsAndHidesTheHelpAndCloseRunsTheContinuation) {
    openTasks(8);
    auto desc = UILoader::seekNodeByName(dlg->layout(), "desc");
    ASSERT_TRUE(desc);
    EXPECT_FALSE(desc->isVisible());
    dlg->OnClickQuestion();
    EXPECT_TRUE(desc->isVisible());
    dlg->OnClickQuestion();
    EXPECT_FALSE(desc->isVisible());
    dlg->OnClickClose();
    wait(0.5);
    EXPECT_FALSE(dlg->isOpen());
    EXPECT_EQ(host()->dlgNest, 0);
    bool ran = false;
    // dlg still points at the dialog of the first opening, so the test also relies on the host
    // showing the same object again.
    host()->ShowTask([&ran] { ran = true; });
    wait(0.6);
    dlg->OnClickClose();
    wait(0.5);
    EXPECT_TRUE(ran);
    EXPECT_EQ(host()->dlgNest, 0);
}

TEST_F(TaskTest, TheFirstPassOfLevelFiveOpensTheTasksBeforeTheNextEntry) {
    UserData["FirstLoginTM"] = kT0 - 1000;
    arriveAfterFirstPass(5);
    // The request for level 6 is held back, not dropped: its entry opens once the tasks are
    // closed.
    host()->doLvEnter(6);
    wait(0.6);
    ASSERT_TRUE(host()->task && host()->task->isOpen());
    EXPECT_FALSE(host()->enterDlg && host()->enterDlg->isOpen());
    host()->task->OnClickClose();
    wait(0.8);
    EXPECT_TRUE(host()->enterDlg && host()->enterDlg->isOpen());
    // Only once.
    host()->enterDlg->cancelEnterBtnClicked();
    wait(0.6);
    host()->doLvEnter(6);
    wait(0.6);
    EXPECT_FALSE(host()->task->isOpen());
}

TEST_F(TaskTest, TheEntryStripOffersTheFirstUnclaimedDoneTask) {
    UserData["FirstLoginTM"] = kT0 - 1000;
    // With row 1 already claimed and 11 levels passed, rows 1 and 2 are done and row 2 is the
    // first one left to offer.
    TaskMgr::getInstance().afterGetGemTaskLevel(1);
    passLevels(11);
    UserData["FirstEnter"] = false;
    enterMap("GameScene", "GameQuit");
    wait(0.5);
    host()->doLvEnter(12);
    wait(0.6);
    auto entry = host()->enterDlg;
    ASSERT_TRUE(entry && entry->isOpen());
    auto bottom = UILoader::seekNodeByName(entry->layout(), "EnterDlgBottom");
    ASSERT_TRUE(bottom);
    EXPECT_TRUE(bottom->isVisible());
    // Starting from zero makes the gold afterwards equal to the payment alone.
    UserData.saveInt("Gold", "Gold", 0);
    entry->onGemTaskReciveBtnClick();
    EXPECT_EQ(UserData.integer("Gold"), 1);
    EXPECT_TRUE(TaskMgr::getInstance().getGemTaskDate()[1]) << "row 2";
    EXPECT_EQ(GameSaver::readInt("Gold"), 1.0);
}

// Runs the same dialog at several frame sizes. The scenes are started again at the parameter's
// size after the base set-up, and the world is prepared after that, before a test opens the map.
class TaskScreenshots : public TaskTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        startScenes(GetParam());
        prepareWorld();
    }
    // Keeps the pictures of the sizes apart, as in "gemtasks_720x1280".
    std::string suffix() const {
        return std::to_string(static_cast<int>(GetParam().width)) + "x" +
               std::to_string(static_cast<int>(GetParam().height));
    }
};

TEST_P(TaskScreenshots, AClaimableRowAClaimedOneAndTheHelp) {
    TaskMgr::getInstance().afterGetGemTaskLevel(1);
    // Thirteen levels passed give three looks in one picture: row 1 claimed, row 2 (level 10)
    // claimable, row 3 (level 15) still under way.
    openTasks(14);
    settleLoads();
    savePicture("gemtasks_" + suffix());
    dlg->OnClickQuestion();
    step(1);
    savePicture("gemtasks_help_" + suffix());
}

INSTANTIATE_TEST_SUITE_P(Frames, TaskScreenshots, ::testing::Values(engine::Size{720, 1280}, engine::Size{1080, 2340}));

}  // namespace
