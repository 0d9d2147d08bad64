// Matching and chain release: which bubbles burst together, the ring
// delays, the chains freed by matched locks and the extra score of a group.

#include <algorithm>
#include <limits>
#include <utility>

#include "Common/Action.h"
#include "Common/Res.h"
#include "GameScene/BubbleKinds.h"
#include "GameScene/GameLogic.h"
#include "Lib/NodeUtil.h"
#include "Lib/Queue.h"
#include "engine/core/Actions.h"

using namespace GameConfig;

namespace {

constexpr float kDesignWidth = 720;

// Members of rings 0 to 3 start together; from ring 4 on each ring waits a
// little longer, so a big group bursts outward.
float ringDelay(int ring) { return ring <= 3 ? 0.f : static_cast<float>(ring) * BUBBLE_REMOVE_DELAY_BASE; }

}  // namespace

void GameLogicObject::removeMatchBubbles(int row, int col, int color, int minimum) {
    BubblePtr start = getBubble(row, col);
    if (!start || start->removed) return;
    resetBubbleSearchStatus();

    // Breadth first from the start bubble, which belongs to the group
    // whatever it is. A bubble joins when it is removable and of the colour;
    // a lock joins without letting the search pass through it.
    //
    // A bubble already being removed joins no further group: a lock that
    // two groups of one rainbow reach would otherwise count and free its
    // chain twice. A plain bubble that still carries its lock group (a chain
    // piece freed this turn) neither bursts nor counts until the next
    // landing, so it cannot make a group of two look like three.
    std::vector<BubblePtr> group;
    float maxDelay = 0;
    Queue<std::pair<BubblePtr, int>> queue;
    start->searched = true;
    start->searchRound = 0;
    queue.enQueue({start, 0});
    while (!queue.isEmpty()) {
        auto [b, ring] = *queue.deQueue();
        b->searched = true;
        b->removeDelayTM = ringDelay(ring);
        group.push_back(b);
        maxDelay = std::max(maxDelay, b->removeDelayTM);
        if (b->type == BubbleType::LOCK_BUBBLE || b->removed) continue;
        for (Neighbour n : kMatchOrder) {
            BubblePtr nb = getNeighbour({b->row, b->col}, n);
            if (!nb || nb->searched || nb->removed) continue;
            if (!joinsColourGroup(*nb, color)) continue;
            nb->searched = true;
            nb->searchRound = ring + 1;
            queue.enQueue({nb, ring + 1});
        }
    }

    if (static_cast<int>(group.size()) < minimum) {
        bubbleMatched = false;
        return;
    }
    bubbleMatched = true;

    long long weight = 0;
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minY = std::numeric_limits<float>::max();
    bool colourCloud = false;
    for (const auto& b : group) {
        weight += getBubbleScore(*b);
        minX = std::min(minX, b->getPositionX());
        maxX = std::max(maxX, b->getPositionX());
        minY = std::min(minY, b->getPositionY());
        if (b->type == BubbleType::COLOR_CLOUD_BUBBLE) colourCloud = true;
        if (b->type == BubbleType::LOCK_BUBBLE) removeChain(b);
        // The flash skill's own bubble starts its search and is taken away
        // by the skill.
        if (b->skill != "flash") removeBubble(b, b->removeDelayTM, false);
    }

    if (colourCloud) PlayEffect(Res::CloudBubbleEffect);
    PlayEffect(Res::HitBubbleEffect1);
    showExtraScore({(minX + maxX) / 2, minY}, static_cast<int>(combo * weight), maxDelay + 0.2f);
}

bool GameLogicObject::joinsColourGroup(const Bubble& b, int color) const {
    return removableNow(b) && b.color == color;
}

void GameLogicObject::removeChain(const BubblePtr& lock) {
    if (!lock || !lock->lockGroup) return;
    resetBubbleSearchStatus();
    const int group = *lock->lockGroup;
    auto layer = this->layer();

    // The pieces of the lock's group, of any kind, ring by ring from the
    // lock (which is no member itself).
    Queue<std::pair<BubblePtr, int>> queue;
    lock->searched = true;
    queue.enQueue({lock, 0});
    int rings = 0;
    while (!queue.isEmpty()) {
        auto [b, ring] = *queue.deQueue();
        if (ring > 0) {
            rings = std::max(rings, ring);
            float delay = lock->removeDelayTM + static_cast<float>(ring - 1) * CHAIN_REMOVE_DELAY_BASE;
            std::weak_ptr<Bubble> piece = b;
            auto free = [piece] {
                // The piece keeps its lock group until the next landing; one
                // that fell meanwhile stays as it fell.
                if (auto p = piece.lock(); p && p->alive && p->type == BubbleType::CHAIN_BUBBLE) p->removeChain();
            };
            if (layer) delayCall(delay, free, layer);
        }
        for (Neighbour n : kMatchOrder) {
            BubblePtr nb = getNeighbour({b->row, b->col}, n);
            if (!nb || nb->searched || nb->lockGroup != group) continue;
            nb->searched = true;
            nb->searchRound = ring + 1;
            queue.enQueue({nb, ring + 1});
        }
    }
    // One break sound for each ring after the first; the lock's own removal
    // sounds when the first ring goes.
    for (int k = 1; k < rings && layer; ++k)
        delayCall(lock->removeDelayTM + static_cast<float>(k) * CHAIN_REMOVE_DELAY_BASE,
                  [] { PlayEffect(Res::ChainBreakEffect); }, layer);
}

int GameLogicObject::getBubbleScore(const Bubble& bubble) const { return kindOf(bubble.type).groupWeight; }

void GameLogicObject::showExtraScore(engine::Vec2 boardPos, int points, float delay) {
    if (points <= 0) return;
    std::shared_ptr<engine::Node> word = coolWord, label = coolScore;
    if (points > 500) {
        word = amazingWord;
        label = amazingScore;
    } else if (points > 300) {
        word = greatWord;
        label = greatScore;
    }
    addScore(points);
    if (!word) return;
    float boardY = bubbleNode ? bubbleNode->getPositionY() : 0;
    word->stopAllActions();
    word->setOpacity(255);
    SafeSetString(label, std::to_string(points));
    // Over the group, but never cut by a side of the screen (at the 1.2 of
    // its pop either): a group at an edge would otherwise show half its word.
    float half = 0;
    for (const auto& child : word->getChildren()) half = std::max(half, child->getBoundingBox().size.width * 0.6f);
    const float x = std::clamp(boardPos.x, half + 10, std::max(half + 10, kDesignWidth - half - 10));
    word->setPosition(x, boardPos.y + boardY - 80);
    word->setScale(0.2f);
    word->setVisible(false);
    word->runAction(engine::Sequence::create({engine::DelayTime::create(delay + 0.4f), engine::Show::create(),
                                              engine::CallFunc::create([] { PlayEffect(Res::ExtraScoreEffect); }),
                                              std::static_pointer_cast<engine::FiniteTimeAction>(
                                                  Action::getBubbleExtraScoreAction()),
                                              engine::Hide::create()}));
}
