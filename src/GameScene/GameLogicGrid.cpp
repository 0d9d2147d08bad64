// The board: its build from the level's map, its cells and neighbours.
#include "GameScene/GameLogic.h"

#include "engine/core/Actions.h"

using namespace GameConfig;

// Turns the level's flat map into a grid of bubbles and answers questions about that grid.
// createGameBubbles empties the table, makes the board's nodes, has ensureRow size the rows and
// then fills them; lvTotalRowNum must be set before it runs. Rows and columns count from 1, so
// index 0 stays empty in both. The queries read the same table and the line sprite, so their
// answers follow landings, removals and the board's own movement.
int GameLogicObject::GetLevelTotalRowNum() const {
    // The level file was refused when no row count answers.
    return Board::rowsBuilt(levelData.BubbleMap.size()).value_or(2);
}

// Grows the table to the given row and never shrinks it, so a landing below the last row can call
// it freely. Each row gets one cell more than its column count, because column 0 is unused.
void GameLogicObject::ensureRow(int row) {
    if (bubbleTable.empty()) bubbleTable.emplace_back();  // row 0 is unused
    while (rowTableCount() < row)
        bubbleTable.emplace_back(static_cast<size_t>(Board::getColNum(rowTableCount() + 1) + 1));
}

void GameLogicObject::createGameBubbles() {
    auto levelLayer = layer();
    bubbleTable.clear();
    bubbleNode = engine::Node::create();
    animNode = engine::Node::create();
    animNode->setAnchorPoint({0.5f, 0.5f});
    if (levelLayer) {
        levelLayer->addChild(bubbleNode, BubbleZOrder);
        levelLayer->addChild(animNode, BubbleZOrder + 1);
    }
    const auto& map = levelData.BubbleMap;
    const bool starLevel = levelData.GameMode == "Star";
    ensureRow(lvTotalRowNum);
    for (int r = 1; r <= lvTotalRowNum; ++r) {
        for (int c = 1; c <= Board::getColNum(r); ++c) {
            // The offset counts from 1 and the map from 0. A map that ends early leaves the
            // remaining cells empty.
            size_t index = static_cast<size_t>(Board::mapOffset({r, c}) - 1);
            long long code = index < map.size() ? map[index] : 0;
            if (code == 0) continue;
            engine::Vec2 at = Board::cellCentre({r, c});
            int z = code == CANNON_BUBBLE ? BubbleZOrder + 1 : BubbleZOrder;
            auto b = Bubble::create(code, r, c, bubbleNode, z, at.x, at.y);
            bubbleTable[static_cast<size_t>(r)][static_cast<size_t>(c)] = b;
            if (starLevel && r == 1) {
                auto star = engine::Sprite::createWithSpriteFrameName("mubiao_xingxing.png");
                star->setPosition(at);
                star->runAction(engine::RepeatForever::create(engine::RotateBy::create(6, 360)));
                bubbleNode->addChild(star, BubbleZOrder - 1);
                b->star = star;
                // Under an opaque bubble in a packed row the star hardly
                // shows: the bubble wears it on its face too, rimmed so that
                // it reads on every colour, and turning with it.
                if (auto badge = engine::Sprite::createWithSpriteFrameName("mubiao_xingxing_badge.png")) {
                    const auto size = b->getContentSize();
                    badge->setPosition(size.width / 2, size.height / 2);
                    badge->setScale(0.75f);
                    badge->runAction(engine::RepeatForever::create(engine::RotateBy::create(6, 360)));
                    b->addChild(badge, 1);
                    b->starBadge = badge;
                }
            }
            ++collectableBubbleNum;
        }
    }
    lineSprite = engine::Sprite::createWithSpriteFrameName("dingbuxiantiao.png");
    lineSprite->setPosition(360, BubbleTopLinePos + BubbleRadius);
    bubbleNode->addChild(lineSprite);
    initSmoke();
}

// Null means an empty cell or one off the board, so neighbour searches can ask past the edges
// without checking first.
BubblePtr GameLogicObject::getBubble(int row, int col) const {
    if (row < 1 || row > rowTableCount()) return nullptr;
    const auto& r = bubbleTable[static_cast<size_t>(row)];
    if (col < 1 || col >= static_cast<int>(r.size())) return nullptr;
    return r[static_cast<size_t>(col)];
}

// The line is a child of the board node, so the board's height is added to give the layer's
// coordinates, in which the shot flies.
float GameLogicObject::getTopBubbleY() const {
    float lineY = lineSprite ? lineSprite->getPositionY() : BubbleTopLinePos + BubbleRadius;
    float boardY = bubbleNode ? bubbleNode->getPositionY() : 0;
    return lineY - BubbleRadius + boardY;
}

engine::Vec2 GameLogicObject::getBubblePos(int row, int col) const {
    float x = Board::cellCentre({row, col}).x;
    // With lvTotalRowNum at MaxRow or more, the last row sits one pitch above BubbleStartPos; a
    // shorter board instead fixes row 1 at MaxRow - 1 pitches above it.
    float y = lvTotalRowNum >= MaxRow ? BubbleStartPos + static_cast<float>(lvTotalRowNum - row + 1) * RowPitch
                                      : BubbleStartPos + static_cast<float>(MaxRow - row) * RowPitch;
    return {x, y};
}

// The lowest row still holding a bubble, not the table's size: with 12 rows and the last two empty
// it gives 10. An empty board gives nullopt.
std::optional<int> GameLogicObject::getTotalRowNum() const {
    for (int r = rowTableCount(); r >= 1; --r)
        for (const auto& b : bubbleTable[static_cast<size_t>(r)])
            if (b) return r;
    return std::nullopt;
}
