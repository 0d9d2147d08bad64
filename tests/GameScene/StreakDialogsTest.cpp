// The win streak in a level: the streak dialog after a first pass and after
// giving the streak up, the give-up dialog's two variants and their ways
// out, and the streak's end while one of them is open.
#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/SuperStreakManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "GameScene/GameFailDlg.h"
#include "GameScene/GameWinDlg.h"
#include "Lang/Language.h"
#include "engine/store/KeyValueStore.h"
#include "GameScene/GameScene.h"
#include "GameScene/RetryDlg.h"
#include "GameScene/SuperStreakQuitDlg.h"
#include "KilledChild.h"
#include "LevelEndFixture.h"
#include "Lib/UILoader.h"
#include "MaskLayer.h"
#include "WorldScene/SuperStreakDlg.h"
#include "engine/sys/Clock.h"
#include "engine/sys/Files.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace {

using boardtest::LevelEndTest;

// Puts a running streak into the stored data by hand, so a test can start at any win count without
// playing the wins before it. The dialogs are then read through the scene's hud, both by their own
// state and by the named nodes of their layouts.
class LevelStreak : public LevelEndTest {
protected:
    void runningStreak(long long count) {
        // The event has already run for 3600 here. The tests that end it set the clock to this
        // stored start plus SUPER_STREAK_TM plus 1, so the start has to lie in UserData before
        // they do that.
        UserData["SuperStreakStartTM"] = engine::clock::now() - 3600;
        UserData["SuperStreakWaitTM"] = Config.num("SUPER_STREAK_WAIT_TM");
        UserData["StreakWinCount"] = count;
        // The status is kept apart from the stored times and does not follow from them during a
        // level, so it is set together with them.
        SuperStreakManager::status = "InSuperStreak";
    }
    std::shared_ptr<SuperStreakDlg> streakDlg() { return hud()->superStreakDlg; }
    std::shared_ptr<SuperStreakQuitDlg> quitDlg() { return hud()->superStreakQuitDlg; }
    std::string text(const std::shared_ptr<DlgBase>& dlg, const std::string& name) {
        // A missing node yields a string that no label has, so the comparison fails and shows it,
        // where a null pointer would end the run.
        auto t = UILoader::seek<engine::ui::Text>(dlg->layout(), name);
        return t ? t->getString() : "<none>";
    }
    // Reads the widget itself, while barPercent() is the dialog's own figure; the two are compared
    // so that the number kept and the bar drawn cannot drift apart.
    float barOnScreen() {
        auto bar = UILoader::seek<engine::ui::LoadingBar>(streakDlg()->layout(), "Progress");
        return bar ? bar->getPercent() : -1;
    }
    // Height is measured from the given start position and not from the layout's origin, so the
    // same start must be passed for values that are to be compared.
    float charHeight(const std::string& name, engine::Vec2 start) {
        auto c = UILoader::seekNodeByName(streakDlg()->layout(), name);
        return c ? c->getPosition().y - start.y : -1;
    }
    // Steps until the entry motion is over and the bar has stopped,
    // checking each frame that it moves by one percent at most.
    std::vector<int> barFrames() {
        // The value before the first step opens the list, and later only changes are added. A bar
        // going from 0 to 33 gives 34 entries, and one that stands still gives a single entry.
        std::vector<int> seen{streakDlg()->barPercent()};
        // All 240 frames are run even when the bar has stopped, so a late extra movement would
        // show up in the list too.
        for (int i = 0; i < 240; ++i) {
            step();
            int now = streakDlg()->barPercent();
            if (now != seen.back()) seen.push_back(now);
        }
        return seen;
    }
    // Accepts both directions, since the bar rises after a win and falls after giving up. A list
    // of one entry passes, which is the case of a bar that is already full.
    bool stepsAreSingle(const std::vector<int>& seen) {
        for (size_t i = 1; i < seen.size(); ++i)
            if (std::abs(seen[i] - seen[i - 1]) != 1) return false;
        return true;
    }
};

TEST_F(LevelStreak, TheWinDialogClimbsToTheCountAndFillsTheBarAPercentAFrame) {
    struct Case {
        long long count;
        int from, to;
        float heightFrom, heightTo;
        const char* label;
        int light;
    };
    // Each row starts where the one before it ended: 0, 33, 66, 100 for the bar and 0, 80, 240,
    // 400 for the height. Count 4 shows the ceiling, where bar, height, label and light stay as
    // they were at the end of 3.
    const Case cases[] = {
        {1, 0, 33, 0, 80, "1", 1},
        {2, 33, 66, 80, 240, "2", 2},
        {3, 66, 100, 240, 400, "3", 3},
        {4, 100, 100, 400, 400, "3", 3},
    };
    enterLevel(oneShotWin(3));
    engine::Vec2 start;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        runningStreak(c.count);
        hud()->showSuperStreakDlg("win");
        auto d = streakDlg();
        // The starting position is taken in the first case, where the character has not climbed
        // yet, and serves all later ones. The row with count 1 must therefore stay first.
        if (c.count == 1) start = UILoader::seekNodeByName(d->layout(), "CharHappy")->getPosition();
        ASSERT_TRUE(d->active);
        EXPECT_EQ(d->barPercent(), c.from);
        // Compared exactly because no frame has passed since the dialog was shown; after
        // barFrames() the character bobs and a tolerance is needed.
        EXPECT_EQ(charHeight("CharHappy", start), c.heightFrom);
        EXPECT_EQ(text(d, "CurrentStreakNum"), c.label);
        EXPECT_EQ(text(d, "Tip"), gLanguage["PoweringUp"]);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(UILoader::seekNodeByName(d->layout(), "Light" + std::to_string(n))->isVisible(), n == c.light);
        auto seen = barFrames();
        EXPECT_EQ(seen.back(), c.to);
        EXPECT_EQ(barOnScreen(), c.to);
        EXPECT_TRUE(stepsAreSingle(seen));
        // With steps of one percent, this length leaves no room for a detour: 33 to 66 must take
        // exactly 34 entries, so the bar cannot overshoot and return.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.to - c.from + 1));
        EXPECT_NEAR(charHeight("CharHappy", start), c.heightTo, 16.5) << "bobbing by 16 at most";
        EXPECT_EQ(hud()->dlgNest, 1);
        // Hiding has to give back the nesting count and the mask, or the next case would begin
        // with a dialog too many.
        d->hide();
        EXPECT_EQ(hud()->dlgNest, 0);
        EXPECT_FALSE(hud()->maskLayer);
    }
}

TEST_F(LevelStreak, GivingUpEmptiesTheBarAndTheCountWhileTheEventGoesOn) {
    enterLevel(noKittenLevel(1));
    runningStreak(2);
    // Set to something other than 0, so that the 0 expected below can only come from giving up.
    GlobalData["StreakRewardType"] = 2;
    g.levelFail();
    wait(2.1);
    tapControl(hud()->gameFailDlg, "BtnClose");
    auto quit = quitDlg();
    ASSERT_TRUE(quit && quit->isOpen()) << "a count above 0 offers to keep the streak";
    EXPECT_TRUE(quit->failVariant());
    EXPECT_FALSE(hud()->retryDlg && hud()->retryDlg->isOpen());
    wait(0.5);
    tapControl(quit, "BtnFailQuit");
    auto d = streakDlg();
    ASSERT_TRUE(d && d->isOpen());
    EXPECT_EQ(d->status, "quit");
    // The bar still stands where two wins had brought it, while the label already reads 0: the
    // count is cleared at once and the bar runs down to it afterwards.
    EXPECT_EQ(d->barPercent(), 66);
    EXPECT_EQ(text(d, "CurrentStreakNum"), "0");
    EXPECT_EQ(text(d, "PlayNextLabel"), gLanguage["OK"]);
    EXPECT_EQ(GlobalData.get("StreakRewardType").integer(), 0);
    // Read from the store and not from UserData, which shows that the cleared count was written
    // and not just changed in memory.
    EXPECT_EQ(engine::KeyValueStore::instance().getString("StreakWinCount"), "0");
    EXPECT_TRUE(SuperStreakManager::isRunning()) << "giving up keeps the event";
    auto seen = barFrames();
    EXPECT_EQ(seen.back(), 0);
    EXPECT_TRUE(stepsAreSingle(seen));
    EXPECT_EQ(hud()->dlgNest, 2) << "its own and the out-of-moves dialog's, handed on";
    tapControl(d, "BtnPlayNext");
    EXPECT_FALSE(d->isOpen());
    ASSERT_TRUE(hud()->retryDlg && hud()->retryDlg->isOpen());
    // The out-of-moves dialog's count goes on to the retry dialog, as on
    // the road without a streak.
    EXPECT_EQ(hud()->dlgNest, 2);
}

TEST_F(LevelStreak, TheGiveUpDialogShowsTheRewardOfItsCountAndPlaysOnByItsVariant) {
    enterLevel(testsupport::playableLevel());
    waitUntilAimable();
    struct Case {
        long long count;
        size_t node1, node2, node3;  // icons in each holder
    };
    // The reward grows up to three wins and then stays, so 5 stands for the counts above 3: one
    // icon in each of the three holders.
    for (Case c : {Case{1, 1, 0, 0}, Case{2, 1, 1, 0}, Case{5, 1, 1, 1}}) {
        SCOPED_TRACE(c.count);
        runningStreak(c.count);
        // False asks for the variant shown on leaving a level that is still being played; the
        // out-of-moves road leads to the other one, with FailQuit visible.
        hud()->showSuperStreakQuitDlg(false);
        auto q = quitDlg();
        for (auto [name, n] : {std::pair{"Node1", c.node1}, {"Node2", c.node2}, {"Node3", c.node3}})
            EXPECT_EQ(UILoader::seekNodeByName(q->layout(), name)->getChildrenCount(), n) << name;
        EXPECT_FALSE(UILoader::seekNodeByName(q->layout(), "FailQuit")->isVisible());
        EXPECT_EQ(text(q, "Tip"), gLanguage["KeepStreak"]);
        if (c.count >= 2) {
            auto more = UILoader::seekNodeByName(q->layout(), "Node2");
            // The number is sought inside Node2, which holds an icon only from two wins on; hence
            // the condition around it. Two wins give +2, five give +4.
            EXPECT_EQ(UILoader::seek<engine::ui::Text>(more, "BubbleNum")->getString(), c.count >= 3 ? "+4" : "+2");
        }
        wait(0.5);
        // Play on, leaving variant: back on the board, nothing left up.
        tapControl(q, "BtnPlayOn");
        wait(0.6);
        EXPECT_FALSE(q->isOpen());
        EXPECT_EQ(hud()->dlgNest, 0);
        EXPECT_FALSE(hud()->maskLayer);
        EXPECT_EQ(UserData.integer("StreakWinCount"), c.count);
    }
}

TEST_F(LevelStreak, PlayingOnAfterRunningOutBuysTenBubblesAtTheFullPrice) {
    enterLevel(noKittenLevel(1));
    runningStreak(1);
    g.levelFail();
    wait(2.1);
    tapControl(hud()->gameFailDlg, "BtnClose");
    auto q = quitDlg();
    ASSERT_TRUE(q && q->isOpen());
    EXPECT_TRUE(UILoader::seekNodeByName(q->layout(), "FailQuit")->isVisible());
    EXPECT_FALSE(UILoader::seekNodeByName(q->layout(), "Quit")->isVisible());
    EXPECT_EQ(text(q, "Tip"), gLanguage["ContinueStreak"]);
    // A known balance above the price, so the purchase goes through and the remainder can be
    // checked exactly.
    UserData.saveInt("Gold", "Gold", 30);
    wait(0.5);
    // Sought within FailQuit, because the other variant has a button of the same name that works
    // while FailQuit is hidden.
    tap(UILoader::seekNodeByName(UILoader::seekNodeByName(q->layout(), "FailQuit"), "BtnPlayOn"));
    EXPECT_EQ(UserData.integer("Gold"), 30 - Config.integer("PURCHASE_CONTINUE_PRICE")) << "no discount here";
    // levelFail() was called without a shot, so the level's single bubble is still there: 1 + 10 =
    // 11.
    EXPECT_EQ(g.ballNum, 11);
    EXPECT_EQ(hud()->dlgNest, 0);
    EXPECT_FALSE(hud()->maskLayer);
    EXPECT_EQ(UserData.integer("StreakWinCount"), 1);
}

TEST_F(LevelStreak, TheStreakEndingUnderItsDialogLetsTheLevelGoOn) {
    // "win": the road goes on to the map as Play next would have led.
    enterLevel(oneShotWin(3), 40);
    runningStreak(1);
    hud()->showSuperStreakDlg("win");
    auto win = streakDlg();
    wait(0.5);
    // One past the end of the event, counted from the stored start; the wait that follows lets the
    // running level notice it.
    engine::clock::set(UserData.num("SuperStreakStartTM") + Config.num("SUPER_STREAK_TM") + 1);
    wait(1.1);
    EXPECT_FALSE(win->isOpen());
    EXPECT_FALSE(SuperStreakManager::isRunning());
    EXPECT_TRUE(stepUntilScene("WorldScene")) << "not stuck on the finished level";

    // "quit": the retry dialog follows.
    enterLevel(noKittenLevel(1), 40);
    // The clock is already past the first event, so the streak is set up again with a start
    // relative to the new time.
    runningStreak(2);
    hud()->showSuperStreakDlg("quit");
    wait(0.5);
    engine::clock::set(UserData.num("SuperStreakStartTM") + Config.num("SUPER_STREAK_TM") + 1);
    wait(1.1);
    EXPECT_FALSE(streakDlg()->isOpen());
    ASSERT_TRUE(hud()->retryDlg && hud()->retryDlg->isOpen());
    // Only the retry dialog's own count: the streak dialog was shown directly, with no
    // out-of-moves dialog before it to hand one on as in the giving-up test.
    EXPECT_EQ(hud()->dlgNest, 1);
}

TEST_F(LevelStreak, AWinAfterTheStreakEndedInTheLevelCountsNothing) {
    enterLevel(oneShotWin(3), 40);
    runningStreak(1);
    // The level's timer stops the streak in the middle of the level.
    engine::clock::set(UserData.num("SuperStreakStartTM") + Config.num("SUPER_STREAK_TM") + 1);
    wait(1.1);
    ASSERT_FALSE(SuperStreakManager::isRunning());
    EXPECT_EQ(SuperStreakManager::status, "InSuperStreak") << "the status follows only at map builds";
    waitUntilAimable();
    shootUp();
    ASSERT_TRUE(stepUntil([&] { return hud()->gameWinDlg && hud()->gameWinDlg->isOpen(); }));
    // The count was 1 before the event ended, so 0 shows both that it was cleared and that this
    // win did not add to it.
    EXPECT_EQ(UserData.integer("StreakWinCount"), 0) << "no count is left for the wait";
    wait(2);
    tapControl(hud()->gameWinDlg, "BtnGameWinNext");
    EXPECT_FALSE(streakDlg() && streakDlg()->isOpen());
    EXPECT_TRUE(stepUntilScene("WorldScene"));
}

TEST_F(LevelStreak, AKillDuringTheWinDialogKeepsTheCountedWin) {
    enterLevel(oneShotWin(3), 40);
    runningStreak(2);
    UserData.saveInt("StreakWinCount", "StreakWinCount", 2);
    const std::string store = dataDir.file(engine::KeyValueStore::fileName());
    // The child plays the win on its own connection to the store; this
    // process holds none meanwhile.
    engine::KeyValueStore::instance().reset();
    // The block runs in the child process, so nothing it changes in memory is seen here. Only the
    // returned character comes back, and the store file is what remains after the kill.
    const auto child = testsupport::runUntilToldThenKill([&] {
        engine::KeyValueStore::instance().open(store);
        waitUntilAimable();
        shootUp();
        stepUntil([&] { return hud()->gameWinDlg && hud()->gameWinDlg->isOpen(); });
        wait(2);
        tapControl(hud()->gameWinDlg, "BtnGameWinNext");
        const bool open = streakDlg() && streakDlg()->isOpen();
        return open ? 'k' : 'x';
    });
    ASSERT_TRUE(child.told);
    ASSERT_EQ(child.said, 'k') << "the streak dialog was open when the process was killed";
    // A fresh store object reads the file anew, so the 3 can only be what the child had written
    // before it died: the 2 saved above plus its one win.
    engine::KeyValueStore next;
    next.open(store);
    EXPECT_EQ(next.getString("StreakWinCount"), "3") << "the win is counted once, and kept";
    engine::KeyValueStore::instance().open(store);
}

}  // namespace
