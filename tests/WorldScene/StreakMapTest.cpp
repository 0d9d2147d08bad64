// The win streak on the map: the first streak starts at the map build after
// level 30's first pass and is announced; the streak dialog's ways on; and
// the streak's end under an open dialog leaves the map's road going.
#include "Lib/UILoader.h"
#include "MapFixture.h"
#include "WorldScene/EnterDlg.h"
#include "WorldScene/SuperStreakDlg.h"
#include "WorldScene/SuperStreakStartDlg.h"
#include "engine/ui/Text.h"

namespace {

using testsupport::MapTest;

class StreakMap : public MapTest {
protected:
    // Leaves the state of a level just won for the first time: for won = 30, thirty levels are
    // passed, level 31 is locked again, and the two GlobalData flags leave the flag's walk pending
    // for the next map entry. Call it before enterMap.
    void winFirstPass(int won) {
        passLevels(won);
        if (gLevelList.has(won + 1)) gLevelList[won + 1].locked = true;
        UserData["FirstEnter"] = false;
        GlobalData["LevelFirstPass"] = true;
        GlobalData["MoveForward"] = true;
    }
    bool entryOpen() const { return host()->enterDlg && host()->enterDlg->isOpen(); }
    // The ASSERT ends only this helper, not the test that called it: a name not found is reported,
    // nothing is tapped, and the test's next lines still run.
    void tapIn(const std::shared_ptr<DlgBase>& dlg, const std::string& name) {
        auto n = UILoader::seekNodeByName(dlg->layout(), name);
        ASSERT_TRUE(n) << name;
        tap(n);
    }
    // Sets the clock one second past the streak's end, counted from its stored start, so
    // SuperStreakStartTM must be set before. The dialogs learn of it only as frames run, hence the
    // wait after the call.
    void endStreak() {
        engine::clock::set(UserData.num("SuperStreakStartTM") + Config.num("SUPER_STREAK_TM") + 1);
    }
};

TEST_F(StreakMap, TheFirstPassOfLevelThirtyStartsTheFirstStreakAndShowMeLeadsOnToTheWalk) {
    winFirstPass(30);
    enterMap("GameScene", "GameWin");
    EXPECT_EQ(SuperStreakManager::status, "InSuperStreak");
    // The start is the game clock's time at the map build, still kT0 because nothing has moved the
    // clock on by then.
    EXPECT_EQ(UserData.num("SuperStreakStartTM"), kT0);
    auto start = host()->superStreakStartDlg;
    ASSERT_TRUE(start && start->isOpen()) << "announced at once";
    wait(0.6);
    tapIn(start, "BtnShow");
    EXPECT_FALSE(start->isOpen());
    auto show = host()->superStreakDlg;
    ASSERT_TRUE(show && show->isOpen());
    EXPECT_EQ(show->status, "show");
    // The announcement closed and the streak dialog opened within the same tap, so the count is 1
    // again, not 2.
    EXPECT_EQ(host()->dlgNest, 1);
    auto tm = UILoader::seek<engine::ui::Text>(show->layout(), "Tm");
    // Days come first, so this is the full two days: less than a whole second has gone from the
    // streak.
    EXPECT_EQ(tm->getString(), "02:00:00:00") << "the time left is written as the dialog opens";
    wait(0.6);
    tapIn(show, "BtnPlayNext");
    EXPECT_FALSE(show->isOpen());
    EXPECT_EQ(host()->dlgNest, 0);
    // Play next walks the flag that the win left pending, into the entry.
    wait(3);
    ASSERT_TRUE(entryOpen());
    EXPECT_EQ(host()->enterDlg->lvToEnter, 31);
}

TEST_F(StreakMap, ClosingTheAnnouncementFromTheTitleGoesOnWithTheQueue) {
    // No win is left pending here, and with the sale in its pause the sale dialog does not join
    // the queue behind the announcement.
    passLevels(40);
    UserData["FirstEnter"] = false;
    saleInItsPause();
    enterMap("MainScene");
    wait(0.6);
    auto start = host()->superStreakStartDlg;
    ASSERT_TRUE(start && start->isOpen()) << "queued on arrival from the title";
    tapIn(start, "BtnClose");
    wait(0.6);
    EXPECT_FALSE(start->isOpen());
    // With nothing else queued only the entry the title opened is left.
    EXPECT_EQ(host()->dlgNest, entryOpen() ? 1 : 0);
}

TEST_F(StreakMap, TheStreakEndingUnderTheShowDialogRunsThePendingWalk) {
    passLevels(40);
    UserData["FirstEnter"] = false;
    // The streak is already 100 seconds old, so entering the map carries it on and doesn't start a
    // first one. The two wins are there to be seen wiped at its end.
    UserData["SuperStreakStartTM"] = kT0 - 100;
    UserData["SuperStreakWaitTM"] = Config.num("SUPER_STREAK_WAIT_TM");
    UserData["StreakWinCount"] = 2;
    winFirstPass(40);
    enterMap("GameScene", "GameWin");
    EXPECT_EQ(SuperStreakManager::status, "InSuperStreak");
    host()->showSuperStreakDlg("show");
    auto show = host()->superStreakDlg;
    wait(0.5);
    ASSERT_TRUE(show->isOpen());
    endStreak();
    // A little over a second, so that a countdown ticking once a second comes round at least once
    // after the clock's jump.
    wait(1.1);
    EXPECT_FALSE(show->isOpen());
    EXPECT_FALSE(SuperStreakManager::isRunning());
    EXPECT_EQ(UserData.integer("StreakWinCount"), 0);
    wait(3);
    EXPECT_TRUE(entryOpen()) << "the walk the win left pending still comes";
    EXPECT_EQ(host()->dlgNest, 1);
}

TEST_F(StreakMap, TheStreakDialogsTipStandsClearOfPlayNextAndTheGirl) {
    passLevels(40);
    UserData["FirstEnter"] = false;
    UserData["SuperStreakStartTM"] = kT0 - 100;
    UserData["SuperStreakWaitTM"] = Config.num("SUPER_STREAK_WAIT_TM");
    enterMap("GameScene", "GameQuit");
    wait(0.5);
    host()->showSuperStreakDlg("show");
    wait(0.8);
    auto dlg = host()->superStreakDlg;
    ASSERT_TRUE(dlg && dlg->isOpen());
    struct Box {
        float x0, y0, x1, y1;
    };
    // Gives a node's lower left and upper right corners in world coordinates, so the scale of a
    // pulsing button is counted in. EXPECT is used because ASSERT can't stand in a lambda that
    // returns a value; a name not found fails the test and gives a box of zeros.
    auto box = [&](const std::string& name) {
        auto n = UILoader::seekNodeByName(dlg->layout(), name);
        EXPECT_TRUE(n) << name;
        if (!n) return Box{};
        const auto a = n->convertToWorldSpace({0, 0});
        const auto b = n->convertToWorldSpace({n->getContentSize().width, n->getContentSize().height});
        return Box{a.x, a.y, b.x, b.y};
    };
    // Two boxes are apart when one lies wholly to the left, right, below or above the other.
    // Touching edges count as apart: a tip with its foot at 400 clears a button with its top at
    // 400.
    auto apart = [](const Box& a, const Box& b) { return a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0; };
    // Through a second, so that a pulse of the button is seen whole.
    for (int frame = 0; frame < 60; ++frame, step()) {
        // Measured anew in every frame, since the pulse changes the button's box. The first frame
        // is checked before any step is run.
        const Box tip = box("Tip");
        const Box play = box("BtnPlayNext");
        ASSERT_TRUE(apart(tip, play)) << "the tip's foot at " << tip.y0 << ", Play Next's top at " << play.y1;
        ASSERT_TRUE(apart(tip, box("Body"))) << "the tip's top at " << tip.y1 << ", over the girl";
        // Only the lower edges are compared, as the button sits at the foot of the panel.
        ASSERT_GT(play.y0, box("Bg").y0) << "Play Next within the panel";
    }
}

TEST_F(StreakMap, PicturesOfTheAnnouncementAndTheStreakDialog) {
    for (engine::Size frame : {engine::Size{720, 1280}, engine::Size{1080, 2340}}) {
        const std::string name = std::to_string(static_cast<int>(frame.width)) + "x" +
                                 std::to_string(static_cast<int>(frame.height));
        startScenes(frame);
        prepareWorld();
        winFirstPass(30);
        enterMap("GameScene", "GameWin");
        wait(0.8);
        savePicture("map_streak_announced_" + name);
        // The streak dialog is reached through the announcement's own button, so the second
        // picture shows it as it opens for a player, with the announcement gone.
        tapIn(host()->superStreakStartDlg, "BtnShow");
        wait(0.8);
        savePicture("map_streak_show_" + name);
    }
}

}  // namespace
