/*
 * Lays out a row of scoring slots and pegs as physics bodies under one node, and maps between a
 * slot's contact tag, its node and its points. create makes the node and then has build fill it; a
 * Bucket that was only constructed holds null slots and pegs. The tags handed out in build are
 * what pointsOfSlot and slotByTag decode, so the numbering must change in all three together.
 */
#include "GameScene/Bucket.h"

#include <cmath>

#include "Common/Res.h"
#include "GameScene/GameConfig.h"
#include "engine/resources/Sprite.h"
#include "engine/physics/PhysicsBody.h"

namespace {

// Kept in order from left to right, because the index decides the tag and so the points: index 2,
// the middle, becomes tag 103 and scores 500.
constexpr engine::Vec2 kSlotPositions[Bucket::SlotCount] = {
    {-276, -35}, {-130, -40}, {0, -40}, {130, -40}, {276, -35}};
constexpr engine::Vec2 kPegPositions[Bucket::PegCount] = {
    {-340, -5}, {-205, -15}, {-68, -25}, {74, -25}, {205, -15}, {340, -5}};
constexpr float kPegRadius = 26;
// Every body of the row: heavy, slippery and bouncy.
constexpr engine::PhysicsMaterial kRowMaterial{.density = 100, .restitution = 0.95f, .friction = 0.1f};

}  // namespace

std::shared_ptr<Bucket> Bucket::create() {
    auto bucket = std::make_shared<Bucket>();
    bucket->build();
    return bucket;
}

void Bucket::build() {
    addChild(engine::Sprite::createWithSpriteFrameName("tong.png"));

    // A slab 124 wide and 18 high whose top edge lies 28 above the slot node.
    const std::vector<engine::Vec2> slab = {{-62, 28}, {62, 28}, {62, 10}, {-62, 10}};
    for (int i = 0; i < SlotCount; ++i) {
        auto slot = std::make_shared<BucketSlot>();
        slot->setPosition(kSlotPositions[i]);
        slot->tag = GameConfig::BUCKET_TAG + 1 + i;
        auto body = engine::PhysicsBody::createPolygon(slab, kRowMaterial);
        body->setDynamic(false);
        body->setCategoryBitmask(Res::bucket_CategoryBitmask);
        body->setCollisionBitmask(Res::bucket_CollisionBitmask);
        body->setContactTestBitmask(Res::bucket_ContactTestBitmask);
        slot->setPhysicsBody(body);
        addChild(slot);
        slots_[i] = slot;
    }
    // Pegs deflect and report nothing: they carry no contact-test mask.
    for (int i = 0; i < PegCount; ++i) {
        auto peg = engine::Node::create();
        peg->setPosition(kPegPositions[i]);
        auto body = engine::PhysicsBody::createCircle(kPegRadius, kRowMaterial);
        body->setDynamic(false);
        body->setCategoryBitmask(Res::bucketPeg_CategoryBitmask);
        body->setCollisionBitmask(Res::bucketPeg_CollisionBitmask);
        peg->setPhysicsBody(body);
        addChild(peg);
        pegs_[i] = peg;
    }
}

int Bucket::pointsOfSlot(int slotTag) {
    switch (slotTag - GameConfig::BUCKET_TAG) {
        case 3: return 500;
        case 2:
        case 4: return 300;
        case 1:
        case 5: return 100;
        default: return 0;
    }
}

std::shared_ptr<BucketSlot> Bucket::slotByTag(int slotTag) const {
    // Undoes the numbering of build: tag 101 gives index 0 and 105 gives 4, while 100 gives -1 and
    // is refused.
    int i = slotTag - GameConfig::BUCKET_TAG - 1;
    if (i < 0 || i >= SlotCount) return nullptr;
    return slots_[i];
}

std::shared_ptr<BucketSlot> Bucket::slotNearest(engine::Vec2 layerPoint) const {
    // Only the row's x offset is taken off, which holds while the row is an unscaled, unrotated
    // child of the layer. With the row at x 360, a point at x 500 becomes 140 and the slot at 130
    // wins.
    float x = layerPoint.x - getPositionX();
    std::shared_ptr<BucketSlot> best;
    for (const auto& slot : slots_)
        if (!best || std::abs(slot->getPositionX() - x) < std::abs(best->getPositionX() - x)) best = slot;
    return best;
}
