/*
 * Checks that a clipping node passes entering, leaving and cleanup on to its stencil, which is
 * handed over through create or setStencil and not through addChild.
 */
#include <gtest/gtest.h>

#include "Headless.h"
#include "engine/core/Actions.h"
#include "engine/core/ClippingNode.h"

using namespace engine;

using Clipping = testsupport::HeadlessTest;

TEST_F(Clipping, TheStencilRunsWithItsNodeAndIsCleanedUpWithIt) {
    auto stencil = Node::create();
    auto clip = ClippingNode::create(stencil);
    scene->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    stencil->runAction(RepeatForever::create(MoveBy::create(1.0f, {10, 0})));
    int fired = 0;
    // An interval of 0 fires once a frame, so two steps give two calls.
    stencil->schedule([&](float) { ++fired; }, 0);
    step(2);
    EXPECT_EQ(fired, 2);

    clip->removeFromParent();  // with cleanup, kept alive by the test
    EXPECT_FALSE(stencil->isRunning());
    scene->addChild(clip);
    step(2);
    // The stencil runs again here, so a count still at 2 shows that its timer was discarded and
    // not just paused.
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(stencil->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(Director::instance().getScheduler().timerCount(), 0u);
}

TEST_F(Clipping, AStencilSwappedWhileRunningHandsTheRunOver) {
    auto first = Node::create(), second = Node::create();
    auto clip = ClippingNode::create(first);
    scene->addChild(clip);
    clip->setStencil(second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(second->isRunning());
}
