// Score, stars and the end of a level. The score and the removal counter
// are here; the end-of-level rules come later.
#include "GameScene/GameLogic.h"
#include "GameScene/GameSceneUI.h"

void GameLogicObject::addScore(long long points) {
    score += points;
    percent = static_cast<double>(score) / std::max(1, levelData.Star3Score);
}

void GameLogicObject::updateScore() {
    if (showScore < score) showScore = std::min(score, showScore + 1000);
    if (showPercent < percent) showPercent = std::min(percent, showPercent + 0.01);
}

void GameLogicObject::checkGameWin() {}
void GameLogicObject::levelFail() {}
void GameLogicObject::purchaseContinue(std::optional<bool>) {}
void GameLogicObject::ForceGameFail() { levelFail(); }

void GameLogicObject::addRemoveCount(const std::string&) { ++removeCount; }

void GameLogicObject::decRemoveCount(const std::string&) {
    --removeCount;
    if (removeCount == 0) dropUnconnectedBubbles();
}

void GameLogicObject::setInvisible(const std::shared_ptr<engine::Node>& node) {
    if (node) node->setVisible(false);
}

void GameLogicObject::setVisible(const std::shared_ptr<engine::Node>& node) {
    if (node) node->setVisible(true);
}

void GameLogicObject::delSelf(const std::shared_ptr<engine::Node>& node) {
    if (node) node->removeFromParent();
}

void GameLogicObject::delFromBubbleNode(const std::shared_ptr<engine::Node>& node) {
    if (node && bubbleNode) bubbleNode->removeChild(node);
}

void GameLogicObject::removeBlackMask() {
    if (auto hud = ui()) hud->removeBlackMask();
}
