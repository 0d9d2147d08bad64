// Score, stars and the end of a level. The score, the removal counter and
// the win-or-loss decision are here; the sequences of a loss and a win come
// later (so far they only decide the level).
#include "GameScene/GameLogic.h"
#include "GameScene/GameSceneUI.h"
#include "Lib/Log.h"

void GameLogicObject::addScore(long long points) {
    score += points;
    percent = static_cast<double>(score) / std::max(1, levelData.Star3Score);
}

void GameLogicObject::updateScore() {
    if (showScore < score) showScore = std::min(score, showScore + 1000);
    if (showPercent < percent) showPercent = std::min(percent, showPercent + 0.01);
}

void GameLogicObject::checkGameWin() {
    if (levelComplete || collectingCount != 0 || removeCount != 0 || bubbleShot) return;
    if (hitDeathBubble) {
        levelFail();
        return;
    }
    const bool goal = goalNum >= levelData.GoalNum;
    const bool board = hasBubble();
    if (levelData.GameMode == "Pet") {
        if (goal) levelWin();
        else if (ballNum <= 0 || !board) levelFail();
    } else if (levelData.GameMode == "Star") {
        const bool done = !board || (levelData.GoalNum > 0 && goal);
        if (done) levelWin();
        else if (ballNum <= 0) levelFail();
    }
}

// Until the end of a level is built: the level is decided, no more.
void GameLogicObject::levelFail() {
    levelComplete = gameFail = true;
}
void GameLogicObject::purchaseContinue(std::optional<bool>) {}
void GameLogicObject::ForceGameFail() { levelFail(); }

void GameLogicObject::addRemoveCount(const std::string&) { ++removeCount; }

void GameLogicObject::decRemoveCount(const std::string& caller) {
    if (removeCount <= 0) {
        // Every lowering pairs with one raising; a stray one must not take
        // the count below 0, where the turn would never end.
        Log::w("GameLogic: removeCount lowered below 0 by %s; kept at 0", caller.c_str());
        removeCount = 0;
        return;
    }
    if (--removeCount == 0) dropUnconnectedBubbles();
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
