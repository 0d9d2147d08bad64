// The staggered grid's geometry: rows built, map offsets, cell centres,
// point to cell at the edges of odd and even rows and on a scrolled board,
// and the six neighbours.
#include <gtest/gtest.h>

#include "GameScene/AimPath.h"
#include "GameScene/BoardGeometry.h"
#include "Printers.h"

namespace {

// Rows alternate between 12 and 11 cells, so a pair holds 23. 22 codes reach row 2 and give 3
// rows, while 23 codes fill it and give 4. The count steps up at 11, 23, 34 and 46 codes: one
// short of filling an odd row, but exactly on filling an even one.
TEST(BoardGeometry, RowsBuiltReachEveryRowOfTheMapAndOneOrTwoBelow) {
    const std::pair<size_t, int> cases[] = {{0, 2},  {10, 2}, {11, 3},  {22, 3},   {23, 4},
                                            {33, 4}, {34, 5}, {45, 5},  {46, 6},   {1149, 101}};
    for (auto [codes, rows] : cases) EXPECT_EQ(Board::rowsBuilt(codes), rows) << codes << " codes";
    // Fifty pairs of rows hold 50 * 23 = 1150 codes, so this map fills row 100 exactly and the
    // answer is empty; one code fewer still gives 101.
    EXPECT_FALSE(Board::rowsBuilt(1150)) << "beyond a hundred rows no count answers";
}

// Offsets start at 1, so a zero-based index into the map is one less. Cell (3, 1) follows 12 + 11
// cells and has offset 24.
TEST(BoardGeometry, MapOffsetsCountTheCellsOfTheRowsAbove) {
    const std::pair<Cell, int> cases[] = {{{1, 1}, 1},  {{1, 12}, 12}, {{2, 1}, 13},
                                          {{2, 11}, 23}, {{3, 1}, 24},  {{4, 1}, 36}};
    for (auto [cell, offset] : cases) EXPECT_EQ(Board::mapOffset(cell), offset) << cell.row << "," << cell.col;
}

// Columns stand 60 apart and rows 54, and even rows start 30 further right. Row 12 lies at 1174 -
// 11 * 54 = 580.
TEST(BoardGeometry, CellCentresOfWideAndNarrowRows) {
    const std::pair<Cell, engine::Vec2> cases[] = {{{1, 1}, {30, 1174}},   {{1, 12}, {690, 1174}},
                                                   {{2, 1}, {60, 1120}},   {{2, 11}, {660, 1120}},
                                                   {{12, 1}, {60, 580}},   {{13, 11}, {630, 526}}};
    for (auto [cell, at] : cases) EXPECT_EQ(Board::cellCentre(cell), at) << cell.row << "," << cell.col;
}

TEST(BoardGeometry, PointToCellAtRowAndColumnEdges) {
    const float top = 1174;  // unscrolled
    // A row owns its lower edge but not its upper one: row 1 covers 1150 up to, but not including,
    // 1204.
    EXPECT_EQ(Board::rowAt(top, 1150), 1);
    EXPECT_EQ(Board::rowAt(top, 1149.9f), 2);
    EXPECT_EQ(Board::rowAt(top, 1204), 0) << "the top line";
    EXPECT_EQ(Board::rowAt(top, 1203.9f), 1);
    EXPECT_EQ(Board::rowAt(top, 580), 12);
    // Narrow rows are held to 1..11; wide rows are not clamped.
    EXPECT_EQ(Board::colAt(2, 20), 1);
    EXPECT_EQ(Board::colAt(2, 700), 11);
    // Columns own their right edge instead: column 1 of an even row ends at 90, that of an odd row
    // at 60.
    EXPECT_EQ(Board::colAt(2, 90), 1);
    EXPECT_EQ(Board::colAt(2, 90.1f), 2);
    EXPECT_EQ(Board::colAt(1, 30), 1);
    EXPECT_EQ(Board::colAt(1, 60), 1);
    EXPECT_EQ(Board::colAt(1, 60.1f), 2);
    EXPECT_EQ(Board::colAt(1, 690), 12);
}

TEST(BoardGeometry, AScrolledBoardShiftsTheRowsWithIt) {
    // The board node raised by two rows: row 14 stands where row 12 stood.
    const float top = 1174 + 2 * 54;
    // With the top at 1282, row 14 lies at 1282 - 13 * 54 = 580.
    EXPECT_EQ(cellAt(top, {60, 580}), (Cell{14, 1}));
    EXPECT_EQ(cellAt(top, {30, 634}), (Cell{13, 1}));
    EXPECT_EQ(cellCentreAt(top, {14, 1}), (engine::Vec2{60, 580}));
    for (int r = 1; r <= 20; ++r)
        for (int c = 1; c <= Board::getColNum(r); ++c)
            EXPECT_EQ(cellAt(top, cellCentreAt(top, {r, c})), (Cell{r, c})) << "the centre of " << r << "," << c;
}

TEST(BoardGeometry, SixNeighboursOfOddAndEvenRows) {
    struct Case {
        Cell from;
        Neighbour n;
        Cell to;
    };
    const Case cases[] = {
        {{3, 5}, Neighbour::LeftUp, {2, 4}},    {{3, 5}, Neighbour::RightUp, {2, 5}},
        {{3, 5}, Neighbour::LeftDown, {4, 4}},  {{3, 5}, Neighbour::RightDown, {4, 5}},
        {{3, 5}, Neighbour::Left, {3, 4}},      {{3, 5}, Neighbour::Right, {3, 6}},
        {{2, 5}, Neighbour::LeftUp, {1, 5}},    {{2, 5}, Neighbour::RightUp, {1, 6}},
        {{2, 5}, Neighbour::LeftDown, {3, 5}},  {{2, 5}, Neighbour::RightDown, {3, 6}},
        {{2, 5}, Neighbour::Left, {2, 4}},      {{2, 5}, Neighbour::Right, {2, 6}},
        {{2, 1}, Neighbour::LeftUp, {1, 1}},    {{3, 1}, Neighbour::LeftUp, {2, 0}},
        {{2, 11}, Neighbour::RightDown, {3, 12}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Board::neighbour(c.from, c.n), c.to) << c.from.row << "," << c.from.col;
        // Neighbours are neighbours both ways, at one cell's distance.
        float d = Board::cellCentre(c.from).distance(Board::cellCentre(c.to));
        // Side neighbours are exactly 60 apart, diagonal ones sqrt(30 * 30 + 54 * 54), about 61.8,
        // hence the tolerance.
        EXPECT_NEAR(d, 60, 6.5f) << c.from.row << "," << c.from.col;
    }
    // A neighbour past the border comes back as a cell outside the grid, here (2, 0), so callers
    // have to test it with isInGrid.
    EXPECT_FALSE(Board::isInGrid(Board::neighbour({3, 1}, Neighbour::LeftUp)));
}

}  // namespace
