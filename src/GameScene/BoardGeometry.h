#pragma once
// The staggered grid, as pure functions. Rows count from 1 at the top; odd
// rows are wide (12 cells), even rows narrow (11 cells, shifted half a cell
// right). Cell centres are given in the board node, which only moves
// vertically when the board scrolls; in the level layer a cell stands
// higher by the board node's y. Everything here is design units, y up.

#include <array>
#include <cstddef>
#include <optional>

#include "engine/core/Geometry.h"

struct Cell {
    int row = 0;
    int col = 0;
    constexpr bool operator==(const Cell&) const = default;
};

// The six neighbours. Each search of the rules visits them in an order of
// its own (see the orders below).
enum class Neighbour { LeftUp, RightUp, LeftDown, RightDown, Left, Right };

// The neighbour orders of the searches.
inline constexpr std::array<Neighbour, 6> kHazardOrder = {Neighbour::LeftUp, Neighbour::LeftDown, Neighbour::RightUp,
                                                          Neighbour::RightDown, Neighbour::Left, Neighbour::Right};
inline constexpr std::array<Neighbour, 6> kMatchOrder = {Neighbour::LeftUp, Neighbour::RightUp, Neighbour::LeftDown,
                                                         Neighbour::RightDown, Neighbour::Left, Neighbour::Right};

namespace Board {

constexpr bool isWideRow(int row) { return row % 2 != 0; }
constexpr int getColNum(int row) { return isWideRow(row) ? 12 : 11; }
// Whether the cell lies inside the grid (any row from 1 down).
constexpr bool isInGrid(Cell c) { return c.row >= 1 && c.col >= 1 && c.col <= getColNum(c.row); }

// The centre of a cell in the unscrolled board node.
engine::Vec2 cellCentre(Cell c);
// The 1-based index of a cell in a level's map: the cells of the rows above
// it plus its column (row 2 starts at 13, row 3 at 24).
int mapOffset(Cell c);
// Rows built for a map of `codes` entries: every row the map reaches and
// one or two empty ones below it. Nothing for a map too long to build
// (1150 codes or more, beyond 100 rows).
std::optional<int> rowsBuilt(std::size_t codes);

// The row of a height in the level layer, given the height of the centres
// of row 1 there (topY): row r covers [topY + 30 - 54r, topY + 30 - 54(r-1)).
// Points on or above the top line give 0 or less.
int rowAt(float topY, float y);
// The column of x in that row: wide rows ceil(x / 60), unclamped (callers
// keep x between the walls); narrow rows ceil((x - 30) / 60) held to 1..11.
int colAt(int row, float x);

// The neighbour's cell, without any range test.
Cell neighbour(Cell c, Neighbour n);

}  // namespace Board
