// The special bubbles' turn. The per-turn changes come later; the cells'
// own helper is here.
#include "GameScene/GameLogic.h"

void GameLogicObject::updateVaryBubbleColor() {}
void GameLogicObject::updateSpecialBubbles() {}
void GameLogicObject::UpdateCannon(const BubblePtr&) {}
void GameLogicObject::initSmoke() {}

BubblePtr GameLogicObject::createBubble(long long code, int row, int col, int z) {
    engine::Vec2 centre = Board::cellCentre({row, col});
    // The cell's place in the board node, wherever the board has scrolled.
    float y = getTopBubbleY() - static_cast<float>(row - 1) * GameConfig::RowPitch -
              (bubbleNode ? bubbleNode->getPositionY() : 0);
    auto b = Bubble::create(code, row, col, levelData.ColorNum, bubbleColorSet, bubbleNode, z, centre.x, y);
    if (row > rowTableCount()) {
        ensureRow(row);
        currentRowTotal = row;
    }
    setBubble(row, col, b);
    return b;
}
