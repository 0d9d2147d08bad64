// Dropping, the bucket row and board scrolling. A stand-in until the drop
// rules arrive: a turn ends with the next shot allowed.
#include "GameScene/GameLogic.h"

void GameLogicObject::dropUnconnectedBubbles() { moveBubbles(); }
void GameLogicObject::findConnectedBubbles(int, int) {}
void GameLogicObject::dropBubble(const BubblePtr&) {}

void GameLogicObject::moveBubbles() {
    if (removeCount > 0) return;
    canShootBubble = true;
}

void GameLogicObject::decreaseBubbleMoveCount() {
    if (--bubbleHitMoveCount == 0) moveBubbles();
}

void GameLogicObject::updateBubbleVisibility(float) {}

bool GameLogicObject::hasBubble() const { return getTotalRowNum().has_value(); }

void GameLogicObject::processBubbleInBucket(engine::Node*, engine::Node*) {}
void GameLogicObject::showBucketScore(engine::Vec2, int, int) {}
