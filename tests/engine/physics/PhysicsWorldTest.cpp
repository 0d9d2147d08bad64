#include <gtest/gtest.h>

#include <set>

#include "PhysicsFixture.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"

using namespace engine;

using World = testsupport::PhysicsTest;

namespace {
constexpr float kFrame = 1.f / 60;
}

// --- stepping ------------------------------------------------------------------

TEST_F(World, TheGameCanTakeOverTheSteppingFromTheEngine) {
    // As a level does: the engine steps at first, then the game steps by
    // exactly one frame in its per-frame update.
    auto engineStepped = put(ball(), {200, 1000});
    step(30);
    world->setAutoStep(false);
    float before = engineStepped->getPositionY();
    step(10);
    EXPECT_EQ(engineStepped->getPositionY(), before);

    struct Stepper : Node {
        PhysicsWorld* w;
        explicit Stepper(PhysicsWorld* w) : w(w) {}
        void update(float) override { w->step(kFrame); }
    };
    auto s = std::make_shared<Stepper>(world);
    scene->addChild(s);
    s->scheduleUpdate();
    step(30);

    // Sixty steps of one frame each, whoever made them, end where sixty
    // steps of a world stepped only by the engine end.
    auto referenceScene = Scene::create();
    PhysicsWorld& reference = PhysicsWorld::attachTo(*referenceScene);
    auto n = Node::create();
    n->setPosition(200, 1000);
    n->setPhysicsBody(ball());
    referenceScene->addChild(n);
    referenceScene->onEnter();
    for (int i = 0; i < 60; ++i) reference.step(kFrame);
    EXPECT_FLOAT_EQ(engineStepped->getPositionY(), n->getPositionY());
    EXPECT_NEAR(n->getPositionY(), 1000 - 980 * kFrame * kFrame * 60 * 61 / 2, 0.5);
    referenceScene->onExit();
}

TEST_F(World, GravityIsInDesignUnitsAndCanChange) {
    EXPECT_EQ(world->getGravity(), Vec2(0, -980));
    auto b = put(ball(), {360, 600});
    step(60);
    ASSERT_NEAR(b->getPhysicsBody()->getVelocity().y, -980, 0.5);
    world->setGravity({490, 0});
    step(60);
    EXPECT_NEAR(b->getPhysicsBody()->getVelocity().x, 490, 0.5);
    EXPECT_NEAR(b->getPhysicsBody()->getVelocity().y, -980, 0.5);
}

// --- contacts --------------------------------------------------------------------

struct ReportCase {
    const char* name;
    uint32_t testFloor, testBall;
    bool reported;
    friend void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }
};

class ContactReports : public testsupport::PhysicsTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ContactReports, NeedTheTestMasksOfBoth) {
    const ReportCase& c = GetParam();
    auto floor = floorAt(300);
    floor->getPhysicsBody()->setCategoryBitmask(1);
    floor->getPhysicsBody()->setContactTestBitmask(c.testFloor);
    auto b = put(ball(), {360, 400});
    b->getPhysicsBody()->setCategoryBitmask(2);
    b->getPhysicsBody()->setContactTestBitmask(c.testBall);
    int calls = 0;
    world->setContactBeginListener([&](const PhysicsContact&) {
        ++calls;
        return true;
    });
    step(90);
    EXPECT_EQ(calls, c.reported ? 1 : 0);
    EXPECT_NEAR(b->getPositionY(), 325, 1.5);  // reported or not, they collide
}

INSTANTIATE_TEST_SUITE_P(Table, ContactReports,
                         ::testing::Values(ReportCase{"Defaults", 0, 0, false}, ReportCase{"Both", 2, 1, true},
                                           ReportCase{"OnlyFloorTests", 2, 0, false},
                                           ReportCase{"OnlyBallTests", 0, 1, false},
                                           ReportCase{"WrongBits", 4, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class ContactAnswers : public testsupport::PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ContactAnswers, TheListenerSeesBothNodesAndItsAnswerHoldsForTheContact) {
    const bool counts = GetParam();
    // Thick enough that passing through takes many steps: a refusal that
    // held for one step only would stop the ball inside.
    auto floor = floorAt(300, 360, 200);
    floor->getPhysicsBody()->setContactTestBitmask(PhysicsBody::kAllBits);
    auto b = put(ball(), {360, 400});
    b->getPhysicsBody()->setContactTestBitmask(PhysicsBody::kAllBits);
    int calls = 0;
    world->setContactBeginListener([&](const PhysicsContact& c) {
        ++calls;
        EXPECT_EQ(std::set<Node*>({c.nodeA, c.nodeB}), std::set<Node*>({floor.get(), b.get()}));
        EXPECT_EQ(c.nodeA->getPhysicsBody(), c.bodyA);
        EXPECT_EQ(c.nodeB->getPhysicsBody(), c.bodyB);
        return counts;
    });
    step(120);
    EXPECT_EQ(calls, 1);
    if (counts) EXPECT_NEAR(b->getPositionY(), 325, 1.5);
    else EXPECT_LT(b->getPositionY(), 50);
}

INSTANTIATE_TEST_SUITE_P(Table, ContactAnswers, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Counts" : "Refused"; });

TEST_F(World, BodiesThatOnlyReportPassThroughAndAreStillReported) {
    auto floor = floorAt(300);
    floor->getPhysicsBody()->setCategoryBitmask(1);
    floor->getPhysicsBody()->setCollisionBitmask(0);
    floor->getPhysicsBody()->setContactTestBitmask(2);
    auto b = put(ball(), {360, 400});
    b->getPhysicsBody()->setCategoryBitmask(2);
    b->getPhysicsBody()->setContactTestBitmask(1);
    int calls = 0;
    world->setContactBeginListener([&](const PhysicsContact&) { return ++calls, true; });
    step(90);
    EXPECT_EQ(calls, 1);
    EXPECT_LT(b->getPositionY(), 200);
}

TEST_F(World, ANodeRemovedByTheListenerTakesNoFurtherPart) {
    // The ball lands on the seam of two slabs: both contacts begin in the
    // same step, and the first one removes it.
    auto left = PhysicsBody::createBox({100, 20});
    auto right = PhysicsBody::createBox({100, 20});
    for (auto& s : {left, right}) {
        s->setDynamic(false);
        s->setContactTestBitmask(PhysicsBody::kAllBits);
    }
    put(left, {310, 290}, nullptr, 101);
    put(right, {410, 290}, nullptr, 102);
    auto b = put(ball(), {360, 400}, nullptr, 6);
    b->getPhysicsBody()->setContactTestBitmask(PhysicsBody::kAllBits);
    std::weak_ptr<Node> gone = b;
    std::weak_ptr<PhysicsBody> goneBody = b->getPhysicsBody()->shared_from_this();
    b.reset();  // only the scene holds it now

    int calls = 0;
    world->setContactBeginListener([&](const PhysicsContact& c) {
        ++calls;
        Node* bubble = c.nodeA->getTag() == 6 ? c.nodeA : c.nodeB;
        bubble->removeFromParent();
        // Still whole until the listener returns.
        EXPECT_EQ(bubble->getTag(), 6);
        EXPECT_EQ(bubble->getPhysicsBody(), c.nodeA == bubble ? c.bodyA : c.bodyB);
        return true;
    });
    step(90);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(goneBody.expired());
    EXPECT_EQ(world->getBodyCount(), 2u);
}

TEST_F(World, ChangesMadeInTheListenerApplyAfterTheStep) {
    auto floor = floorAt(300);
    floor->getPhysicsBody()->setContactTestBitmask(PhysicsBody::kAllBits);
    auto b = put(ball(), {360, 400});
    b->getPhysicsBody()->setContactTestBitmask(PhysicsBody::kAllBits);
    auto other = put(ball(), {100, 600});
    other->getPhysicsBody()->setGravityEnable(false);
    NodePtr added;
    world->setContactBeginListener([&](const PhysicsContact&) {
        // A new body, a new velocity and new masks, all from inside the step.
        added = put(ball(), {600, 600});
        other->getPhysicsBody()->setVelocity({0, 300});
        EXPECT_EQ(other->getPhysicsBody()->getVelocity(), Vec2(0, 300));
        floor->getPhysicsBody()->setCategoryBitmask(0);
        world->setContactBeginListener(nullptr);
        return true;
    });
    step(90);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->getPhysicsBody()->getWorld(), world);
    EXPECT_LT(added->getPositionY(), 550);  // it falls
    EXPECT_GT(other->getPositionY(), 800);  // it rises
    EXPECT_LT(b->getPositionY(), 200);      // the floor let it through
    EXPECT_EQ(world->getBodyCount(), 4u);
}

TEST_F(World, TheLevelsWallsSlabAndFallingBubbles) {
    // The level's set-up with its masks and its contact rules: bubbles that
    // would collide pass through one another when the rules refuse it, the
    // walls count, and a slab takes away the bubble that reaches it.
    auto walls = PhysicsBody::createEdgeBox({736, 3840}, {100, 1, 0}, 10, {360, 1920});
    walls->setCategoryBitmask(3592);
    walls->setCollisionBitmask(3592);
    walls->setContactTestBitmask(3592);
    put(walls, {0, 0}, nullptr, 3);
    auto slab = PhysicsBody::createPolygon({{-62, 28}, {62, 28}, {62, 10}, {-62, 10}}, {100, 0.95f, 0.1f});
    slab->setDynamic(false);
    slab->setCategoryBitmask(320);
    slab->setCollisionBitmask(128);
    slab->setContactTestBitmask(2336);
    put(slab, {360, 90}, nullptr, 103);
    // Two overlapping bonus shots (whose masks let them collide) over the
    // slab, and a falling bubble thrown at the right wall.
    std::vector<std::weak_ptr<Node>> shots;
    for (float y : {600.f, 640.f}) {
        auto body = ball(30, 1);
        body->setCategoryBitmask(2176);
        body->setCollisionBitmask(255);
        body->setContactTestBitmask(255);
        shots.push_back(put(body, {360, y}, nullptr, 6));
    }
    auto thrown = ball(25, 0.8f);
    thrown->setCategoryBitmask(2176);
    thrown->setCollisionBitmask(1088);
    thrown->setContactTestBitmask(800);
    thrown->setVelocity({200, 0});
    put(thrown, {680, 400}, nullptr, 6);

    int wall = 0, inSlab = 0, refused = 0;
    world->setContactBeginListener([&](const PhysicsContact& c) {
        if (!c.nodeA || !c.nodeB) return false;
        if (c.nodeA->getTag() == 3 || c.nodeB->getTag() == 3) return ++wall, true;
        if (c.nodeA->getTag() == 6 && c.nodeB->getTag() == 6) return ++refused, false;
        Node* bubble = c.nodeB->getTag() > 100 ? c.nodeA : c.nodeA->getTag() > 100 ? c.nodeB : nullptr;
        if (bubble) {
            ++inSlab;
            bubble->removeFromParent();
        }
        return true;
    });
    for (int i = 0; i < 300 && (inSlab < 2 || wall < 1); ++i) step();
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(inSlab, 2);
    EXPECT_GE(wall, 1);
    for (auto& w : shots) EXPECT_TRUE(w.expired());
    EXPECT_EQ(world->getBodyCount(), 3u);
}

// --- lifetimes ----------------------------------------------------------------------

TEST_F(World, BodiesLeaveTheWorldWithTheirNodes) {
    auto a = put(ball(), {100, 600});
    auto b = put(ball(), {200, 600});
    auto c = put(ball(), {300, 600});
    EXPECT_EQ(world->getBodyCount(), 3u);

    // Removed, but kept: it comes back with its motion.
    a->getPhysicsBody()->setGravityEnable(false);
    a->getPhysicsBody()->setVelocity({60, 0});
    a->removeFromParent();
    EXPECT_EQ(a->getPhysicsBody()->getWorld(), nullptr);
    std::weak_ptr<Node> onlyInTheScene = b;
    b.reset();
    onlyInTheScene.lock()->removeFromParent();
    EXPECT_TRUE(onlyInTheScene.expired());
    c->setPhysicsBody(nullptr);
    EXPECT_EQ(world->getBodyCount(), 0u);

    scene->addChild(a);
    EXPECT_EQ(world->getBodyCount(), 1u);
    step(60);
    EXPECT_NEAR(a->getPositionX(), 160, 0.01);

    // A body handed to another node leaves the first.
    auto body = a->getPhysicsBody()->shared_from_this();
    c->setPhysicsBody(body);
    EXPECT_EQ(a->getPhysicsBody(), nullptr);
    EXPECT_EQ(body->getNode(), c.get());
    EXPECT_EQ(world->getBodyCount(), 1u);
}

TEST_F(World, ASceneTakesItsWorldAndBodiesWithIt) {
    auto keep = put(ball(), {100, 600});
    std::weak_ptr<PhysicsWorld> oldWorld = world->weak_from_this();
    auto next = Scene::create();
    PhysicsWorld::attachTo(*next);
    Director::instance().replaceScene(next);
    std::weak_ptr<Scene> old = scene;
    scene.reset();
    step(1);
    EXPECT_TRUE(old.expired());
    EXPECT_TRUE(oldWorld.expired());
    // The node outlived its scene and its world: its body is simply out.
    EXPECT_EQ(keep->getPhysicsBody()->getWorld(), nullptr);
    keep.reset();

    // A world replaced under running bodies leaves them out too.
    auto n = Node::create();
    n->setPhysicsBody(ball());
    next->addChild(n);
    ASSERT_EQ(PhysicsWorld::of(*next)->getBodyCount(), 1u);
    PhysicsWorld::attachTo(*next);
    EXPECT_EQ(n->getPhysicsBody()->getWorld(), nullptr);
    n->removeFromParent();
    step(2);
}
