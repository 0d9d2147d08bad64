#include <gtest/gtest.h>

#include <cmath>

#include "LogCapture.h"
#include "PhysicsFixture.h"

using namespace engine;

using Bodies = testsupport::PhysicsTest;

TEST_F(Bodies, CircleDroppedInAnEdgeBoxComesToRestOnItsFloor) {
    // The level's way: a plain node at the origin carries the box, offset to
    // the middle of the screen, so the floor lies at y = 0.
    auto walls = PhysicsBody::createEdgeBox({736, 1280}, {.density = 100, .restitution = 0, .friction = 0}, 10,
                                            {360, 640});
    EXPECT_FALSE(walls->isDynamic());
    put(walls, {0, 0});
    auto b = put(ball(25, 0.4f), {300, 600});
    b->getPhysicsBody()->setVelocity({150, 0});  // slides into the side wall

    step(600);
    EXPECT_NEAR(b->getPositionY(), 25, 1.5);
    EXPECT_GT(b->getPositionX(), 25);
    EXPECT_LT(b->getPositionX(), 720 + 8 - 25 + 1.5);
    EXPECT_NEAR(b->getPhysicsBody()->getVelocity().length(), 0, 1);
}

TEST_F(Bodies, MotionIsInDesignUnitsAndTheNodeFollows) {
    auto falling = put(ball(), {100, 1000});
    auto body = PhysicsBody::createBox({40, 40});
    body->setGravityEnable(false);
    body->setVelocity({200, 0});
    body->setAngularVelocity(3.14159265f / 2);  // a quarter turn a second, counter-clockwise
    auto gliding = put(body, {300, 1000});

    step(60);
    // Box2D integrates velocity first: after n steps of dt the fall is
    // g dt² n(n+1)/2.
    constexpr float dt = 1.f / 60;
    EXPECT_NEAR(falling->getPositionY(), 1000 - 980 * dt * dt * 60 * 61 / 2, 0.5);
    EXPECT_NEAR(falling->getPhysicsBody()->getVelocity().y, -980, 0.5);
    EXPECT_FLOAT_EQ(falling->getPositionX(), 100);
    EXPECT_NEAR(gliding->getPositionX(), 500, 0.01);
    EXPECT_NEAR(gliding->getPositionY(), 1000, 0.01);
    EXPECT_NEAR(gliding->getRotation(), -90, 0.01);  // node rotation is clockwise
    EXPECT_NEAR(body->getAngularVelocity(), 3.14159265f / 2, 1e-4);
}

TEST_F(Bodies, StaticBodiesStayAndDynamicOnesCanBeSwitched) {
    auto body = ball();
    body->setDynamic(false);
    auto n = put(body, {200, 500});
    step(30);
    EXPECT_EQ(n->getPosition(), Vec2(200, 500));
    body->setDynamic(true);
    step(30);
    EXPECT_LT(n->getPositionY(), 450);
}

struct MaskCase {
    const char* name;
    uint32_t categoryA, collisionA, categoryB, collisionB;
    bool collide;
    friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }
};

class BodyMasks : public testsupport::PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(BodyMasks, DecideWhetherABallLandsOnAFloor) {
    const MaskCase& c = GetParam();
    auto floor = floorAt(300);
    floor->getPhysicsBody()->setCategoryBitmask(c.categoryA);
    floor->getPhysicsBody()->setCollisionBitmask(c.collisionA);
    auto b = put(ball(), {360, 400});
    b->getPhysicsBody()->setCategoryBitmask(c.categoryB);
    b->getPhysicsBody()->setCollisionBitmask(c.collisionB);
    step(90);
    if (c.collide) EXPECT_NEAR(b->getPositionY(), 325, 1.5);
    else EXPECT_LT(b->getPositionY(), 200);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BodyMasks,
    ::testing::Values(MaskCase{"Defaults", PhysicsBody::kAllBits, PhysicsBody::kAllBits, PhysicsBody::kAllBits,
                               PhysicsBody::kAllBits, true},
                      // The level's bucket slab and falling bubble.
                      MaskCase{"SlabAndFallingBubble", 320, 128, 2176, 1088, true},
                      MaskCase{"GridBubbleAndFallingBubble", 1, 2, 2176, 1088, false},
                      // Each direction alone is not enough.
                      MaskCase{"OnlyFloorAcceptsBall", 1, 2, 2, 4, false},
                      MaskCase{"OnlyBallAcceptsFloor", 1, 4, 2, 1, false},
                      // Bits above the low 16 count too.
                      MaskCase{"HighBits", 1u << 20, 1u << 25, 1u << 25, 1u << 20, true},
                      MaskCase{"SwitchedOff", 0, 0, 2176, 1088, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, MaskChangedWhileTouchingTakesEffect) {
    auto floor = floorAt(300);
    auto b = put(ball(), {360, 400});
    step(90);
    ASSERT_NEAR(b->getPositionY(), 325, 1.5);  // asleep on the floor by now
    floor->getPhysicsBody()->setCategoryBitmask(0);
    step(30);
    EXPECT_LT(b->getPositionY(), 300);
}

TEST_F(Bodies, BounceTakesTheRestitutionOfBoth) {
    // A fully elastic floor returns each ball's own bounce.
    floorAt(100, 200, 20, 1);
    floorAt(100, 600, 20, 1);
    auto lively = put(ball(25, 1), {200, 525});
    auto dull = put(ball(25, 0.5f), {600, 525});
    float apexLively = 0, apexDull = 0;
    bool bouncedLively = false, bouncedDull = false;
    for (int i = 0; i < 150; ++i) {
        step();
        bouncedLively = bouncedLively || lively->getPhysicsBody()->getVelocity().y > 0;
        bouncedDull = bouncedDull || dull->getPhysicsBody()->getVelocity().y > 0;
        if (bouncedLively) apexLively = std::max(apexLively, lively->getPositionY() - 125);
        if (bouncedDull) apexDull = std::max(apexDull, dull->getPositionY() - 125);
    }
    // Dropped from 400 above the rest height: a bounce of e keeps e² of it.
    EXPECT_GT(apexLively, 0.9f * 400);
    EXPECT_NEAR(apexDull, 0.25f * 400, 0.08f * 400);
}

TEST_F(Bodies, PolygonsAreSolidConvexShapes) {
    // A twelve-cornered disc of radius 100 (more corners than one Box2D
    // polygon takes), with a dent that the hull fills.
    std::vector<Vec2> disc;
    for (int i = 0; i < 12; ++i) {
        float a = i * 3.14159265f / 6;
        float r = i == 3 ? 20 : 100;  // the dent at the top
        disc.push_back({r * std::cos(a), r * std::sin(a)});
    }
    auto platform = PhysicsBody::createPolygon(disc, {}, {0, -100});
    platform->setDynamic(false);
    put(platform, {360, 300});
    auto b = put(ball(), {360, 500});
    step(120);
    // The top of the hull is the chord between the corners beside the dent.
    float chordTop = 300 - 100 + 100 * std::sin(3.14159265f / 3);
    EXPECT_NEAR(b->getPositionY(), chordTop + 25, 2);
}

TEST_F(Bodies, ShapelessBodiesAreReportedAndTouchNothing) {
    testsupport::LogCapture log;
    auto flat = PhysicsBody::createPolygon({{0, 0}, {100, 0}, {200, 0}});
    auto dot = PhysicsBody::createCircle(0);
    EXPECT_TRUE(log.has(log::Level::Warn, {"polygon", "no shape"}));
    EXPECT_TRUE(log.has(log::Level::Warn, {"circle", "no shape"}));
    flat->setDynamic(false);
    put(flat, {260, 300});
    put(dot, {360, 600});
    auto b = put(ball(), {360, 400});
    step(60);
    EXPECT_LT(b->getPositionY(), 250);
}

TEST_F(Bodies, MovingTheNodeByCodeMovesTheBody) {
    auto floor = floorAt(300);
    auto b = put(ball(), {360, 400});
    step(90);
    ASSERT_NEAR(b->getPositionY(), 325, 1.5);

    // A resting dynamic body placed elsewhere goes on from there.
    b->setPosition(360, 800);
    step(1);
    EXPECT_GT(b->getPositionY(), 790);
    step(120);
    EXPECT_NEAR(b->getPositionY(), 325, 1.5);

    // A static body moved by code takes what rests on it along.
    floor->setPositionY(floor->getPositionY() - 100);
    step(120);
    EXPECT_NEAR(b->getPositionY(), 225, 1.5);
    EXPECT_NEAR(floor->getPositionY(), 190, 1e-3);
}

TEST_F(Bodies, TranslatedParentsArePartOfTheScene) {
    // The level layer is only translated; its bodies live in scene space.
    auto layer = Node::create();
    layer->setPosition(0, 150);
    scene->addChild(layer);
    floorAt(0);                            // on the scene: top at scene y 0
    auto b = put(ball(), {360, 400}, layer.get());
    auto reference = put(ball(), {200, 550});  // the same start, on the scene
    step(20);
    // A parent moving under a falling body leaves the body where it is.
    layer->setPosition(0, 250);
    step(1);
    EXPECT_NEAR(b->convertToWorldSpace({}).y, reference->getPositionY(), 1e-2);
    step(150);
    EXPECT_NEAR(b->getPositionY(), 25 - 250, 1.5);  // resting on the scene's floor

    // A static body follows its parent, and what rests on it goes along.
    auto shelf = PhysicsBody::createBox({100, 20});
    shelf->setDynamic(false);
    put(shelf, {600, 90}, layer.get());  // top at scene y 350
    auto c = put(ball(), {600, 450});
    step(120);
    ASSERT_NEAR(c->getPositionY(), 375, 1.5);
    layer->setPosition(0, 200);
    step(120);
    EXPECT_NEAR(c->getPositionY(), 325, 1.5);
}
