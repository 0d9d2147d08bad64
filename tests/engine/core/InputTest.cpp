/*
 * Sends touches and keys through the Director's event dispatcher and checks which listeners are
 * called, and in what order. A listener claims a touch by returning true from its began handler,
 * and the later phases go to the claimers. Events reach listeners in two ways here: dispatchTouch
 * calls them at once, while queued events wait for the next step. The touch tests built on the
 * fixture compare one shared log of "name phase" entries.
 */
#include <gtest/gtest.h>

#include "Headless.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"

using namespace engine;

class Input : public testsupport::HeadlessTest {
protected:
    using Phase = EventDispatcher::Phase;
    // A node with a listener that logs what it gets and claims when asked.
    std::shared_ptr<TouchListener> listen(const NodePtr& n, const std::string& name, bool claim, bool swallow) {
        auto l = TouchListener::create();
        l->swallowTouches = swallow;
        // The copy capture takes the text of name although it is a reference parameter, so a
        // temporary may be passed in. The log is reached through this, so the listener must not be
        // called after the fixture is gone.
        l->onTouchBegan = [=, this](const Touch&) { log.push_back(name + " began"); return claim; };
        l->onTouchMoved = [=, this](const Touch&) { log.push_back(name + " moved"); };
        l->onTouchEnded = [=, this](const Touch&) { log.push_back(name + " ended"); };
        l->onTouchCancelled = [=, this](const Touch&) { log.push_back(name + " cancelled"); };
        n->addTouchListener(l);
        return l;
    }
    // Delivers at once, without a frame, and at one fixed point. The handlers ignore the position,
    // so the log depends on order and claims alone.
    void touch(Phase p) { Director::instance().getEventDispatcher().dispatchTouch(scene.get(), p, {10, 10}); }
    std::vector<std::string> log;
};

TEST_F(Input, FrontMostListenerHearsFirstAndSwallows) {
    auto back = Node::create(), front = Node::create();
    // The front node is added first but has the higher z, so the expected order can't come from
    // insertion.
    scene->addChild(front, 5);
    scene->addChild(back, 1);
    listen(back, "back", true, false);
    listen(front, "front", true, true);
    touch(Phase::Began);
    touch(Phase::Moved);
    touch(Phase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"front began", "front moved", "front ended"}));
}

TEST_F(Input, NonSwallowingClaimersAllGetTheTouch) {
    auto a = Node::create(), b = Node::create(), c = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(c);
    listen(a, "a", true, false);
    listen(b, "b", false, true);  // declines: its swallow does not matter
    listen(c, "c", true, false);
    touch(Phase::Began);
    touch(Phase::Ended);
    // With equal z the node added last is in front, so c hears first. It claims without
    // swallowing, so the touch goes on; b declined and therefore gets no end.
    EXPECT_EQ(log, (std::vector<std::string>{"c began", "b began", "a began", "c ended", "a ended"}));
}

TEST_F(Input, ChildrenAboveTheirParentComeFirstUnlessBelowIt) {
    auto parent = Node::create(), over = Node::create(), under = Node::create();
    scene->addChild(parent);
    parent->addChild(over, 1);
    parent->addChild(under, -1);
    // With no claims and no swallowing, the began phase visits the three nodes and the log shows
    // the full order: z 1, the parent, z -1.
    listen(parent, "parent", false, false);
    listen(over, "over", false, false);
    listen(under, "under", false, false);
    touch(Phase::Began);
    EXPECT_EQ(log, (std::vector<std::string>{"over began", "parent began", "under began"}));
}

TEST_F(Input, NodesOutsideTheRunningSceneHearNothing) {
    auto loose = Node::create();
    listen(loose, "loose", true, true);
    touch(Phase::Began);
    EXPECT_TRUE(log.empty());
}

TEST_F(Input, ListenerRemovedWithItsNodeMidTouchIsSkipped) {
    auto n = Node::create();
    scene->addChild(n);
    listen(n, "n", true, true);
    touch(Phase::Began);
    n->removeFromParent();
    // The test held the last pointer it knew of, so the claimer is gone by the time the touch
    // ends.
    n.reset();
    touch(Phase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"n began"}));
}

TEST_F(Input, AClaimerSwitchedOffBeforeTheTouchEndsHearsItsEndAsACancel) {
    auto n = Node::create(), m = Node::create();
    scene->addChild(n);
    scene->addChild(m);
    auto l = listen(n, "n", true, false);
    listen(m, "m", true, false);
    touch(Phase::Began);
    l->enabled = false;
    touch(Phase::Moved);
    touch(Phase::Ended);
    // While switched off, n gets no move. It still claimed the touch, so it is told of the end
    // once, as a cancel and after the listeners that are still on.
    EXPECT_EQ(log, (std::vector<std::string>{"m began", "n began", "m moved", "m ended", "n cancelled"}));
    log.clear();
    touch(Phase::Began);
    EXPECT_EQ(log, (std::vector<std::string>{"m began"})) << "switched off, it claims no new touch";
}

TEST_F(Input, ACancelledTouchEndsWhereItLastWas) {
    auto n = Node::create();
    scene->addChild(n);
    std::vector<Vec2> cancelledAt;
    auto l = TouchListener::create();
    l->onTouchBegan = [](const Touch&) { return true; };
    l->onTouchCancelled = [&](const Touch& t) {
        cancelledAt.push_back(t.getLocation());
        EXPECT_EQ(t.getDelta(), Vec2());
    };
    n->addTouchListener(l);
    auto& ev = Director::instance().getEventDispatcher();
    ev.queueTouch(Phase::Began, {10, 10});
    ev.queueTouch(Phase::Moved, {50, 60});
    ev.queueTouch(Phase::Cancelled, {});  // as the window sends it when it loses focus
    ev.queueTouch(Phase::Began, {100, 100});
    ev.queueTouch(Phase::Began, {200, 200});  // a new touch cancels the one still down
    // One step delivers the five queued events in order. The cancel carries no position, so the
    // listener gets the last known one, (50, 60), with no delta; the touch begun at (100, 100) is
    // cancelled there by the next one.
    step(1);
    EXPECT_EQ(cancelledAt, (std::vector<Vec2>{{50, 60}, {100, 100}}));
}

TEST_F(Input, BackKeyArrivesOnRelease) {
    auto n = Node::create();
    scene->addChild(n);
    int released = 0, pressed = 0;
    auto k = KeyListener::create();
    // The comparison adds 1 for Back and 0 for another key.
    k->onKeyReleased = [&](KeyCode c) { released += c == KeyCode::Back; };
    k->onKeyPressed = [&](KeyCode) { ++pressed; };
    n->addKeyListener(k);
    auto& ev = Director::instance().getEventDispatcher();
    // A queued key waits for the next step, so press and release are sent in separate frames to
    // tell the two handlers apart.
    ev.queueKey(KeyCode::Back, true);
    step(1);
    EXPECT_EQ(released, 0);
    ev.queueKey(KeyCode::Back, false);
    step(1);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(pressed, 1);
}
