// Dropping, the bucket row and board scrolling: what no longer hangs from
// the top row or from a cloud leaves the board by its kind, falls under
// physics into the buckets, and the board scrolls to its new lowest row.
//
// Falling bubbles are tracked until they reach a slot. A bubble that stalls
// on its way (wedged between a side wall and an outer peg, or balanced on a
// peg) would keep droppingBubbleCount above 0 for ever and so block the end
// of a won level; such a bubble slides into the nearest slot instead, and a
// bubble still falling after kMaxFallFrames does the same.

#include <algorithm>
#include <cmath>

#include "Common/Action.h"
#include "Common/Res.h"
#include "GameScene/BubbleKinds.h"
#include "GameScene/Bucket.h"
#include "GameScene/Effects.h"
#include "GameScene/GameAnim.h"
#include "GameScene/GameLogic.h"
#include "Lib/NodeUtil.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/resources/Label.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/TextureCache.h"

using namespace GameConfig;

namespace {

constexpr std::array<Neighbour, 6> kConnectOrder = {Neighbour::LeftDown, Neighbour::RightDown, Neighbour::Left,
                                                    Neighbour::Right,    Neighbour::LeftUp,    Neighbour::RightUp};

bool isCloud(const Bubble& b) {
    return b.type == BubbleType::CLOUD_BUBBLE || b.type == BubbleType::COLOR_CLOUD_BUBBLE;
}

// A falling bubble has stalled when it has stayed within kStallSpan units
// in x for kStallFrames frames while down among the pegs.
constexpr float kStallSpan = 2;
constexpr int kStallFrames = 60;
constexpr float kStallHeight = 170;  // above the bucket row's origin
constexpr int kMaxFallFrames = 12 * 60;
constexpr int kSlideFrames = 15;

}  // namespace

void GameLogicObject::findConnectedBubbles(int row, int col) {
    BubblePtr b = getBubble(row, col);
    if (!b || b->passed) return;
    if (isCloud(*b)) {
        passedCloudBubble.push_back({row, col});
    } else {
        ++findConnectedBubbleNum;
    }
    b->passed = true;
    for (Neighbour n : kConnectOrder) {
        Cell c = Board::neighbour({row, col}, n);
        findConnectedBubbles(c.row, c.col);
    }
}

void GameLogicObject::dropUnconnectedBubbles() {
    if (removeCount > 0) return;
    // A ripple that ends during the drop must not scroll the board before
    // the drop has worked out its one scroll at the end.
    dropping = true;

    // Marks of an earlier drop in this turn would hold bubbles that have
    // lost their hold since.
    forEachBoardBubble([](Bubble& b) { b.passed = false; });

    std::vector<Cell> vanishing;
    auto searchFrom = [&](Cell c) {
        findConnectedBubbleNum = 0;
        passedCloudBubble.clear();
        findConnectedBubbles(c.row, c.col);
        // A part made of clouds alone holds nothing: its clouds vanish.
        if (findConnectedBubbleNum == 0)
            vanishing.insert(vanishing.end(), passedCloudBubble.begin(), passedCloudBubble.end());
    };
    for (int col = 1; col <= getColNum(1); ++col)
        if (getBubble(1, col)) searchFrom({1, col});
    for (Cell c : cloudBubbleList) {
        BubblePtr b = getBubble(c);
        if (b && isCloud(*b) && !b->removed && !b->passed) searchFrom(c);
    }

    for (Cell c : vanishing) {
        BubblePtr cloud = getBubble(c);
        if (!cloud) continue;
        stopHitMove(*cloud, false);
        int points = CloudBubbleScore * (1 + combo);
        addScore(points);
        showBubbleScore(cloud->getPosition(), points);
        playParticleBurst(bubbleNode, "Particle/yunqiu.plist", cloud->getPosition(), BubbleZOrder + 10);
        if (cloud->cloud) cloud->cloud->removeFromParent();
        cloud->alive = false;
        clearCell(cloud);
        cloud->removeFromParent();
    }

    bubbleColorSet.clear();
    forEachBoardBubble([this](Bubble& b) {
        if (b.alive && !b.passed) {
            BubblePtr held = std::static_pointer_cast<Bubble>(b.shared_from_this());
            if (b.hideStatus == "Off") {
                dropBubble(held);
            } else {
                directRemove(held);
            }
        } else if (b.color >= 1 && b.color <= MAX_COLOR) {
            bubbleColorSet.insert(b.color);
        }
    });

    if (droppingBubbleCount > 0)
        view().setPhysicsRunning(true);
    removeCount = 0;
    dropping = false;

    updateVaryBubbleColor();
    updateSpecialBubbles();
    updateShootBubbleColor();
    addCombo();
    checkGameWin();

    if (hitEmptySkillBubble) {
        hitEmptySkillBubble = false;
        emptyAllSkills();
    }
    if (!hasBubble()) return;
    if (bubbleHitMoveCount == 0) moveBubbles();
}

void GameLogicObject::dropBubble(const BubblePtr& bubble) {
    if (!bubble) return;
    Bubble& b = *bubble;
    b.alive = false;
    if (b.hitMove) {
        b.stopAllActions();
        stopHitMove(b, true);
    }
    const engine::Vec2 at = b.getPosition();
    bool falls = true;
    const int points = kindOf(b.type).dropPoints * (1 + combo);
    switch (b.type) {
        case BubbleType::ANIMAL_BUBBLE:
            PlayEffect(Res::PetSavedEffect);
            playParticleBurst(bubbleNode, "Particle/shine2.plist", at, BubbleZOrder + 10);
            {
                engine::Vec2 p = layerPosition(at);
                GameAnim::collectAnimal(p.x, p.y);
            }
            falls = false;
            break;
        case BubbleType::ICE_BUBBLE:
            playParticleBurst(bubbleNode, "Particle/bingqiu.plist", at, BubbleZOrder + 10);
            b.removeIce();
            break;
        case BubbleType::CHAIN_BUBBLE:
        case BubbleType::LOCK_BUBBLE:
            playParticleBurst(bubbleNode, "Particle/suolian.plist", at, BubbleZOrder + 10);
            playParticleBurst(bubbleNode, "Particle/shine_jinshu.plist", at, BubbleZOrder + 10);
            if (b.chainSprite) b.chainSprite->setVisible(false);
            if (b.lockSprite) b.lockSprite->setVisible(false);
            break;
        case BubbleType::CLOUD_BUBBLE:
        case BubbleType::COLOR_CLOUD_BUBBLE:
            playParticleBurst(bubbleNode, "Particle/yunqiu.plist", at, BubbleZOrder + 10);
            if (b.cloud) b.cloud->removeFromParent();
            falls = false;
            break;
        case BubbleType::SMOKE_BUBBLE:
            if (b.smoke) {
                b.smoke->removeFromParent();
                b.smoke.reset();
            }
            break;
        default: break;
    }
    if (points > 0) {
        addScore(points);
        showBubbleScore(at, points);
    }
    clearCell(bubble);
    if (!falls) {
        b.removeFromParent();
        return;
    }
    b.drop();
    ++droppingBubbleCount;
    FallingBubble falling;
    falling.bubble = bubble;
    fallingBubbles.push_back(std::move(falling));
}

void GameLogicObject::processBubbleInBucket(engine::Node* node, engine::Node* slot) {
    // Only a bubble that fell from the board arrives, and only once: a second
    // contact, or a bonus shot bouncing off a slot, counts nothing.
    auto it = std::find_if(fallingBubbles.begin(), fallingBubbles.end(),
                           [node](const FallingBubble& f) { return f.bubble.get() == node; });
    if (it == fallingBubbles.end() || !slot) return;
    BubblePtr bubble = it->bubble;
    fallingBubbles.erase(it);

    const int slotTag = physicsTagOf(slot).value_or(0);
    const int points = Bucket::pointsOfSlot(slotTag);
    auto layer = this->layer();
    engine::Vec2 at = slot->getParent() && layer
                          ? layer->convertToNodeSpace(slot->getParent()->convertToWorldSpace(slot->getPosition()))
                          : slot->getPosition();
    showBucketScore({at.x, at.y + 25}, points, slotTag);
    if (droppingBubbleCount > 0) --droppingBubbleCount;
    if (!skillUsed) chargeSkill(bubble->color);
    addScore(points);
    bubble->removeBubble();
    checkGameWin();
    checkGameFinish();
}

void GameLogicObject::showBucketScore(engine::Vec2 pos, int points, int slotTag) {
    auto layer = this->layer();
    if (!layer) return;
    auto& shown = bucketScoreLabel[slotTag];
    if (auto running = std::dynamic_pointer_cast<engine::Label>(shown); running && running->getParent()) {
        running->setTag(running->getTag() + points);
        running->setString(std::to_string(running->getTag()));
    } else {
        auto label = engine::Label::createWithBMFont(Res::BucketScoreFont, std::to_string(points));
        // The label keeps its running total in its tag.
        label->setTag(points);
        // Neighbouring slots' totals stand at two heights, so that they
        // never run together into one number.
        const bool raised = slotTag == BUCKET_TAG + 2 || slotTag == BUCKET_TAG + 4;
        label->setPosition(pos.x, pos.y + 30 + (raised ? 52.f : 0.f));
        layer->addChild(label, BubbleZOrder + 1);
        label->runAction(engine::Sequence::create(
            {std::static_pointer_cast<engine::FiniteTimeAction>(Action::getBubbleInBucketScoreAction()),
             engine::RemoveSelf::create()}));
        shown = label;
        PlayEffect(Res::HitBucket2Effect);
    }
    playParticleBurst(layer, "Particle/tong_light.plist", {pos.x, pos.y + 80}, BubbleZOrder + 4);
    const char* sparkle = slotTag == BUCKET_TAG + 3                                   ? "Particle/tong_baoxing1.png"
                          : (slotTag == BUCKET_TAG + 2 || slotTag == BUCKET_TAG + 4) ? "Particle/tong_baoxing2.png"
                                                                                     : "Particle/tong_baoxing3.png";
    // The sparkles take the picture of their slot's worth.
    auto stars = makeParticles("Particle/tong_baoxing.plist");
    if (auto tex = engine::TextureCache::instance().addImage(sparkle)) stars->setTexture(tex);
    stars->setEmissionRate(2.f * static_cast<float>(stars->getTotalParticles()));
    stars->setStartSize(36);
    stars->setEndSize(28);
    stars->setAutoRemoveOnFinish(true);
    stars->setPosition(pos);
    layer->addChild(stars, BubbleZOrder + 5);
}

void GameLogicObject::updateFallingBubbles() {
    if (fallingBubbles.empty() || !bucket) return;
    std::vector<std::pair<BubblePtr, std::shared_ptr<engine::Node>>> arrived;
    for (FallingBubble& f : fallingBubbles) {
        ++f.frames;
        if (f.slideFrames >= 0) {
            if (--f.slideFrames <= 0) arrived.emplace_back(f.bubble, f.slot);
            continue;
        }
        Bubble& b = *f.bubble;
        engine::Vec2 inRow =
            bucket->convertToNodeSpace(b.getParent() ? b.getParent()->convertToWorldSpace(b.getPosition()) : b.getPosition());
        if (std::abs(inRow.x - f.stallX) > kStallSpan || inRow.y > kStallHeight) {
            f.stallX = inRow.x;
            f.stallFrames = 0;
        } else {
            ++f.stallFrames;
        }
        if (f.stallFrames >= kStallFrames || f.frames >= kMaxFallFrames) slideIntoNearestSlot(f);
    }
    // The slide's end is counted here, not by an action of the bubble, so
    // that nothing can keep it from arriving.
    for (const auto& [bubble, slot] : arrived) processBubbleInBucket(bubble.get(), slot.get());
}

void GameLogicObject::slideIntoNearestSlot(FallingBubble& f) {
    Bubble& b = *f.bubble;
    auto parent = b.getParentShared();
    engine::Vec2 world = parent ? parent->convertToWorldSpace(b.getPosition()) : b.getPosition();
    f.slot = bucket->slotNearest(bucket->getParent() ? bucket->getParent()->convertToNodeSpace(world) : world);
    f.slideFrames = kSlideFrames;
    b.setPhysicsBody(nullptr);
    if (!parent) return;
    // Onto the slab's top, 28 above the slot node.
    engine::Vec2 target = parent->convertToNodeSpace(
        bucket->convertToWorldSpace(f.slot->getPosition() + engine::Vec2{0, 28 + BubbleRadius - 5}));
    b.runAction(engine::MoveTo::create(static_cast<float>(kSlideFrames) / 60, target));
}

void GameLogicObject::moveBubbles() {
    if (removeCount > 0) return;
    const int old = lvTotalRowNum;
    std::optional<int> lowest = getTotalRowNum();
    if (!lowest) {
        canShootBubble = true;
        return;
    }
    lvTotalRowNum = *lowest;
    const int raised = bubbleNode ? static_cast<int>(std::lround(bubbleNode->getPositionY() / RowPitch)) : 0;
    if (raised < 1) {
        canShootBubble = true;
        return;
    }
    int rows = lvTotalRowNum - old;
    if (old >= MaxRow) {
        // The board never comes down past its home position.
        if (rows < 0 && raised < -rows) rows = -raised;
        if (rows != 0) scrollBoard(RowPitch * static_cast<float>(rows));
    }
    canShootBubble = true;
}

void GameLogicObject::scrollBoard(float distance) {
    if (!bubbleNode) return;
    const float seconds = std::abs(distance) / BubbleMoveBackSpeed;
    updateBubbleVisibility(std::abs(distance));
    bubblesMoving = true;
    bubbleNode->runAction(engine::Sequence::create({engine::DelayTime::create(0.4f),
                                                    engine::MoveBy::create(seconds, {0, distance}),
                                                    engine::CallFunc::create([this] { bubblesMoving = false; })}));
}

void GameLogicObject::decreaseBubbleMoveCount() {
    if (bubbleHitMoveCount > 0) --bubbleHitMoveCount;
    if (bubbleHitMoveCount == 0 && !dropping) moveBubbles();
}

void GameLogicObject::updateBubbleVisibility(float margin) {
    forEachBoardBubble([margin](Bubble& b) {
        auto parent = b.getParent();
        if (!parent) return;
        engine::Vec2 corner = parent->convertToWorldSpace(b.getPosition() - engine::Vec2{BubbleRadius, BubbleRadius});
        b.setVisible(corner.y <= 1500 + margin);
    });
}

bool GameLogicObject::hasBubble() const {
    for (const auto& row : bubbleTable)
        for (const auto& b : row)
            if (b && kindOf(b->type).leftOnBoard) return true;
    return false;
}
