/*
 * Checks the timers, per-frame updates and frame services that run as the Director steps through
 * frames. Expectations count frames at 60 to the second, so 0.1 s is 6 frames. Timers are set on
 * the scheduler directly or through a node, and those set through a node end with it. Several
 * tests change the set of timers or the scene while it is in use and check in which frame that
 * takes effect.
 */
#include <gtest/gtest.h>

#include "Headless.h"
#include "engine/core/Node.h"

using namespace engine;

using Scheduling = testsupport::HeadlessTest;

TEST_F(Scheduling, OneSecondTimerFiresEverySixtyFrames) {
    auto& s = Director::instance().getScheduler();
    std::vector<unsigned long long> at;
    s.schedule([&](float) { at.push_back(Director::instance().getFrameCount()); }, 1.0f);
    // Five frames past the third firing, so a timer that drifted would show a wrong frame number.
    step(185);
    EXPECT_EQ(at, (std::vector<unsigned long long>{60, 120, 180}));
}

TEST_F(Scheduling, TimerCancelledFromItsOwnCallbackNeverRunsAgain) {
    auto& s = Director::instance().getScheduler();
    int runs = 0;
    // Declared before the timer, because the callback reads it by reference when it fires, after
    // schedule has returned the id.
    TimerId id = 0;
    id = s.schedule([&](float) {
        ++runs;
        s.unschedule(id);
    }, 0.1f);
    step(120);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(s.isScheduled(id));
    EXPECT_EQ(s.timerCount(), 0u);
}

TEST_F(Scheduling, TimerAddedWhileFiringWaitsForTheNextFrame) {
    auto& s = Director::instance().getScheduler();
    int inner = 0;
    // The inner timer has an interval of 0, so it would fire in the first frame if it joined the
    // round that is already running.
    s.schedule([&](float) { s.schedule([&](float) { ++inner; }, 0); }, 0, 0);
    step(1);
    EXPECT_EQ(inner, 0);
    step(1);
    EXPECT_EQ(inner, 1);
}

TEST_F(Scheduling, NodeTimerDiesWithItsNode) {
    int runs = 0;
    {
        auto n = Node::create();
        scene->addChild(n);
        n->schedule([&](float) { ++runs; }, 0.5f);
        // The timer fires on frame 30 and would next be due on frame 60, well inside the steps
        // after the removal.
        step(31);
        n->removeFromParent();
    }
    step(120);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Director::instance().getScheduler().timerCount(), 0u);
}

TEST_F(Scheduling, ScheduleOnceFiresOnceAfterItsDelay) {
    auto n = Node::create();
    scene->addChild(n);
    int runs = 0;
    n->scheduleOnce([&](float) { ++runs; }, 0.1f);
    step(5);
    EXPECT_EQ(runs, 0);
    step(1);
    EXPECT_EQ(runs, 1);
    step(60);
    EXPECT_EQ(runs, 1);
}

TEST_F(Scheduling, UpdatesRunByPriorityThenOrder) {
    struct Recorder : Node {
        std::vector<int>* log;
        int id;
        void update(float) override { log->push_back(id); }
    };
    std::vector<int> log;
    auto make = [&](int id, int priority) {
        auto r = std::make_shared<Recorder>();
        r->log = &log;
        r->id = id;
        scene->addChild(r);
        r->scheduleUpdate(priority);
        return r;
    };
    // The nodes are made from left to right. The lower priority number runs first, so 2 leads, and
    // the equal ones keep their order: 1, then 3.
    auto a = make(1, 5), b = make(2, -1), c = make(3, 5);
    step(1);
    EXPECT_EQ(log, (std::vector<int>{2, 1, 3}));
}

TEST_F(Scheduling, ReplacedSceneTakesItsTimersAndActionsWithIt) {
    auto& d = Director::instance();
    int fired = 0;
    std::weak_ptr<Scene> old = scene;
    scene->schedule([&](float) { ++fired; }, 0.1f);
    auto child = Node::create();
    scene->addChild(child);
    std::weak_ptr<Node> weakChild = child;
    child.reset();
    d.replaceScene(Scene::create());
    // The fixture's own pointer must go as well, or the old scene could not expire.
    scene.reset();
    step(1);
    EXPECT_TRUE(old.expired());
    EXPECT_TRUE(weakChild.expired());
    step(60);
    EXPECT_EQ(fired, 0);
}

TEST_F(Scheduling, FrameServiceAskedForAgainRunsOnceAFrameAndReturnsAfterRemoval) {
    auto& d = Director::instance();
    int id = 0, runs = 0;
    d.ensureFrameService(id, [&] { ++runs; });
    // The id is passed by reference and overwritten, so the first value is kept for comparison.
    const int first = id;
    EXPECT_NE(first, 0);
    // Adding 100 would make a second service stand out at once in the count of 3.
    d.ensureFrameService(id, [&] { runs += 100; });  // already running: not added
    EXPECT_EQ(id, first);
    step(3);
    EXPECT_EQ(runs, 3);
    d.removeFrameService(id);
    d.ensureFrameService(id, [&] { ++runs; });
    EXPECT_NE(id, first);
    EXPECT_TRUE(d.hasFrameService(id));
    step(2);
    EXPECT_EQ(runs, 5);
    // The service refers to the local counter, so it has to be removed before the test returns.
    d.removeFrameService(id);
}
