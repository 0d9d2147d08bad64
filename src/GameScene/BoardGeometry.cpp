/*
 * Converts between cells, points and map positions of the staggered grid by plain arithmetic,
 * without any state. The parity of the row selects the wide or the narrow formula throughout.
 */
#include "GameScene/BoardGeometry.h"

#include <cmath>

#include "GameScene/GameConfig.h"

namespace Board {

using namespace GameConfig;

engine::Vec2 cellCentre(Cell c) {
    float x = isWideRow(c.row) ? BubbleDiameter * c.col - BubbleRadius : BubbleDiameter * c.col;
    float y = BubbleStartPos + static_cast<float>(MaxRow - c.row) * RowPitch;
    return {x, y};
}

int mapOffset(Cell c) {
    int above = c.row - 1;
    // Pairs of rows hold 12 + 11 cells. For row 3, column 1 there are two rows above, giving 12 +
    // 11 + 1 = 24.
    return 12 * ((above + 1) / 2) + 11 * (above / 2) + c.col;
}

std::optional<int> rowsBuilt(std::size_t codes) {
    constexpr int kMaxRow = 100;  // MAX_ROW of the configuration
    std::size_t sum = 0;
    for (int i = 1; i <= kMaxRow; ++i) {
        // Odd rows count 11 here, one below their real width, which yields the second empty row at
        // times: 10 codes build 2 rows, 11 codes already build 3.
        sum += (i % 2 != 0) ? 11 : 12;
        if (sum > codes) return i + 1;
    }
    return std::nullopt;
}

int rowAt(float topY, float y) {
    // At y = topY this is ceil(30 / 54) = 1; at topY + 30 it is 0.
    return static_cast<int>(std::ceil((topY - y + BubbleRadius) / RowPitch));
}

int colAt(int row, float x) {
    if (isWideRow(row)) return static_cast<int>(std::ceil(x / BubbleDiameter));
    // At the left wall, x = 30 gives 0 and is held to column 1; beyond x = 690 it gives 12 and is
    // held to 11.
    int c = static_cast<int>(std::ceil((x - BubbleRadius) / BubbleDiameter));
    if (c <= 0) return 1;
    if (c >= 12) return 11;
    return c;
}

Cell neighbour(Cell c, Neighbour n) {
    // Narrow rows sit half a cell to the right, so the diagonal columns depend on parity: the
    // upper left of (3, 5) is (2, 4), while that of (2, 4) is (1, 4).
    const bool wide = isWideRow(c.row);
    switch (n) {
        case Neighbour::LeftUp: return {c.row - 1, wide ? c.col - 1 : c.col};
        case Neighbour::RightUp: return {c.row - 1, wide ? c.col : c.col + 1};
        case Neighbour::LeftDown: return {c.row + 1, wide ? c.col - 1 : c.col};
        case Neighbour::RightDown: return {c.row + 1, wide ? c.col : c.col + 1};
        case Neighbour::Left: return {c.row, c.col - 1};
        case Neighbour::Right: return {c.row, c.col + 1};
    }
    return c;
}

}  // namespace Board
