#pragma once
// The bucket row under the board: five scoring slots with six pegs between
// and beside them. Every body is static; falling bubbles bounce off the pegs
// and the slots, and a falling bubble that begins to touch a slot is handed
// to the level rules by the level scene's contact routing.
//
// The row's origin stands where the level puts it ((360, 130) on the level
// layer); slot and peg positions are relative to that origin, y up.

#include <array>
#include <memory>

#include "GameScene/PhysicsTag.h"
#include "engine/core/Node.h"

// A slot carries its contact tag for the level's contact rules.
class BucketSlot : public engine::Node, public PhysicsTagged {};

class Bucket : public engine::Node {
public:
    static constexpr int SlotCount = 5;
    static constexpr int PegCount = 6;

    // The row with its artwork, its five slots (tags 101 to 105, from the
    // left) and its six pegs.
    static std::shared_ptr<Bucket> create();

    // Points a bubble scores in the slot of this contact tag; 0 for a tag
    // that is no slot.
    static int pointsOfSlot(int slotTag);

    // The slot of a contact tag 101 to 105, or null.
    std::shared_ptr<BucketSlot> slotByTag(int slotTag) const;
    // The slot whose centre is nearest in x to a point of the level layer.
    std::shared_ptr<BucketSlot> slotNearest(engine::Vec2 layerPoint) const;

    const std::array<std::shared_ptr<BucketSlot>, SlotCount>& slots() const { return slots_; }
    const std::array<std::shared_ptr<engine::Node>, PegCount>& pegs() const { return pegs_; }

private:
    void build();

    std::array<std::shared_ptr<BucketSlot>, SlotCount> slots_;
    std::array<std::shared_ptr<engine::Node>, PegCount> pegs_;
};
