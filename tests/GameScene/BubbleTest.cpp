// A bubble's own changes: recolourings and kind changes, the status
// switches, the launcher's booster looks, a gift's content, the cannon's
// barrel and smoke, and the bodies of falling bubbles and bonus shots.
#include <cmath>

#include "BoardScene.h"
#include "Common/Res.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/sys/Random.h"

namespace {

using boardtest::BoardScene;
using boardtest::shows;

class BubbleLooks : public BoardScene {
protected:
    // The base fixture has to be set up before bareBoard can load the level. A failed assert in
    // SetUp makes GoogleTest skip the test body.
    void SetUp() override {
        BoardScene::SetUp();
        ASSERT_TRUE(bareBoard(testsupport::playableLevel()));
        layer = g.layer();
    }
    // Gives a bubble of any code at one fixed spot under bubbleNode, so a test can look at the
    // bubble itself without playing a shot.
    BubblePtr make(long long code) {
        return g.makeBubble(code, 1, 1, g.bubbleNode, 10, {300, 900});
    }
    std::shared_ptr<engine::Node> layer;
};

TEST_F(BubbleLooks, TheFlashSkillsRecolouringKeepsEachTypesLook) {
    struct Case {
        long long code;
        const char* frame;  // after setColor(4)
        BubbleType type;
    };
    // The new colour number shows in the picture of the types that have coloured frames. The cloud
    // takes colour 4 but keeps its one picture, and the vary bubble shows the plain bubble_4.png
    // here, not the wenhao picture that changeVaryBubbleColor gives.
    const Case cases[] = {
        {203, "bingqiu_4.png", BubbleType::ICE_BUBBLE},   {103, "xiaomaoqiu_4.png", BubbleType::ANIMAL_BUBBLE},
        {1103, "yinshen_4.png", BubbleType::HIDE_BUBBLE}, {5005, "bubble_cloud.png", BubbleType::CLOUD_BUBBLE},
        {303, "bubble_4.png", BubbleType::VARY_BUBBLE},   {2, "bubble_4.png", BubbleType::BUBBLE},
    };
    for (const auto& c : cases) {
        auto b = make(c.code);
        // Set beforehand so that the last check can tell a mark that setColor cleared from one
        // that was never there.
        b->skillRemove = true;
        b->setColor(4);
        EXPECT_EQ(b->color, 4) << c.code;
        EXPECT_TRUE(shows(*b, c.frame)) << c.code << " shows " << c.frame;
        // Compared by name so that a failure prints the kinds in words.
        EXPECT_STREQ(typeName(b->type), typeName(c.type)) << c.code;
        EXPECT_EQ(b->skillRemove, c.type != BubbleType::ICE_BUBBLE) << "ice loses its skill mark";
    }
}

TEST_F(BubbleLooks, KindChangesBecomePlainBubbles) {
    auto ice = make(201);
    ice->removeIce();
    EXPECT_EQ(ice->type, BubbleType::BUBBLE);
    EXPECT_TRUE(shows(*ice, "bubble_1.png"));
    // Counted after removeIce has returned: the type and picture change at once, while the burst
    // is added to bubbleNode later, so the count grows during the wait.
    size_t before = g.bubbleNode->getChildrenCount();
    wait(0.2);
    EXPECT_GT(g.bubbleNode->getChildrenCount(), before) << "the ice burst 0.16 s later";

    auto crystal = make(5002);
    crystal->changeCrystalBubbleToStandardBubble(3);
    EXPECT_EQ(crystal->type, BubbleType::BUBBLE);
    EXPECT_EQ(crystal->color, 3);
    EXPECT_TRUE(shows(*crystal, "bubble_3.png"));

    auto vary = make(301);
    // Unlike setColor, this keeps the vary bubble's own look and swaps just the colour number in
    // it.
    vary->changeVaryBubbleColor(2);
    EXPECT_TRUE(shows(*vary, "wenhao_2.png"));

    // This code gives lockGroup 3 and colour 2. Removing the chain drops the sprite and the type
    // but leaves both of these values in place.
    auto chain = make(111030002);
    ASSERT_TRUE(chain->chainSprite);
    chain->removeChain();
    EXPECT_EQ(chain->type, BubbleType::BUBBLE);
    EXPECT_FALSE(chain->chainSprite);
    EXPECT_EQ(chain->lockGroup, 3) << "the group stays";
    EXPECT_EQ(chain->color, 2);
}

TEST_F(BubbleLooks, StatusSwitchesChangeAtOnceAndTheLookFollows) {
    auto sw = make(5109);
    // The status is what the rules read, so it changes with the call; the picture follows after
    // 0.4 s, and the scale is back at 1 by 0.9 s.
    sw->SwitchStatus();
    EXPECT_EQ(sw->switchStatus, 2);
    EXPECT_TRUE(shows(*sw, "switch_bubble_open.png")) << "the look waits 0.4 s";
    wait(0.6);
    EXPECT_TRUE(shows(*sw, "switch_bubble_close.png"));
    wait(0.3);
    EXPECT_FLOAT_EQ(sw->getScale(), 1);

    auto hidden = make(1002);
    // "Off" means that the hiding is off: the bubble becomes fully opaque at 255, and "On" fades
    // it to 80.
    hidden->SwitchHideStatus();
    EXPECT_EQ(hidden->hideStatus, "Off");
    wait(0.4);
    EXPECT_EQ(hidden->getOpacity(), 255);
    hidden->SwitchHideStatus();
    wait(0.4);
    EXPECT_EQ(hidden->getOpacity(), 80);

    auto mask = make(804);
    // The mask is a picture of its own, maskImg, so its frames are checked there and not on the
    // bubble. Frame 5 is the open end of the animation and frame 1 the closed one.
    mask->SwitchMaskStatus();
    EXPECT_EQ(mask->maskStatus, "Off");
    wait(0.3);
    EXPECT_TRUE(shows(*mask->maskImg, "mask_green_5.png")) << "the mask opened";
    mask->SwitchMaskStatus();
    wait(0.3);
    EXPECT_TRUE(shows(*mask->maskImg, "mask_green_1.png")) << "and closed again";
}

TEST_F(BubbleLooks, TheLaunchersBoosterLooksAndTheWayBack) {
    auto b = make(4);
    b->setColorBubble();
    EXPECT_EQ(b->type, BubbleType::COLOR_BUBBLE);
    EXPECT_EQ(b->color, -1);
    EXPECT_TRUE(shows(*b, "caisezhadan60.png"));
    ASSERT_TRUE(b->colorBubbleEmitter);
    // The booster look had set colour to -1, yet the bubble returns to 4, so its former colour has
    // to outlive setColorBubble.
    b->setStandardBubbleImg();
    EXPECT_EQ(b->type, BubbleType::BUBBLE);
    EXPECT_EQ(b->color, 4);
    EXPECT_TRUE(shows(*b, "bubble_4.png")) << "a plain green bubble again";
    EXPECT_FALSE(b->colorBubbleEmitter);
    b->setDragonBubble();
    EXPECT_EQ(b->type, BubbleType::DRAGON_BUBBLE);
    EXPECT_TRUE(shows(*b, "fenghuangdan_xiao.png"));
}

TEST_F(BubbleLooks, AGiftBecomesOneOfItsThreeContentsAndNeverChargesAMissingSkill) {
    // A fixed seed makes the sixty draws repeat from run to run, so that finding all three
    // contents does not depend on luck.
    engine::Random::seed(21);
    std::set<BubbleType> seen;
    for (int i = 0; i < 60; ++i) {
        // A new gift for each draw, because GenerateRandomGift turns the bubble into its content
        // and it is no gift afterwards.
        auto gift = make(5007);
        gift->GenerateRandomGift(g.skillList);
        seen.insert(gift->type);
        if (gift->type == BubbleType::CHARGE_SKILL_BUBBLE) {
            EXPECT_TRUE(gift->color == 1 || gift->color == 3) << "a skill of the level (fire, ice)";
        }
        if (gift->type == BubbleType::ADD_BUBBLE) {
            EXPECT_TRUE(gift->color >= 1 && gift->color <= 4);
        }
        if (gift->type == BubbleType::SKILL_BUBBLE) {
            EXPECT_FALSE(gift->skill.empty());
        }
    }
    EXPECT_EQ(seen.size(), 3u);
    // With no skills to charge, the draw has to settle on one of the other two contents.
    g.skillList.clear();
    for (int i = 0; i < 60; ++i) {
        auto gift = make(5007);
        gift->GenerateRandomGift(g.skillList);
        EXPECT_NE(gift->type, BubbleType::CHARGE_SKILL_BUBBLE) << "a level without skills";
    }
}

TEST_F(BubbleLooks, TheCannonTurnsItsBarrelFiresAndRecoilsAway) {
    struct Case {
        CannonDirection d;
        float rotation;
        float recoilDx;  // sign of the recoil in x, halfway
    };
    // The barrel needs no turn to fire left, and half a turn to fire right. The recoil goes the
    // opposite way: for Right, dx of -8 times -1 gives 8, which passes the check for more than 5.
    const Case cases[] = {{CannonDirection::Left, 0, 1}, {CannonDirection::Right, -180, -1}};
    for (const auto& c : cases) {
        auto cannon = make(5010);
        engine::Vec2 home = cannon->cannonSprite->getPosition();
        cannon->ShootBubble(c.d);
        // The three waits sample one animation: at 0.33 s the barrel has turned and smokes, at
        // 0.43 s it is pushed back, and by 0.93 s it is home again.
        wait(0.33);
        EXPECT_FLOAT_EQ(cannon->cannonSprite->getRotation(), c.rotation);
        EXPECT_TRUE(cannon->cannonSmokeSprite->isVisible()) << "the muzzle smoke";
        wait(0.1);
        float dx = cannon->cannonSprite->getPositionX() - home.x;
        EXPECT_GT(dx * c.recoilDx, 5) << "recoil away from the shot";
        wait(0.5);
        EXPECT_EQ(cannon->cannonSprite->getPosition(), home);
        EXPECT_FALSE(cannon->cannonSmokeSprite->isVisible());
    }
    auto cannon = make(5010);
    cannon->AddIgnite();
    ASSERT_TRUE(cannon->igniter);
    auto fuse = cannon->igniter;
    // RemoveIgnite hides the fuse and keeps the node, so lighting again shows the same one.
    cannon->RemoveIgnite();
    EXPECT_FALSE(fuse->isVisible());
    cannon->AddIgnite();
    EXPECT_EQ(cannon->igniter, fuse) << "the fuse is made once";
    EXPECT_TRUE(fuse->isVisible());
}

TEST_F(BubbleLooks, FallingBubblesAndBonusShotsGetTheirBodies) {
    // The LL suffixes give the list one element type, which the range-for needs to deduce it.
    for (long long code : {2LL, 5001LL, 5003LL}) {
        auto b = make(code);
        EXPECT_TRUE(b->drop());
        auto* body = b->getPhysicsBody();
        ASSERT_TRUE(body);
        EXPECT_EQ(b->tag, 6);
        EXPECT_FLOAT_EQ(body->getMaterial().restitution, code == 2 ? 0.8f : 0.4f) << code;
        EXPECT_FLOAT_EQ(body->getMaterial().friction, 0.2f);
        EXPECT_EQ(body->getCategoryBitmask(), Res::dropBubble_CategoryBitmask);
        EXPECT_EQ(body->getCollisionBitmask(), Res::dropBubble_CollisionBitmask);
        EXPECT_EQ(body->getContactTestBitmask(), Res::dropBubble_ContactTestBitmask);
        // The push has a random direction, so the test checks its bounds: 200 across and 20 up or
        // down, with a little room for rounding.
        engine::Vec2 v = body->getVelocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        EXPECT_LE(std::fabs(v.x), 200.001f);
        EXPECT_LE(std::fabs(v.y), 20.001f);
    }
    auto shot = make(3);
    // A bonus shot has the same tag, 6, as a falling bubble, but its collision mask is 255 and its
    // velocity is exactly the one passed in, with nothing random.
    shot->setRewardShootBubble();
    shot->setVelocity(100, 900);
    EXPECT_EQ(shot->tag, 6);
    EXPECT_EQ(shot->getPhysicsBody()->getCollisionBitmask(), 255u);
    EXPECT_EQ(shot->getPhysicsBody()->getVelocity(), (engine::Vec2{100, 900}));
}

TEST(DropVelocity, PointsFromTheRandomPointTowardTheBubble) {
    engine::Vec2 v = dropVelocity(-200, 0);
    EXPECT_NEAR(v.x, 200, 1e-4);
    EXPECT_NEAR(v.y, 0, 1e-4);
    // The offset is scaled to length 1, then by -200 in x and -20 in y: (30, 40) has length 50, so
    // (0.6, 0.8) becomes (-120, -16).
    v = dropVelocity(30, 40);
    EXPECT_NEAR(v.x, -120, 1e-3);
    EXPECT_NEAR(v.y, -16, 1e-3);
    // A zero offset has no length to divide by, so it needs its own answer.
    EXPECT_EQ(dropVelocity(0, 0), (engine::Vec2{0, 0})) << "no direction, no push, no NaN";
}

}  // namespace
