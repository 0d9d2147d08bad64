// Landing and the order of resolution: the shot snaps into its attach cell
// and the turn resolves in a fixed order. Removals run as timed effects, so
// the turn ends asynchronously, when the counters come back to 0.

#include <algorithm>
#include <cmath>

#include "Common/Res.h"
#include "GameScene/Effects.h"
#include "GameScene/GameLogic.h"
#include "Lib/Log.h"
#include "Lib/NodeUtil.h"
#include "Lib/Queue.h"
#include "engine/core/Actions.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/TextureCache.h"

using namespace GameConfig;

namespace {

// The phoenix egg's blast starts this long after it lands.
constexpr float kDragonEggDelay = 1;
constexpr int kRippleRings = 3;

}  // namespace

void GameLogicObject::attachShootBubble() {
    BubblePtr shot = shootingBubble;
    if (!shot) return;
    const int R = prevGuideLinePointRow;
    const int C = std::clamp(prevGuideLinePointCol, 1, getColNum(R));
    const int k = shot->color;
    shot->row = R;
    shot->col = C;

    // Snap: from the level layer into the board node, at the cell's place.
    const engine::Vec2 cell = Board::cellCentre({R, C});
    const float y = getTopBubbleY() - static_cast<float>(R - 1) * RowPitch - bubbleNode->getPositionY();
    shot->removeFromParent(false);
    bubbleNode->addChild(shot, BubbleZOrder);
    shot->setPosition(cell.x, y);
    shot->posX = cell.x;
    shot->posY = y;

    if (R > rowTableCount()) {
        ensureRow(R);
        currentRowTotal = std::max(currentRowTotal, R);
    }
    setBubble(R, C, shot);
    resetBubbleStatus();

    if (dragonEggUsed) {
        dragonEggUsed = false;
        addBooster_usage(4);
        if (auto glow = makeParticles("Particle/phoenix/fenghuangqiudi.plist")) {
            if (auto tex = engine::TextureCache::instance().addImage("Particle/phoenix/fenghuangdi.png"))
                glow->setTexture(tex);
            glow->setScale(4);
            glow->setEmissionRate(8);
            glow->setAutoRemoveOnFinish(true);
            glow->setPosition(shot->getPosition());
            bubbleNode->addChild(glow, BubbleZOrder + 10);
        }
        PlayEffect(Res::PhoenixLightEffect);
        // The wait before the blast is counted as a pending removal: without
        // it a bucket landing or a kitten's arrival during that second could
        // decide the level before the egg has acted. Releasing it runs the
        // drop at once, or when the blast's removals are over.
        addRemoveCount("dragonEgg");
        if (auto layer = this->layer())
            delayCall(kDragonEggDelay, [this, R, C] {
                dragonEggRemove(R, C);
                decRemoveCount("dragonEgg");
                addCombo();
            }, layer);
        return;
    }

    if (colorBallUsed) {
        PlayEffect(Res::ColorBubbleExplodeEffect);
        addBooster_usage(1);
        if (auto burst = playParticleBurst(bubbleNode, "Particle/shine_wucai.plist", shot->getPosition(), BubbleZOrder,
                                           1.5f)) {
            burst->setDuration(0.1f);
            burst->setEmissionRate(1000);
        }
        hitDeathBubble = findHitDeathBubble(R, C) || hitDeathBubble;
        hitEmptySkillBubble = findHitEmptySkillBubble(R, C) || hitEmptySkillBubble;
        findHitSmokeBubble(R, C);
        findHitCloudBubble(R, C);
        bool skills = findHitSkillBubble(R, C);
        rainbowBurst(R, C);
        if (skills) explodeSkillBubbles();
        // When nothing of the rainbow's burst, the hazards' or the skills' is
        // pending, the turn ends here, once: the drop waits while any removal
        // runs, and runs after the skills have counted their steps, never
        // before them as well.
        dropUnconnectedBubbles();
        addCombo();
        return;
    }

    if (shot->type == BubbleType::SKILL_BUBBLE) {
        hitEmptySkillBubble = findHitEmptySkillBubble(R, C) || hitEmptySkillBubble;
        processSkillBubble(R, C);
        btnSkillUsed = false;
        addCombo();
        if (findHitSkillBubble(R, C)) explodeSkillBubbles();
        return;
    }

    // A plain shot.
    bool skillHit = findHitSkillBubble(R, C);
    bool matched = false;
    if (skillHit) {
        explodeSkillBubbles();
    } else {
        bubbleMatched = false;
        removeMatchBubbles(R, C, k, 3);
        matched = bubbleMatched;
    }
    bool death = findHitDeathBubble(R, C);
    hitDeathBubble = death || hitDeathBubble;
    bool emptySkill = findHitEmptySkillBubble(R, C);
    hitEmptySkillBubble = emptySkill || hitEmptySkillBubble;
    findHitSmokeBubble(R, C);
    bool cloud = findHitCloudBubble(R, C);
    bool thorn = hasThornNearBy(R, C);
    const bool consumed = death || cloud || skillHit || emptySkill || thorn;
    if (!matched && !skillHit && !cloud) combo = 0;
    doBubbleHitMove(R, C);
    if (!matched && !consumed) bubblesUp();
    if (consumed) {
        BubblePtr still = getBubble(R, C);
        if (still && !still->removed) directRemove(still);
    }
    if (removeCount == 0) {
        updateVaryBubbleColor();
        updateSpecialBubbles();
        checkGameWin();
    }
}

void GameLogicObject::setBubble(int row, int col, const BubblePtr& bubble) {
    ensureRow(row);
    auto& cells = bubbleTable[static_cast<size_t>(row)];
    if (col < 1 || col >= static_cast<int>(cells.size())) {
        Log::w("GameLogic: no cell (%d, %d) to put a bubble in", row, col);
        return;
    }
    BubblePtr& cell = cells[static_cast<size_t>(col)];
    if (cell && cell != bubble) {
        // A hidden bubble gives its cell up silently. Anything else in the
        // cell would be lost from the grid while still drawn, so it leaves
        // the same way, and the fault is logged.
        if (cell->hideStatus != "On")
            Log::w("GameLogic: cell (%d, %d) already held a %s; it was taken off the board", row, col,
                   typeName(cell->type));
        stopHitMove(*cell, false);
        cell->removeFromParent();
    }
    cell = bubble;
}

void GameLogicObject::resetBubbleStatus() {
    forEachBoardBubble([](Bubble& b) {
        if (b.type == BubbleType::BUBBLE && b.lockGroup) b.lockGroup.reset();
        b.searched = false;
        b.passed = false;
        b.removed = false;
        b.hitMoveSearched = false;
    });
}

void GameLogicObject::resetBubbleSearchStatus() {
    forEachBoardBubble([](Bubble& b) {
        b.searched = false;
        b.searchRound = 0;
    });
}

bool GameLogicObject::findHitSkillBubble(int row, int col) {
    hitSkillBubbleTable.clear();
    for (Neighbour n : kHazardOrder) {
        Cell c = Board::neighbour({row, col}, n);
        BubblePtr b = getBubble(c);
        if (b && b->type == BubbleType::SKILL_BUBBLE) hitSkillBubbleTable.push_back(c);
    }
    return !hitSkillBubbleTable.empty();
}

bool GameLogicObject::removeHazardsBeside(int row, int col, BubbleType kind) {
    bool found = false;
    for (Neighbour n : kHazardOrder) {
        BubblePtr b = getNeighbour({row, col}, n);
        if (!b || b->type != kind || b->removed) continue;
        found = true;
        addRemoveCount("hazard");
        doRemoveBubble(b, true, true, "hazard", false);
    }
    return found;
}

bool GameLogicObject::findHitDeathBubble(int row, int col) {
    // The death smoke comes with the death bubble's removal.
    return removeHazardsBeside(row, col, BubbleType::DEATH_BUBBLE);
}

bool GameLogicObject::findHitSmokeBubble(int row, int col) {
    return removeHazardsBeside(row, col, BubbleType::SMOKE_BUBBLE);
}

bool GameLogicObject::findHitCloudBubble(int row, int col) {
    bool found = removeHazardsBeside(row, col, BubbleType::CLOUD_BUBBLE);
    if (found) PlayEffect(Res::CloudBubbleEffect);
    return found;
}

bool GameLogicObject::findHitEmptySkillBubble(int row, int col) {
    bool found = removeHazardsBeside(row, col, BubbleType::EMPTY_SKILL_BUBBLE);
    if (found)
        emptyAllSkills();
    return found;
}

void GameLogicObject::processSkillBubble(int row, int col) {
    BubblePtr b = getBubble(row, col);
    if (!b) return;
    skillUsed = true;
    const engine::Vec2 at = layerPosition(b->getPosition());
    if (b->skill == "fire") {
        fireRemove(row, col, at.x, at.y);
        PlayEffect(Res::FireEffect);
    } else if (b->skill == "wind") {
        b->type = BubbleType::BUBBLE;
        windRemove(row, col);
        PlayEffect(Res::WindEffect);
    } else if (b->skill == "ice") {
        iceRemove(row, col);
        PlayEffect(Res::IceEffect);
    } else if (b->skill == "flash") {
        b->type = BubbleType::BUBBLE;
        b->setColor(2);
        flashRemove(row, col);
        PlayEffect(Res::FlashEffect);
    }
}

void GameLogicObject::rainbowBurst(int row, int col) {
    directRemove(getBubble(row, col));
    colorBallUsed = false;
    for (Neighbour n : kHazardOrder) {
        BubblePtr b = getNeighbour({row, col}, n);
        if (!b || !isRemoveableBubble(*b) || b->color == NO_COLOR) continue;
        // A neighbour that an earlier group of this rainbow took starts no
        // search of its own (removeMatchBubbles stops at it).
        removeMatchBubbles(b->row, b->col, b->color, 1);
    }
    PlayEffect(Res::ColorBubbleEffect);
}

void GameLogicObject::bubblesUp() {
    const int old = lvTotalRowNum;
    std::optional<int> lowest = getTotalRowNum();
    if (!lowest) return;
    lvTotalRowNum = *lowest;
    if (lvTotalRowNum < MaxRow || lvTotalRowNum <= old || !bubbleNode) return;
    const float distance = RowPitch * static_cast<float>(lvTotalRowNum - old);
    bubblesMovingUp = true;
    bubbleNode->runAction(engine::Sequence::create(
        {engine::MoveBy::create(distance / BubbleMoveBackSpeed, {0, distance}),
         engine::CallFunc::create([this] { bubblesMovingUp = false; })}));
}

void GameLogicObject::addCombo() {
    if (combo < 6) ++combo;
    if (combo >= 3)
        view().showCombo(combo);
}

void GameLogicObject::doBubbleHitMove(int row, int col) {
    BubblePtr landed = getBubble(row, col);
    if (!landed) {
        moveBubbles();
        return;
    }
    // Breadth first from the landed bubble: rings 1 and 2 whole, and of
    // ring 3 only the first bubble reached. Ice, locks and chains wobble but
    // pass nothing on.
    std::vector<std::pair<BubblePtr, int>> collected;
    Queue<std::pair<BubblePtr, int>> queue;
    landed->hitMoveSearched = true;
    queue.enQueue({landed, 0});
    while (!queue.isEmpty()) {
        auto [b, ring] = *queue.deQueue();
        collected.push_back({b, ring});
        if (ring >= kRippleRings) break;
        if (!isMoveableBubble(*b)) continue;
        for (Neighbour n : kMatchOrder) {
            BubblePtr nb = getNeighbour({b->row, b->col}, n);
            if (!nb || nb->hitMoveSearched) continue;
            nb->hitMoveSearched = true;
            queue.enQueue({nb, ring + 1});
        }
    }
    if (collected.size() <= 1) {
        moveBubbles();
        return;
    }

    const engine::Vec2 from{landed->posX, landed->posY};
    auto layer = this->layer();
    for (auto& [b, ring] : collected) {
        if (ring == 0) continue;
        engine::Vec2 d = b->getPosition() - from;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len <= 0) continue;
        const float push = MOVE_DISTANCE_PLUS / static_cast<float>(ring);
        const engine::Vec2 out{d.x / len * push, d.y / len * push};
        const float back = static_cast<float>(ring) * 2 / MOVE_DISTANCE_PLUS;
        auto wobble = [&](const std::shared_ptr<engine::Node>& node) {
            node->runAction(engine::Sequence::create(
                {engine::MoveBy::create(0.08f, out), engine::MoveBy::create(back, {-out.x, -out.y})}));
        };
        wobble(b);
        if (b->cloud) wobble(b->cloud);
        b->hitMove = true;
        ++bubbleHitMoveCount;
        // The count comes down on the level layer, so that whatever stops
        // the bubble's own motions cannot keep it up; a bubble that is
        // removed or dropped meanwhile has lowered it already.
        // "b = b": clang 14 captures no structured binding by name.
        if (layer)
            delayCall(0.08f + back, [this, b = b] {
                if (!b->hitMove) return;
                b->hitMove = false;
                decreaseBubbleMoveCount();
            }, layer);
    }
    if (bubbleHitMoveCount == 0) moveBubbles();
}

void GameLogicObject::forEachBoardBubble(const std::function<void(Bubble&)>& fn) {
    for (size_t r = 1; r < bubbleTable.size(); ++r)
        for (size_t c = 1; c < bubbleTable[r].size(); ++c)
            if (BubblePtr b = bubbleTable[r][c]) fn(*b);
}

engine::Vec2 GameLogicObject::layerPosition(engine::Vec2 boardPos) const {
    return {boardPos.x, boardPos.y + (bubbleNode ? bubbleNode->getPositionY() : 0)};
}
