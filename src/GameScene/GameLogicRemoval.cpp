// Removal by kind. A stand-in until the removal rules arrive.
#include "GameScene/GameLogic.h"

void GameLogicObject::removeBubble(const BubblePtr&, float, bool) {}
void GameLogicObject::doRemoveBubble(const BubblePtr&, bool, bool, const std::string&, bool) {}

void GameLogicObject::directRemove(const BubblePtr& bubble) {
    if (!bubble) return;
    if (getBubble(bubble->row, bubble->col) == bubble)
        bubbleTable[static_cast<size_t>(bubble->row)][static_cast<size_t>(bubble->col)].reset();
    bubble->removeFromParent();
}

void GameLogicObject::showBubbleRemoveEffect(const BubblePtr&, int, std::function<void()> then, const std::string&) {
    if (then) then();
}

void GameLogicObject::showBubbleScore(engine::Vec2, int) {}
void GameLogicObject::removeNearbyCrystals(int, int, int) {}
void GameLogicObject::removeNearbyGiftBubbles(int, int, int) {}
void GameLogicObject::generateRandomGift(const BubblePtr&) {}
void GameLogicObject::checkBubbleNum() {}
void GameLogicObject::setGoalNum() {}
bool GameLogicObject::isRemoveableBubble(const Bubble&) const { return true; }
bool GameLogicObject::isMoveableBubble(const Bubble&) const { return true; }
bool GameLogicObject::isFlashableBubble(const Bubble&) const { return true; }
