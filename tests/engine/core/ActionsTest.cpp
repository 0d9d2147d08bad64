/*
 * Runs actions on nodes in a headless scene and checks positions, opacity and action counts after
 * a counted number of frames. The expectations rest on a frame of 1/60 s, so an action of d
 * seconds must end on frame 60 × d. Tests attach actions first and then call step, which is what
 * makes time pass. Callbacks write to locals captured by reference, so those locals have to
 * outlive the steps that fire them.
 */
#include <gtest/gtest.h>

#include "Headless.h"
#include "engine/core/Actions.h"
#include "engine/core/Easing.h"
#include "engine/core/Node.h"

using namespace engine;

class Actions : public testsupport::HeadlessTest {
protected:
    // Puts the node in the running scene at once, since an action makes no progress while its node
    // is outside the tree. The returned pointer lets a test keep the node alive after its removal.
    NodePtr addNode() {
        auto n = Node::create();
        scene->addChild(n);
        return n;
    }
};

TEST_F(Actions, OneSecondMoveLandsOnFrameSixty) {
    auto n = addNode();
    n->runAction(MoveTo::create(1.0f, {600, 0}));
    // 59 frames are 59/60 of the second, so x is near 590 and the action still counts as running.
    // Frame 60 must both reach 600 and take the action off the node.
    step(59);
    EXPECT_LT(n->getPositionX(), 600.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    step(1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 600.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, HalfSecondDelayedCallRunsOnFrameThirty) {
    auto n = addNode();
    // -1 is no frame number, so a call that does not run at all fails the comparison too.
    int calledAt = -1;
    n->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] {
                                       calledAt = static_cast<int>(Director::instance().getFrameCount());
                                   })}));
    // Ten frames more than needed: a call that came late would then show its wrong frame instead
    // of -1.
    step(40);
    EXPECT_EQ(calledAt, 30);
}

TEST_F(Actions, SequenceCarriesLeftoverTimeIntoTheNextStep) {
    auto n = addNode();
    // 0.25 s + 0.75 s: the whole sequence ends exactly after 60 frames.
    n->runAction(Sequence::create({MoveBy::create(0.25f, {100, 0}), MoveBy::create(0.75f, {0, 300})}));
    // 15 frames are exactly 0.25 s, the border between the two steps. The first move is complete
    // and the second has had no time yet; rounding may leave it a trace, hence the tolerance on y.
    step(15);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100.f);
    EXPECT_NEAR(n->getPositionY(), 0.f, 1e-3);
    step(45);
    EXPECT_FLOAT_EQ(n->getPositionY(), 300.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, SpawnEndsWithItsLongestChild) {
    auto n = addNode();
    bool done = false;
    // The call after the Spawn marks the moment the Spawn ends. By frame 30 the move (0.5 s) and
    // the fade (0.25 s) are over, but the scale takes 60 frames, so the call must still wait.
    n->runAction(Sequence::create(
        {Spawn::create({MoveTo::create(0.5f, {50, 0}), ScaleTo::create(1.0f, 2.f), FadeTo::create(0.25f, 0)}),
         CallFunc::create([&] { done = true; })}));
    step(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 50.f);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_FALSE(done);
    step(30);
    EXPECT_FLOAT_EQ(n->getScale(), 2.f);
    EXPECT_TRUE(done);
}

TEST_F(Actions, EasingCurvesKeepTheirEndPoints) {
    struct Case {
        const char* name;
        float (*f)(float);
    };
    // Lambdas without captures convert to plain function pointers, so curves with and without a
    // rate argument fit one table.
    const Case cases[] = {
        {"in", [](float t) { return easing::in(t, 2.5f); }},
        {"out", [](float t) { return easing::out(t, 2.5f); }},
        {"inOut", [](float t) { return easing::inOut(t, 3.f); }},
        {"exponentialOut", [](float t) { return easing::exponentialOut(t); }},
        {"exponentialIn", [](float t) { return easing::exponentialIn(t); }},
        {"backOut", [](float t) { return easing::backOut(t); }},
        {"sineInOut", [](float t) { return easing::sineInOut(t); }},
    };
    for (auto& c : cases) {
        // The start may be off by 1e-3, the end by 1e-6 at most. The streamed name tells which
        // curve failed.
        EXPECT_NEAR(c.f(0), 0.f, 1e-3) << c.name;
        EXPECT_NEAR(c.f(1), 1.f, 1e-6) << c.name;
    }
    // At half time easing in has to lag behind a straight line and easing out has to lead it. The
    // end points alone would not show the two being swapped.
    EXPECT_LT(easing::in(0.5f, 2), 0.5f);
    EXPECT_GT(easing::out(0.5f, 2), 0.5f);
}

TEST_F(Actions, EasedMoveEndsExactlyOnTarget) {
    auto n = addNode();
    n->runAction(EaseExponentialOut::create(MoveTo::create(0.5f, {0, 500})));
    step(15);
    EXPECT_GT(n->getPositionY(), 250.f);  // most of the way at half time
    step(15);
    EXPECT_FLOAT_EQ(n->getPositionY(), 500.f);
}

TEST_F(Actions, RepeatForeverRestartsWithoutDrift) {
    auto n = addNode();
    int count = 0;
    // A round is 0.1 s or 6 frames, so 60 frames give 10 calls and 600 more give another 100. If a
    // restart cost one extra frame, a round of 7 would give only 94 calls in 660 frames.
    n->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++count; })})));
    step(60);
    EXPECT_EQ(count, 10);
    step(600);
    EXPECT_EQ(count, 110);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(Actions, RepeatRunsItsTimesThenEnds) {
    auto n = addNode();
    n->runAction(Repeat::create(RotateBy::create(0.5f, 90), 3));
    // Three rounds of 30 frames. The relative turns add up to 3 × 90 = 270 degrees.
    step(90);
    EXPECT_FLOAT_EQ(n->getRotation(), 270.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, DelayedCallIsLostWithItsNode) {
    bool called = false;
    {
        auto n = addNode();
        n->runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create([&] { called = true; })}));
        // Five frames are about 0.083 s, so the call due on frame 12 is still pending when the
        // node goes. The block's end then drops the test's own pointer.
        step(5);
        n->removeFromParent();
    }
    step(60);
    EXPECT_FALSE(called);
}

TEST_F(Actions, ActionsPauseWhileTheNodeIsOutOfTheTree) {
    auto n = addNode();
    n->runAction(MoveBy::create(1.0f, {60, 0}));
    step(30);
    n->removeFromParent(false);  // kept alive by the test, actions kept
    // These 30 frames must not count: x stays at 30, and the remaining half second is played after
    // the node returns.
    step(30);
    EXPECT_NEAR(n->getPositionX(), 30.f, 1e-3);
    scene->addChild(n);
    step(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60.f);
}

TEST_F(Actions, CallThatRemovesItsNodeEndsCleanly) {
    // Watches without owning, so after the block it expires only if neither the scene nor a
    // running action holds the node.
    std::weak_ptr<Node> weak;
    {
        auto n = addNode();
        weak = n;
        // The node leaves the tree on frame 6, from inside its own sequence and with one step
        // still to come.
        n->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([] {})}));
    }
    step(10);
    EXPECT_TRUE(weak.expired());
    // Further frames would run into an entry left behind for the dead node.
    step(5);
}

TEST_F(Actions, ActionRunFromACallbackStartsNextFrame) {
    auto a = addNode();
    auto b = addNode();
    // The move lasts a single frame, so x tells when it first advanced: b would already stand at
    // 10 after the first step if a new action took part in the frame that added it.
    a->runAction(CallFunc::create([&] { b->runAction(MoveBy::create(1.0f / 60, {10, 0})); }));
    step(1);
    EXPECT_FLOAT_EQ(b->getPositionX(), 0.f);
    step(1);
    EXPECT_FLOAT_EQ(b->getPositionX(), 10.f);
}

TEST_F(Actions, SpeedDoublesTheRate) {
    auto n = addNode();
    n->runAction(Speed::create(MoveBy::create(1.0f, {100, 0}), 2));
    step(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100.f);
}

TEST_F(Actions, CubicBezierPassesItsEnd) {
    auto n = addNode();
    n->setPosition(100, 100);
    // The points are offsets from the start (100, 100), so the end is (400, 500). At half time a
    // straight line would be at (250, 300), while this cubic is at about (77.5, 52.5).
    n->runAction(BezierBy::create(1.0f, {{-160, -260}, {0, 0}, {300, 400}}));
    step(30);
    EXPECT_NE(n->getPosition(), Vec2(250, 300));  // a curve, not a line
    step(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 400.f);
    EXPECT_FLOAT_EQ(n->getPositionY(), 500.f);
}

TEST_F(Actions, FollowKeepsTheTargetCentredInsideTheBoundary) {
    auto world = addNode();
    auto hero = Node::create();
    world->addChild(hero);
    // The hero is a child of the world, so it is the world that moves: y = 640 - 2000 = -1360
    // brings the hero to the middle. With the hero at 100 the same sum gives 540, which would show
    // space below the boundary, so y is held at 0.
    world->runAction(Follow::create(hero, Rect(0, 0, 720, 4000)));
    hero->setPosition(360, 2000);
    step(1);
    EXPECT_FLOAT_EQ(world->getPositionY(), 640.f - 2000.f);
    hero->setPosition(360, 100);  // near the bottom: clamped
    step(1);
    EXPECT_FLOAT_EQ(world->getPositionY(), 0.f);
}

TEST_F(Actions, StoppingByTagLeavesOthersRunning) {
    auto n = addNode();
    auto fade = FadeOut::create(1.0f);
    fade->setTag(7);
    n->runAction(fade);
    n->runAction(MoveBy::create(1.0f, {60, 0}));
    step(30);
    n->stopActionByTag(7);
    step(30);
    // Half of 255 is 127.5, so the tolerance of 1 accepts either way of rounding.
    EXPECT_NEAR(n->getOpacity(), 128, 1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60.f);
}
