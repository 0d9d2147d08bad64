// The landing. A stand-in until the landing rules arrive: the shot snaps
// into its predicted cell and the turn ends at once.
#include "GameScene/GameLogic.h"

using namespace GameConfig;

void GameLogicObject::attachShootBubble() {
    auto shot = shootingBubble;
    if (!shot) return;
    const int R = prevGuideLinePointRow;
    const int C = std::min(prevGuideLinePointCol, Board::getColNum(R));
    shot->row = R;
    shot->col = C;
    engine::Vec2 at = Board::cellCentre({R, C});
    shot->removeFromParent(false);  // the local reference keeps it alive
    if (bubbleNode) bubbleNode->addChild(shot, BubbleZOrder);
    shot->setPosition(at);
    shot->posX = at.x;
    shot->posY = at.y;
    if (R > rowTableCount()) {
        ensureRow(R);
        currentRowTotal = R;
    }
    setBubble(R, C, shot);
    moveBubbles();
}

void GameLogicObject::setBubble(int row, int col, const BubblePtr& bubble) {
    ensureRow(row);
    auto& cell = bubbleTable[static_cast<size_t>(row)][static_cast<size_t>(col)];
    if (cell && cell != bubble && cell->hideStatus == "On") cell->removeFromParent();
    cell = bubble;
}

void GameLogicObject::resetBubbleStatus() {}
void GameLogicObject::resetBubbleSearchStatus() {}
bool GameLogicObject::findHitSkillBubble(int, int) { return false; }
bool GameLogicObject::findHitDeathBubble(int, int) { return false; }
bool GameLogicObject::findHitSmokeBubble(int, int) { return false; }
bool GameLogicObject::findHitCloudBubble(int, int) { return false; }
bool GameLogicObject::findHitEmptySkillBubble(int, int) { return false; }
bool GameLogicObject::checkThornNearby(int, int) { return false; }
void GameLogicObject::processSkillBubble(int, int) {}
void GameLogicObject::processColorBubble(int, int) {}
void GameLogicObject::bubblesUp() {}
void GameLogicObject::addCombo() {}
void GameLogicObject::doBubbleHitMove(int, int, float) {}
