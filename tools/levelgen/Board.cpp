/*
 * Turns board cells into level-file codes and works out which cells of the staggered grid touch,
 * are filled or stay up. The Board methods share one store of rows, sized by setRows() and
 * addressed by 1-based row and column. all() and neighbours() supply the cells that held() walks,
 * and codes() passes each cell through encode(), which throws when a cell's fields don't fit its
 * kind.
 */
#include "Board.h"

#include <stdexcept>

namespace levelgen {

namespace {

// The first code of each coloured kind's range: code = base + colour.
int colouredBase(Kind kind) {
  // The -1 marks a kind without a colour range; encode() and coloured() both test for it.
  switch (kind) {
    case Kind::Plain: return 0;
    case Kind::Kitten: return 100;
    case Kind::Ice: return 200;
    case Kind::Vary: return 300;
    case Kind::Plus: return 400;
    case Kind::Minus: return 500;
    case Kind::Charge: return 600;
    case Kind::Skill: return 700;
    case Kind::MaskClosed: return 800;
    case Kind::MaskOpen: return 900;
    case Kind::HiddenFaded: return 1000;
    case Kind::HiddenShown: return 1100;
    case Kind::ColourCloud: return 1200;
    default: return -1;
  }
}

// The setting becomes the hundreds digit: smoke of width 3 that starts shown is 5008 + 300 + 1000
// = 6308.
int specialCode(const Cell& cell) {
  switch (cell.kind) {
    case Kind::Iron: return 5001;
    case Kind::Crystal: return 5002;
    case Kind::Thorn: return 5003;
    case Kind::Death: return 5004;
    case Kind::Cloud: return 5005;
    case Kind::EmptySkill: return 5006;
    case Kind::Gift: return 5007;
    case Kind::Smoke: return 5008 + 100 * cell.setting + (cell.on ? 1000 : 0);
    case Kind::Switch: return 5009 + 100 * cell.setting;
    case Kind::Cannon: return 5010;
    default: return -1;
  }
}

}  // namespace

std::int64_t encode(const Cell& cell) {
  if (cell.empty()) return 0;
  std::int64_t code;
  if (int base = colouredBase(cell.kind); base >= 0) {
    int top = cell.kind == Kind::Skill ? 4 : 5;
    if (cell.colour < 1 || cell.colour > top) throw std::logic_error("cell without a valid colour");
    code = base + cell.colour;
  } else {
    code = specialCode(cell);
    // A width of 10 would spill into the thousands: hidden, it would give 6008, the same code as
    // width 0 shown.
    if (cell.kind == Kind::Smoke && (cell.setting < 0 || cell.setting > 9)) throw std::logic_error("smoke width");
    if (cell.kind == Kind::Switch && cell.setting != 1 && cell.setting != 2) throw std::logic_error("switch state");
  }
  if (cell.link != Link::None) {
    if (cell.kind != Kind::Plain) throw std::logic_error("a chain or lock holds a plain bubble");
    if (cell.linkGroup < 1 || cell.linkGroup > 99 || cell.linkImage < 1 || cell.linkImage > 3 || cell.linkTurn < 1 ||
        cell.linkTurn > 3)
      throw std::logic_error("link digits out of range");
    std::int64_t type = cell.link == Link::Chain ? 1 : 2;
    // Each link field has its own digits above the colour: a chain with turn 2, image 3 and group
    // 7 on colour 4 gives 123070004.
    code += type * 100000000LL + cell.linkTurn * 10000000LL + cell.linkImage * 1000000LL + cell.linkGroup * 10000LL;
  }
  return code;
}

// A kind not listed counts as removable here but as no star carrier in collectsStar(), so a new
// kind needs a decision in both.
bool removable(Kind kind) {
  switch (kind) {
    case Kind::Iron:
    case Kind::Thorn:
    case Kind::Cannon:
    case Kind::Empty: return false;
    default: return true;
  }
}

bool collectsStar(Kind kind) {
  switch (kind) {
    case Kind::Plain:
    case Kind::Vary:
    case Kind::Plus:
    case Kind::Minus:
    case Kind::Charge:
    case Kind::Ice:
    case Kind::Crystal:
    case Kind::Cloud:
    case Kind::ColourCloud:
    case Kind::MaskClosed:
    case Kind::MaskOpen:
    case Kind::HiddenFaded:
    case Kind::HiddenShown:
    case Kind::Switch:
    case Kind::Skill: return true;
    default: return false;
  }
}

// Skill has a base too, but its colour field holds a skill index, so it is left out.
bool coloured(Kind kind) { return kind != Kind::Skill && colouredBase(kind) >= 0; }

Board::Board(int rows) { setRows(rows); }

// Shrinking drops the lowest rows and the others keep their cells. resize() adds rows without
// cells, so each new one is then filled to its own width.
void Board::setRows(int rows) {
  int old = this->rows();
  cells_.resize(rows);
  for (int r = old + 1; r <= rows; ++r) cells_[r - 1].assign(colsOf(r), Cell{});
}

// Even rows sit half a cell to the right of odd ones, so the columns depend on the row's parity:
// (3,5) touches columns 4 and 5 of row 2, and (2,4) touches columns 4 and 5 of row 3.
std::vector<CellRef> Board::neighbours(CellRef c) const {
  bool odd = c.row % 2 == 1;
  CellRef around[6] = {
      {c.row - 1, odd ? c.col - 1 : c.col}, {c.row - 1, odd ? c.col : c.col + 1},
      {c.row + 1, odd ? c.col - 1 : c.col}, {c.row + 1, odd ? c.col : c.col + 1},
      {c.row, c.col - 1},                   {c.row, c.col + 1},
  };
  std::vector<CellRef> out;
  for (auto n : around)
    if (inside(n)) out.push_back(n);
  return out;
}

std::vector<CellRef> Board::all() const {
  std::vector<CellRef> out;
  for (int r = 1; r <= rows(); ++r)
    for (int c = 1; c <= colsOf(r); ++c) out.push_back({r, c});
  return out;
}

std::vector<CellRef> Board::filled() const {
  std::vector<CellRef> out;
  for (auto c : all())
    if (!at(c).empty()) out.push_back(c);
  return out;
}

int Board::count() const { return static_cast<int>(filled().size()); }

int Board::count(Kind kind) const {
  int n = 0;
  for (auto c : all()) n += at(c).kind == kind;
  return n;
}

int Board::lowestRow() const {
  for (int r = rows(); r >= 1; --r)
    for (int c = 1; c <= colsOf(r); ++c)
      if (!at({r, c}).empty()) return r;
  return 0;
}

void Board::trim() { setRows(lowestRow()); }

// Floods each connected part once, first from row 1, then from clouds not yet reached; parts found
// from neither stay false. The tables are indexed by the 1-based row and column, so column 12
// needs 13 entries.
std::vector<std::vector<bool>> Board::held() const {
  std::vector<std::vector<bool>> heldBy(rows() + 1, std::vector<bool>(13, false));
  std::vector<std::vector<bool>> seen = heldBy;
  auto part = [&](CellRef start) {
    std::vector<CellRef> members, stack{start};
    seen[start.row][start.col] = true;
    bool besidesClouds = false;
    while (!stack.empty()) {
      CellRef c = stack.back();
      stack.pop_back();
      members.push_back(c);
      besidesClouds |= !holds(at(c).kind);
      for (auto n : neighbours(c))
        if (!at(n).empty() && !seen[n.row][n.col]) {
          // Marked when pushed, not when popped, so a cell with several filled neighbours enters
          // the stack once.
          seen[n.row][n.col] = true;
          stack.push_back(n);
        }
    }
    // A part made of clouds alone isn't held, even in row 1, so marking waits until the whole part
    // is known.
    if (besidesClouds)
      for (auto m : members) heldBy[m.row][m.col] = true;
  };
  for (int c = 1; c <= colsOf(1) && rows() >= 1; ++c)
    if (!at({1, c}).empty() && !seen[1][c]) part({1, c});
  for (auto c : all())
    if (holds(at(c).kind) && !seen[c.row][c.col]) part(c);
  return heldBy;
}

std::vector<std::int64_t> Board::codes() const {
  std::vector<std::int64_t> out;
  // Empty cells between bubbles keep their 0, since a code's place in the list tells its cell: row
  // 2 starts at index 12.
  for (auto c : all()) out.push_back(encode(at(c)));
  while (!out.empty() && out.back() == 0) out.pop_back();
  return out;
}

}  // namespace levelgen
