#pragma once
// The generator's own model of a board: cells of the staggered grid (rows of
// 12 and 11, rows from 1 at the top), what each cell holds, and the encoder
// that turns a cell into the bubble code a level file stores. The game has
// its own decoder; the generator never reads codes back.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace levelgen {

enum class Kind : std::uint8_t {
  Empty,
  Plain,
  Kitten,
  Ice,
  Vary,
  Plus,
  Minus,
  Charge,
  Skill,
  MaskClosed,
  MaskOpen,
  HiddenFaded,
  HiddenShown,
  ColourCloud,
  Iron,
  Crystal,
  Thorn,
  Death,
  Cloud,
  EmptySkill,
  Gift,
  Smoke,
  Switch,
  Cannon,
};

// A chain piece or a lock over a coloured bubble.
enum class Link : std::uint8_t { None, Chain, Lock };

struct Cell {
  Kind kind = Kind::Empty;
  // 1 to 5 for the coloured kinds; the skill index (1 fire, 2 flash, 3 ice,
  // 4 wind) for a skill bubble; 0 for the colourless kinds.
  int colour = 0;
  // Smoke: its width (hundreds digit). Switch: 1 open, 2 closed.
  int setting = 0;
  // Smoke: its cloud starts shown.
  bool on = false;
  Link link = Link::None;
  int linkGroup = 0;  // 1 to 99
  int linkImage = 1;  // 1 middle piece or double lock, 2 and 3 the two end pieces
  int linkTurn = 1;   // 1 level, 2 turned 60 degrees counter-clockwise, 3 clockwise

  bool empty() const { return kind == Kind::Empty; }
};

// The bubble code of a cell (0 for an empty one).
std::int64_t encode(const Cell& cell);

// Kinds a player can take off the board one way or another (matched, set
// off beside a landing, opened); the others only ever fall.
bool removable(Kind kind);
// Kinds whose removal collects the star they carry in row 1.
bool collectsStar(Kind kind);
// Kinds that take a colour from the level's colours.
bool coloured(Kind kind);
// Clouds of both kinds hold what hangs from them like the top row does.
inline bool holds(Kind kind) { return kind == Kind::Cloud || kind == Kind::ColourCloud; }

struct CellRef {
  int row = 0, col = 0;
  bool operator==(const CellRef&) const = default;
  bool operator<(const CellRef& o) const { return row != o.row ? row < o.row : col < o.col; }
};

class Board {
 public:
  explicit Board(int rows = 0);

  static int colsOf(int row) { return row % 2 == 1 ? 12 : 11; }
  // Centre of a cell in design units: x across the board, y down from row 1.
  static double cellX(int row, int col) { return row % 2 == 1 ? 60.0 * col - 30.0 : 60.0 * col; }
  static double cellY(int row) { return 54.0 * (row - 1); }
  // The cell mirrored about the board's vertical centre line.
  static CellRef mirror(CellRef c) { return {c.row, colsOf(c.row) + 1 - c.col}; }
  // The six neighbours, in the grid's own terms; cells outside are left out.
  std::vector<CellRef> neighbours(CellRef c) const;

  int rows() const { return static_cast<int>(cells_.size()); }
  void setRows(int rows);
  bool inside(CellRef c) const { return c.row >= 1 && c.row <= rows() && c.col >= 1 && c.col <= colsOf(c.row); }
  Cell& at(CellRef c) { return cells_[c.row - 1][c.col - 1]; }
  const Cell& at(CellRef c) const { return cells_[c.row - 1][c.col - 1]; }
  bool occupied(CellRef c) const { return inside(c) && !at(c).empty(); }

  // Every cell, row by row from the top, each row left to right.
  std::vector<CellRef> all() const;
  std::vector<CellRef> filled() const;
  int count() const;
  int count(Kind kind) const;
  // The lowest row holding a bubble, 0 for an empty board.
  int lowestRow() const;
  // Drops trailing empty rows.
  void trim();

  // The cells the top row and the clouds hold, as the game's drop finds
  // them: a part that reaches row 1 or a cloud, and holds something besides
  // clouds, stays.
  std::vector<std::vector<bool>> held() const;
  // Empty cells a shot can reach from the launcher: flooding from below the
  // lowest row through empty cells (and, with through, also through cells
  // that pass the test).
  template <class Through>
  std::vector<std::vector<bool>> open(Through through) const;

  // The codes of the level file's BubbleMap, row after row, without the
  // empty cells after the last bubble.
  std::vector<std::int64_t> codes() const;

 private:
  std::vector<std::vector<Cell>> cells_;
};

template <class Through>
std::vector<std::vector<bool>> Board::open(Through through) const {
  std::vector<std::vector<bool>> seen(rows() + 2, std::vector<bool>(13, false));
  std::vector<CellRef> stack;
  // The row below the board is open from wall to wall.
  int below = rows() + 1;
  for (int c = 1; c <= colsOf(below); ++c) {
    seen[below][c] = true;
    stack.push_back({below, c});
  }
  while (!stack.empty()) {
    CellRef c = stack.back();
    stack.pop_back();
    int nr[6], nc[6];
    bool odd = c.row % 2 == 1;
    int k = 0;
    auto add = [&](int r, int col) { nr[k] = r, nc[k] = col, ++k; };
    add(c.row, c.col - 1), add(c.row, c.col + 1);
    add(c.row - 1, odd ? c.col - 1 : c.col), add(c.row - 1, odd ? c.col : c.col + 1);
    add(c.row + 1, odd ? c.col - 1 : c.col), add(c.row + 1, odd ? c.col : c.col + 1);
    for (int i = 0; i < 6; ++i) {
      int r = nr[i], col = nc[i];
      if (r < 1 || r > below || col < 1 || col > colsOf(r) || seen[r][col]) continue;
      if (r <= rows() && !at({r, col}).empty() && !through(at({r, col}))) continue;
      seen[r][col] = true;
      stack.push_back({r, col});
    }
  }
  return seen;
}

}  // namespace levelgen
