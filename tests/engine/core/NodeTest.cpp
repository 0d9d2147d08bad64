/*
 * Checks the node tree: coordinate conversion, drawing order, cascading colours, enter and exit,
 * lookup and ownership. Parents own their children through shared pointers, so a removed node
 * lives on only while something else holds it. Running starts when a subtree joins the scene and
 * stops when it is taken out. Tests that don't need a running node build their tree without the
 * scene.
 */
#include <gtest/gtest.h>

#include "Headless.h"
#include "engine/core/Actions.h"
#include "engine/core/Node.h"

using namespace engine;

using Nodes = testsupport::HeadlessTest;

// Rotation goes through floating-point sines and cosines, so exact equality would be too strict.
static void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}

TEST_F(Nodes, WorldConversionFollowsRotationScaleAndAnchor) {
    auto parent = Node::create();
    parent->setContentSize({200, 100});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition(300, 400);
    parent->setRotation(90);  // clockwise
    parent->setScale(2);
    scene->addChild(parent);
    // The anchor sits at the position.
    expectNear(parent->convertToWorldSpace({100, 50}), {300, 400});
    // Local +x turns to world -y under a clockwise quarter turn, doubled.
    expectNear(parent->convertToWorldSpace({110, 50}), {300, 380});
    expectNear(parent->convertToWorldSpace({100, 60}), {320, 400});
    // And back.
    expectNear(parent->convertToNodeSpace({300, 380}), {110, 50});
    // The AR form measures from the anchor, here (100, 50), so the same point (110, 50) becomes
    // (10, 0).
    expectNear(parent->convertToNodeSpaceAR({300, 380}), {10, 0});

    auto child = Node::create();
    child->setPosition(100, 50);
    child->setScale(0.5f, 3);
    parent->addChild(child);
    // The child sits on the parent's anchor, so its origin is at world (300, 400). Its x of 10
    // becomes 5 by its own scale and 10 by the parent's, turned towards -y: 390. Its y of 1
    // becomes 3, then 6, turned towards +x: 306.
    expectNear(child->convertToWorldSpace({10, 0}), {300, 390});
    expectNear(child->convertToWorldSpace({0, 1}), {306, 400});
}

TEST_F(Nodes, EqualZKeepsInsertionOrder) {
    auto p = Node::create();
    std::vector<NodePtr> kids;
    // The z values belong to kids[0] to kids[4]. Sorted, that is -1 (3), then 0 (1, 4), then 1 (0,
    // 2).
    for (int z : {1, 0, 1, -1, 0}) {
        auto k = Node::create();
        p->addChild(k, z);
        kids.push_back(k);
    }
    const auto& sorted = p->sortedChildren();
    std::vector<NodePtr> expected = {kids[3], kids[1], kids[4], kids[0], kids[2]};
    EXPECT_EQ(sorted, expected);
    // The z is already 0, yet setting it counts as a new arrival: the order becomes 3, 4, 1, 0, 2.
    kids[1]->setLocalZOrder(0);  // a reorder moves it behind its equals
    EXPECT_EQ(p->sortedChildren()[2], kids[1]);
}

TEST_F(Nodes, OpacityAndTintCascade) {
    auto a = Node::create(), b = Node::create();
    a->setOpacity(128);
    a->setColor({255, 0, 0});
    b->setOpacity(128);
    a->addChild(b);
    // 128 × 128 / 255 is about 64.25, so 64.
    EXPECT_EQ(b->getDisplayedOpacity(), 64);
    EXPECT_EQ(b->getDisplayedColor(), (Color3B{255, 0, 0}));
    a->setCascadeColorEnabled(false);
    // Without the parent's tint the child shows its own colour, which was left at white.
    EXPECT_EQ(b->getDisplayedColor(), Color3B::WHITE);
}

TEST_F(Nodes, EnterAndExitReachTheWholeSubtree) {
    std::vector<std::string> log;
    auto a = Node::create(), b = Node::create();
    a->setOnEnterCallback([&] { log.push_back("enter a"); });
    b->setOnEnterCallback([&] { log.push_back("enter b"); });
    a->setOnExitCallback([&] { log.push_back("exit a"); });
    b->setOnExitCallback([&] { log.push_back("exit b"); });
    a->addChild(b);
    // Having a parent isn't enough to run: that parent is not in the scene yet.
    EXPECT_FALSE(b->isRunning());
    scene->addChild(a);
    EXPECT_TRUE(b->isRunning());
    a->removeFromParent();
    EXPECT_FALSE(b->isRunning());
    // Children enter before their parent but exit after it.
    EXPECT_EQ(log, (std::vector<std::string>{"enter b", "enter a", "exit a", "exit b"}));
}

TEST_F(Nodes, LookupByNameAndTag) {
    auto root = Node::create(), mid = Node::create(), leaf = Node::create();
    mid->setName("mid");
    leaf->setName("leaf");
    leaf->setTag(401);
    root->addChild(mid);
    mid->addChild(leaf);
    EXPECT_EQ(root->getChildByName("mid"), mid);
    // getChildByName looks at direct children, and the leaf is one level deeper; the
    // findDescendant calls search further down.
    EXPECT_EQ(root->getChildByName("leaf"), nullptr);
    EXPECT_EQ(root->findDescendantByName("leaf"), leaf);
    EXPECT_EQ(root->findDescendantByTag(401), leaf);
    EXPECT_EQ(mid->getChildByTag(401), leaf);
}

TEST_F(Nodes, NodeKeptAliveOutsideTheTreeCanComeBack) {
    auto kept = Node::create();
    std::weak_ptr<Node> weak = kept;
    scene->addChild(kept);
    kept->removeFromParent();
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(kept->getParent(), nullptr);
    auto other = Node::create();
    scene->addChild(other);
    other->addChild(kept);
    EXPECT_TRUE(kept->isRunning());
    // The tree is now the last owner, so removing the children destroys the node.
    kept.reset();
    other->removeAllChildren();
    EXPECT_TRUE(weak.expired());
}

TEST_F(Nodes, RemovingSiblingsFromAnExitHandlerIsSafe) {
    auto p = Node::create();
    scene->addChild(p);
    auto a = Node::create(), b = Node::create();
    p->addChild(a);
    p->addChild(b);
    // Changes the parent's child list while removeAllChildren is still working on it; b must be
    // neither kept nor removed twice.
    a->setOnExitCallback([&] { p->removeChild(b); });
    p->removeAllChildren();
    EXPECT_EQ(p->getChildrenCount(), 0u);
}
