#include "Generator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "Conf/BoosterConfig.h"
#include "Conf/Config.h"
#include "Conf/GameModes.h"
#include "Rng.h"
#include "Shapes.h"

namespace levelgen {

namespace {

constexpr double kCentre = 360.0;
// Rows below the top of the shown rows that a kitten keeps clear of: the
// top one sits under the level's top bar.
constexpr int kKittenMargin = 1;

bool isPlain(const Cell& c) { return c.kind == Kind::Plain && c.link == Link::None; }

bool leftHalf(CellRef c) { return Board::cellX(c.row, c.col) <= kCentre; }

// Cells touching the open space under and around the figure: what a shot
// can reach at the start.
std::set<CellRef> frontier(const Board& board) {
  auto open = board.open([](const Cell&) { return false; });
  std::set<CellRef> out;
  for (auto c : board.filled())
    for (auto n : board.neighbours(c))
      if (!board.occupied(n) && open[n.row][n.col]) out.insert(c);
  // Cells of the last row also touch the row below it.
  for (int c = 1; c <= Board::colsOf(board.rows()); ++c)
    if (board.occupied({board.rows(), c})) out.insert({board.rows(), c});
  return out;
}

// Puts `cell` at `at` and at its mirror (for a chain, mirrored link images).
void setPair(Board& board, CellRef at, Cell cell) {
  board.at(at) = cell;
  CellRef m = Board::mirror(at);
  if (m == at) return;
  Cell twin = cell;
  twin.colour = coloured(cell.kind) && board.at(m).colour > 0 && cell.kind != Kind::Charge ? board.at(m).colour : cell.colour;
  board.at(m) = twin;
}

// Candidate cells for a kind placed by `place`, on the left half.
std::vector<CellRef> candidates(const Board& board, const std::string& place) {
  auto edge = frontier(board);
  std::vector<CellRef> out;
  int lowest = board.lowestRow();
  for (auto c : board.filled()) {
    if (!leftHalf(c) || !isPlain(board.at(c)) || c.row == 1) continue;
    if (!isPlain(board.at(Board::mirror(c)))) continue;
    bool exposed = edge.count(c) > 0;
    if (place == "frontier" && !exposed) continue;
    if (place == "inner" && exposed) continue;
    if (place == "inner" && c.row > lowest - 1) continue;
    if (place == "tips") {
      bool below = false;
      for (auto n : board.neighbours(c)) below |= n.row > c.row && board.occupied(n);
      if (below) continue;
    }
    if (place == "upper" && c.row > std::max(2, lowest / 2)) continue;
    if (place == "lower" && c.row < lowest / 2) continue;
    out.push_back(c);
  }
  return out;
}

// Spreads picks over the candidates: never two picks side by side.
std::vector<CellRef> spread(const Board& board, std::vector<CellRef> from, int pairs, Rng& rng) {
  rng.shuffle(from);
  std::vector<CellRef> picked;
  std::set<CellRef> blocked;
  for (auto c : from) {
    if (static_cast<int>(picked.size()) >= pairs) break;
    if (blocked.count(c)) continue;
    picked.push_back(c);
    blocked.insert(c);
    for (auto n : board.neighbours(c)) blocked.insert(n);
  }
  // Not enough room apart: allow neighbours.
  for (auto c : from) {
    if (static_cast<int>(picked.size()) >= pairs) break;
    if (std::find(picked.begin(), picked.end(), c) == picked.end()) picked.push_back(c);
  }
  return picked;
}

// A compact area grown from one candidate.
std::vector<CellRef> cluster(const Board& board, const std::vector<CellRef>& from, int size, Rng& rng) {
  if (from.empty()) return {};
  std::set<CellRef> allowed(from.begin(), from.end());
  std::vector<CellRef> grown{rng.pick(from)};
  std::set<CellRef> in(grown.begin(), grown.end());
  for (size_t i = 0; i < grown.size() && static_cast<int>(grown.size()) < size; ++i)
    for (auto n : board.neighbours(grown[i]))
      if (allowed.count(n) && !in.count(n) && static_cast<int>(grown.size()) < size) grown.push_back(n), in.insert(n);
  return grown;
}

void placeChains(Board& board, int amount, Rng& rng, int& nextGroup) {
  // Runs of chained bubbles along a row with the lock at the end nearest
  // the middle, mirrored on the other half; its neighbours share its colour
  // so a match can reach it.
  int runs = std::max(1, amount / 6);
  std::vector<int> rowsTried;
  int lowest = board.lowestRow();
  for (int r = 2; r <= lowest; ++r) rowsTried.push_back(r);
  rng.shuffle(rowsTried);
  for (int r : rowsTried) {
    if (runs == 0) break;
    int cols = Board::colsOf(r);
    int length = std::min(5, std::max(3, amount / std::max(1, runs) / 2 + 1));
    // The lock at the middle end, the chain going out toward the wall.
    int lockCol = cols / 2;  // left half, next to the middle
    if (lockCol - length + 1 < 1) continue;
    bool fits = true;
    for (int c = lockCol - length + 1; c <= lockCol; ++c) fits &= isPlain(board.at({r, c})) && isPlain(board.at(Board::mirror({r, c})));
    if (!fits) continue;
    for (int side = 0; side < 2; ++side) {
      int group = nextGroup++;
      for (int i = 0; i < length; ++i) {
        CellRef at{r, lockCol - i};
        if (side) at = Board::mirror(at);
        Cell& cell = board.at(at);
        cell.linkGroup = group;
        cell.linkTurn = 1;
        if (i == 0) {
          cell.link = Link::Lock;
          cell.linkImage = side ? 2 : 3;  // the stub points along the chain
        } else {
          cell.link = Link::Chain;
          cell.linkImage = i == length - 1 ? (side ? 3 : 2) : 1;
        }
      }
      // The lock's neighbours off the chain take its colour.
      CellRef lock = side ? Board::mirror({r, lockCol}) : CellRef{r, lockCol};
      for (auto n : board.neighbours(lock))
        if (n.row != r && isPlain(board.at(n))) board.at(n).colour = board.at(lock).colour;
    }
    --runs;
  }
}

void placeIslands(Board& board, Kind cloud, int amount, Rng& rng) {
  // Cut the figure across one row: what lies below now hangs from clouds
  // set into its top row.
  int lowest = board.lowestRow();
  if (lowest < 5) return;
  int cut = std::max(3, lowest / 2 - 1 + rng.range(-1, 1));
  for (int c = 1; c <= Board::colsOf(cut); ++c) board.at({cut, c}) = Cell{};
  auto held = board.held();
  // The loose parts, each given clouds in its top row.
  std::set<CellRef> done;
  int perPart = std::max(1, amount / 2);
  for (auto c : board.filled()) {
    if (held[c.row][c.col] || done.count(c)) continue;
    std::vector<CellRef> part{c}, top;
    done.insert(c);
    for (size_t i = 0; i < part.size(); ++i)
      for (auto n : board.neighbours(part[i]))
        if (board.occupied(n) && !done.count(n)) done.insert(n), part.push_back(n);
    int topRow = cut + 1;
    for (auto p : part)
      if (p.row == topRow && leftHalf(p) && isPlain(board.at(p)) && isPlain(board.at(Board::mirror(p)))) top.push_back(p);
    if (top.empty()) {
      for (auto p : part) board.at(p) = Cell{};
      continue;
    }
    std::sort(top.begin(), top.end());
    int n = std::min<int>(perPart, static_cast<int>(top.size()));
    for (int i = 0; i < n; ++i) {
      CellRef at = top[static_cast<size_t>((i * 2 + 1) * static_cast<int>(top.size()) / (2 * n))];
      Cell made = board.at(at);
      made.kind = cloud;
      if (cloud == Kind::Cloud) made.colour = 0;
      made.link = Link::None;
      board.at(at) = made;
      CellRef m = Board::mirror(at);
      if (m != at) {
        Cell twin = board.at(m);
        twin.kind = cloud;
        if (cloud == Kind::Cloud) twin.colour = 0;
        twin.link = Link::None;
        board.at(m) = twin;
      }
    }
  }
}

Cell specialCell(const std::string& kind, const LevelPlan& plan, int colour, int i, Rng& rng) {
  Cell cell;
  cell.kind = kindOf(kind);
  if (coloured(cell.kind)) cell.colour = colour;
  if (kind == "mask") cell.kind = i % 2 ? Kind::MaskOpen : Kind::MaskClosed;
  if (kind == "hidden") cell.kind = i % 2 ? Kind::HiddenShown : Kind::HiddenFaded;
  if (kind == "switch") cell.setting = i % 2 ? 2 : 1;
  if (kind == "smoke") cell.setting = 1 + i % 2, cell.on = i % 2 == 0;
  if (kind == "skill") cell.colour = skillIndex(plan.skillBubbles[static_cast<size_t>(rng.range(0, static_cast<int>(plan.skillBubbles.size()) - 1))]);
  if (kind == "charge") {
    std::vector<int> skills;
    for (int s = 1; s <= 4; ++s)
      if (plan.skills[s - 1] && s <= plan.colours) skills.push_back(s);
    cell.colour = skills.empty() ? 0 : rng.pick(skills);
  }
  return cell;
}

// Places `amount` bubbles of a design kind on the board's plain cells.
void placeKind(Board& board, const std::string& kind, const std::string& place, int amount, const LevelPlan& plan,
               Rng& rng, int& nextLinkGroup) {
  if (amount <= 0) return;
  if (kind == "chain") return placeChains(board, amount, rng, nextLinkGroup);
  if (kind == "cloud") return placeIslands(board, Kind::Cloud, amount, rng);
  if (kind == "colourCloud") return placeIslands(board, Kind::ColourCloud, amount, rng);
  if (kind == "skill" && plan.skillBubbles.empty()) return;
  int pairs = (amount + 1) / 2;
  auto from = candidates(board, place);
  if (from.empty()) from = candidates(board, "scatter");
  std::vector<CellRef> cells = place == "cluster" ? cluster(board, from, pairs, rng) : spread(board, from, pairs, rng);
  int i = 0;
  for (auto at : cells) {
    Cell cell = specialCell(kind, plan, board.at(at).colour, i++, rng);
    if (cell.kind == Kind::Charge && cell.colour == 0) return;
    setPair(board, at, cell);
  }
}

// The colours of the pattern indices: a level's own order of its colours,
// with a favoured colour on the pattern's largest area.
std::vector<int> colourMap(const std::vector<std::vector<int>>& index, int colours, int favour, Rng& rng) {
  std::vector<int> map;
  for (int c = 1; c <= colours; ++c) map.push_back(c);
  rng.shuffle(map);
  if (favour >= 1 && favour <= colours) {
    std::vector<int> size(colours, 0);
    for (const auto& row : index)
      for (int v : row)
        if (v >= 0) ++size[v];
    int largest = static_cast<int>(std::max_element(size.begin(), size.end()) - size.begin());
    auto it = std::find(map.begin(), map.end(), favour);
    std::swap(*it, map[largest]);
  }
  return map;
}

// Star levels hang from a few anchors in row 1: every part below keeps one
// or two, in mirrored pairs; the anchors and the cells under them share a
// colour so they can be burst.
void anchor(Board& board, int stars) {
  std::vector<CellRef> row1;
  for (int c = 1; c <= 6; ++c)
    if (board.occupied({1, c})) row1.push_back({1, c});
  if (row1.empty()) return;
  int pairs = std::max(1, stars / 2);
  std::vector<CellRef> keep;
  // Evenly over the left half of the top row.
  for (int i = 0; i < pairs && i < static_cast<int>(row1.size()); ++i)
    keep.push_back(row1[static_cast<size_t>((2 * i + 1) * static_cast<int>(row1.size()) / (2 * pairs))]);
  if (stars % 2 == 1 && board.occupied({1, 6})) {
    // An odd count: the two middle cells together.
    if (std::find(keep.begin(), keep.end(), CellRef{1, 6}) == keep.end()) keep.back() = {1, 6};
  }
  for (int c = 1; c <= 12; ++c) {
    CellRef at{1, c};
    CellRef left = leftHalf(at) ? at : Board::mirror(at);
    if (std::find(keep.begin(), keep.end(), left) == keep.end()) board.at(at) = Cell{};
  }
  for (auto k : keep)
    for (CellRef a : {k, Board::mirror(k)})
      for (auto n : board.neighbours(a))
        if (n.row == 2 && isPlain(board.at(n))) board.at(n).colour = board.at(a).colour;
}

// Removes what nothing holds (never what the design fixed).
void dropLoose(Board& board) {
  auto held = board.held();
  for (auto c : board.filled())
    if (!held[c.row][c.col]) board.at(c) = Cell{};
}

}  // namespace

int firstShownRow(const Board& board) { return std::max(1, board.lowestRow() - (kShownRows - 1)); }

namespace {

// Kittens near the plan's depth, spread apart, in mirrored pairs. The
// depth runs over the rows the player sees once the board has settled (the
// whole figure when it is short), so the goal is in view from the first
// shot on a 16:9 screen.
int placeKittens(Board& board, int goal, double depth, Rng& rng) {
  int lowest = board.lowestRow();
  int top = std::max(2, firstShownRow(board) + kKittenMargin);
  double target = top + depth * std::max(0, lowest - top);
  std::vector<std::pair<double, CellRef>> scored;
  for (auto c : board.filled()) {
    if (c.row < top || !leftHalf(c) || !isPlain(board.at(c)) || !isPlain(board.at(Board::mirror(c)))) continue;
    scored.push_back({std::fabs(c.row - target) + rng.unit() * 2.5, c});
  }
  std::sort(scored.begin(), scored.end());
  int placed = 0;
  std::set<CellRef> blocked;
  auto put = [&](CellRef at) {
    board.at(at).kind = Kind::Kitten;
    ++placed;
    for (auto n : board.neighbours(at)) blocked.insert(n);
    blocked.insert(at);
  };
  for (int pass = 0; pass < 2 && placed < goal; ++pass)
    for (const auto& [score, c] : scored) {
      if (placed >= goal) break;
      CellRef m = Board::mirror(c);
      if (board.at(c).kind == Kind::Kitten || (pass == 0 && (blocked.count(c) || blocked.count(m)))) continue;
      if (m == c || goal - placed == 1) {
        // The last of an odd count sits alone, as near the middle as can be.
        if (m != c && Board::cellX(c.row, c.col) < 300) continue;
        put(c);
        continue;
      }
      put(c);
      put(m);
    }
  return board.count(Kind::Kitten);
}

std::vector<std::int64_t> exposedOrder(const Board& board, int shots) {
  // The colours at the bottom of the board, lowest first, each twice so the
  // first shots make matches.
  std::vector<std::int64_t> order;
  auto edge = frontier(board);
  std::vector<CellRef> cells(edge.begin(), edge.end());
  std::sort(cells.begin(), cells.end(), [](CellRef a, CellRef b) { return a.row > b.row || (a.row == b.row && a.col < b.col); });
  for (auto c : cells) {
    const Cell& cell = board.at(c);
    if (!coloured(cell.kind) || cell.colour < 1) continue;
    if (!order.empty() && order.back() == cell.colour) continue;
    order.push_back(cell.colour);
    if (static_cast<int>(order.size()) >= shots) break;
  }
  if (!order.empty()) order.push_back(0);  // the launcher never deals the last entry
  return order;
}

// BallNum: the plays' shots times the range's slack plus the spare shots,
// never below minShots; or what the level's entry fixes.
// The floor of the first levels.
int floorFor(const LevelPlan& plan, const Design& design) {
  return plan.level <= design.minShotsUntil ? design.minShots : 1;
}

int ballsFor(const Estimate& e, const LevelPlan& plan, const Design& design) {
  if (plan.balls > 0) return plan.balls;
  return std::clamp(static_cast<int>(std::ceil(e.shots * plan.slack)) + design.spareShots, floorFor(plan, design), 99);
}

}  // namespace

std::optional<NeedBand> needBand(const Design& design, const LevelPlan& plan, double neighbours) {
  const SteadyRule& rule = design.steady;
  if (rule.from == 0 || plan.level < rule.from || plan.lesson || plan.oneShot || plan.balls > 0 || !plan.cells.empty() ||
      neighbours <= 0)
    return std::nullopt;
  if (plan.hard) return NeedBand{neighbours, neighbours * rule.spread * rule.spread};
  return NeedBand{neighbours / rule.spread, neighbours * rule.spread};
}

std::vector<int> neighboursOf(int n, int levels) {
  std::vector<int> around;
  const int first = std::clamp(n - 5, 1, std::max(1, levels - 10));
  for (int m = first; m <= first + 10 && m <= levels; ++m)
    if (m != n) around.push_back(m);
  return around;
}

namespace {

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2;
}

}  // namespace

Level generate(const Design& design, const LevelPlan& plan, const std::optional<NeedBand>& band) {
  std::optional<Level> closest;
  double closestOff = 0;
  std::string why;
  // A few attempts with fresh draws; a board the estimate cannot win is
  // built again, and so is one whose need strays out of its band.
  int oneShotBoards = 0;
  const int attempts = band ? std::max(8, design.steady.tries) : 8;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    // A variant draws afresh from its own streams.
    const std::uint64_t stream = static_cast<std::uint64_t>(plan.variant) * 100 + static_cast<std::uint64_t>(attempt);
    Rng rng = Rng::forLevel(design.seed, plan.level, 10 + stream);
    Level level;
    level.plan = plan;
    Mask mask = shapeMask(plan.shape, plan.rows, rng);
    int cellsInMask = 0;
    for (const auto& row : mask)
      for (bool b : row) cellsInMask += b;
    if (cellsInMask < 12) mask = shapeMask("block", plan.rows, rng);
    // The cells the design fixes are part of the figure.
    for (const auto& f : plan.cells)
      if (f.row < static_cast<int>(mask.size()) - 1) mask[f.row][f.col] = true;

    // After a board one shot wins, the colours break up more: a band of one
    // colour across the figure is what lets one shot drop it all.
    double noise = plan.noise + 0.05 * oneShotBoards;
    auto index = patternIndex(plan.pattern, mask, plan.colours, plan.patch, noise, rng);
    auto colours = colourMap(index, plan.colours, plan.favour, rng);
    Board board(plan.rows);
    for (auto c : board.all())
      if (mask[c.row][c.col]) {
        Cell& cell = board.at(c);
        cell.kind = Kind::Plain;
        int i = index[c.row][c.col];
        cell.colour = colours[static_cast<size_t>(std::max(0, i) % plan.colours)];
      }
    // A fixed cell off the figure hangs from a strand up to it.
    for (const auto& f : plan.cells) {
      CellRef at{f.row, f.col};
      auto held = board.held();
      while (at.row > 1 && !held[at.row][at.col]) {
        if (!board.occupied(at)) {
          board.at(at).kind = Kind::Plain;
          board.at(at).colour = colours[0];
        }
        at = board.neighbours(at).front();
        held = board.held();
      }
    }
    if (plan.star) anchor(board, plan.goal);
    dropLoose(board);

    int nextGroup = 1;
    for (const auto& [name, amount] : plan.kinds)
      placeKind(board, name, design.kind(name)->place, amount, plan, rng, nextGroup);
    for (const auto& f : plan.cells) {
      Cell& cell = board.at({f.row, f.col});
      if (int s = skillIndex(f.kind)) {
        cell = Cell{};
        cell.kind = Kind::Skill;
        cell.colour = s;
      } else {
        int colour = f.colour ? f.colour : cell.colour;
        cell = specialCell(f.kind, plan, colour, 0, rng);
      }
    }
    dropLoose(board);
    if (!plan.star) placeKittens(board, plan.goal, plan.depth, rng);
    board.trim();
    try {
      board.codes();
    } catch (const std::logic_error& e) {
      throw std::runtime_error("level " + std::to_string(plan.level) + ": " + e.what());
    }

    level.goalNum = plan.star ? 0 : board.count(Kind::Kitten);
    if (plan.star)
      for (int c = 1; c <= 12; ++c) level.goalNum += board.occupied({1, c});
    level.board = board;
    Rng play = Rng::forLevel(design.seed, plan.level, 30 + stream);
    level.estimate = estimate(board, plan.star, plan.colours, 3, play);
    if (!level.estimate.solved() || level.goalNum == 0) {
      why = level.goalNum == 0 ? "no goal could be placed" : "the estimate could not win it";
      continue;
    }
    // A board one shot wins teaches nothing and asks nothing; nor does one
    // whose plus bubbles give back every shot but the first.
    if (!plan.oneShot && (winsInOneShot(board, plan.star, plan.colours) || level.estimate.best <= 1)) {
      why = "every board drawn is won in one shot";
      ++oneShotBoards;
      continue;
    }
    level.ballNum = ballsFor(level.estimate, plan, design);
    level.stars = starScores(level.estimate, level.ballNum, design.stars);
    if (plan.order == "exposed") level.order = exposedOrder(board, 6);
    for (int c : plan.orderColours) level.order.push_back(c);
    if (!plan.orderColours.empty()) level.order.push_back(0);
    if (!band || band->holds(level.estimate.shots)) return level;
    const double shots = std::max(level.estimate.shots, 0.1);
    const double off = shots > band->high ? std::log(shots / band->high) : std::log(band->low / shots);
    if (!closest || off < closestOff) closest = level, closestOff = off;
  }
  if (closest) return *closest;
  throw std::runtime_error("level " + std::to_string(plan.level) + " (" + plan.shape + ", " + plan.pattern + "): " + why);
}

std::vector<Level> generateLevels(const Design& design, unsigned threads) {
  auto inParallel = [threads](int count, const std::function<void(int)>& work) {
    std::atomic<int> next{0};
    std::mutex errorMutex;
    std::vector<std::string> errors;
    auto run = [&] {
      for (int i; (i = next++) < count;) {
        try {
          work(i);
        } catch (const std::exception& e) {
          std::lock_guard lock(errorMutex);
          errors.push_back(e.what());
        }
      }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < std::max(1u, threads); ++t) pool.emplace_back(run);
    run();
    for (auto& t : pool) t.join();
    if (errors.empty()) return;
    std::sort(errors.begin(), errors.end());
    std::string all;
    for (const auto& e : errors) all += (all.empty() ? "" : "\n") + e;
    throw std::runtime_error(all);
  };
  // A level's band comes from its neighbours' first draws of their plans
  // as the ranges give them, without their variants: redrawing one level
  // moves no other level's band. So the whole map is drawn even when only
  // some levels are wanted.
  const int total = design.levels;
  std::vector<Level> first(static_cast<size_t>(total));
  inParallel(total, [&](int i) {
    LevelPlan plan = planFor(design, i + 1);
    plan.variant = 0;
    first[static_cast<size_t>(i)] = generate(design, plan);
  });
  std::vector<Level> levels(static_cast<size_t>(total));
  inParallel(total, [&](int i) {
    const int n = i + 1;
    const LevelPlan plan = planFor(design, n);
    Level drawn = plan.variant == 0 ? first[static_cast<size_t>(n - 1)] : generate(design, plan);
    std::vector<double> needs;
    for (int m : neighboursOf(n, total)) needs.push_back(first[static_cast<size_t>(m - 1)].estimate.shots);
    const auto band = needBand(design, plan, median(needs));
    levels[static_cast<size_t>(i)] = !band || band->holds(drawn.estimate.shots) ? std::move(drawn) : generate(design, plan, band);
  });
  return levels;
}

std::string levelJson(const Level& level) {
  std::ostringstream out;
  auto list = [&](const auto& values) {
    out << "[";
    for (size_t i = 0; i < values.size(); ++i) out << (i ? ", " : "") << values[i];
    out << "]";
  };
  const LevelPlan& p = level.plan;
  out << "{\n";
  out << "  \"BallNum\": " << level.ballNum << ",\n";
  out << "  \"ColorNum\": " << p.colours << ",\n";
  out << "  \"Skill\": ";
  list(p.skills);
  out << ",\n  \"SkillChargeNum\": ";
  list(p.charge);
  out << ",\n  \"GameMode\": \"" << (p.star ? "Star" : "Pet") << "\",\n";
  out << "  \"GoalNum\": " << level.goalNum << ",\n";
  out << "  \"Star1Score\": " << level.stars[0] << ",\n";
  out << "  \"Star2Score\": " << level.stars[1] << ",\n";
  out << "  \"Star3Score\": " << level.stars[2] << ",\n";
  out << "  \"BubbleOrder\": ";
  list(level.order);
  out << ",\n  \"BubbleMap\": [";
  // One board row per line.
  auto codes = level.board.codes();
  size_t i = 0;
  for (int r = 1; i < codes.size(); ++r) {
    out << (r > 1 ? ",\n    " : "\n    ");
    for (int c = 1; c <= Board::colsOf(r) && i < codes.size(); ++c, ++i) out << (c > 1 ? ", " : "") << codes[i];
  }
  out << (codes.empty() ? "]\n" : "\n  ]\n");
  out << "}\n";
  return out.str();
}

LevelPlan planFor(const Design& design, int level) {
  const auto& starLevels = GameModesTable::starLevels();
  // A skill's bottle is in every level after the one whose win unlocks it.
  std::array<int, 4> skillFirst{};
  for (int s = 1; s <= 4; ++s) skillFirst[s - 1] = BoosterConfig::unlockLevel(kSkillIds[s]) + 1;
  bool star = std::binary_search(starLevels.begin(), starLevels.end(), level);
  return design.plan(level, star, Config.isHardLevel(level), skillFirst);
}

bool applyPlays(Level& level, const Plays& plays, const Design& design, std::optional<int> shots) {
  const LevelPlan& plan = level.plan;
  const std::string key = playKey(nlohmann::json::parse(levelJson(level)));
  const auto* samples = plays.samplesFor(plan.level, key);
  if (!samples) return false;
  Estimate measured = summarise(*samples);
  if (measured.wins() == 0) return false;
  level.estimate = measured;
  // The shots a person needs: the person-like bot's plays at the level's
  // win rate; the greedy bot's plays and the slack where it has none.
  const auto* person = plan.winRate > 0 && plan.balls == 0 ? plays.personFor(plan.level, key) : nullptr;
  std::optional<int> personShots = person ? shotsForWinRate(*person, plan.winRate) : std::nullopt;
  level.ballNum = personShots ? std::clamp(*personShots, floorFor(plan, design), 99) : ballsFor(measured, plan, design);
  level.measuredBalls = personShots ? level.ballNum : 0;
  if (shots && personShots) level.ballNum = *shots;
  // The play of the first seed, which CI replays, wins with a shot to
  // spare: at its last shots the launcher no longer deals a waiting bubble,
  // so a play that needs every shot can end otherwise than measured.
  const Sample& first = samples->front();
  if (first.won && plan.balls == 0) level.ballNum = std::max(level.ballNum, first.shots + 1);
  std::optional<std::array<int, 3>> stars;
  if (personShots) stars = starScoresFromPlays(*person, measured, level.ballNum, design.stars);
  level.stars = stars ? *stars : starScores(measured, level.ballNum, design.stars);
  return true;
}

namespace {

// The share of the plays won within `shots`.
double winRateWithin(const std::vector<Sample>& plays, int shots) {
  int won = 0;
  for (const auto& s : plays) won += s.won && s.shots <= shots;
  return plays.empty() ? 0 : double(won) / double(plays.size());
}

}  // namespace

void steadyShots(std::vector<Level>& levels, const Plays& plays, const Design& design) {
  const SteadyRule& rule = design.steady;
  if (rule.from == 0) return;
  const int total = static_cast<int>(levels.size());
  auto at = [&](int n) -> Level& { return levels[static_cast<size_t>(n - 1)]; };
  // What the board shows against its neighbours', which does not change.
  struct Around {
    double bubbles, colours;
  };
  std::vector<Around> around(static_cast<size_t>(total));
  for (int n = 1; n <= total; ++n) {
    std::vector<double> bubbles, colours;
    for (int m : neighboursOf(n, total)) bubbles.push_back(at(m).board.count()), colours.push_back(at(m).plan.colours);
    around[static_cast<size_t>(n - 1)] = {median(bubbles), median(colours)};
  }
  const double spread = rule.spread - 0.05;  // rounding to whole shots keeps within the spread
  std::vector<int> shots(static_cast<size_t>(total));
  std::vector<std::string> keys(static_cast<size_t>(total));
  for (int n = 1; n <= total; ++n) {
    shots[static_cast<size_t>(n - 1)] = at(n).ballNum;
    keys[static_cast<size_t>(n - 1)] = playKey(nlohmann::json::parse(levelJson(at(n))));
  }
  // A level's shots move with its neighbours', so until they are still.
  for (int pass = 0; pass < 20; ++pass) {
    bool moved = false;
    for (int n = rule.from; n <= total; ++n) {
      const Level& l = at(n);
      const LevelPlan& plan = l.plan;
      if (l.measuredBalls == 0 || plan.hard || plan.lesson) continue;
      std::vector<double> near;
      for (int m : neighboursOf(n, total)) near.push_back(shots[static_cast<size_t>(m - 1)]);
      const double m = median(near);
      const Around& a = around[static_cast<size_t>(n - 1)];
      const double bubbles = l.board.count();
      int want = l.ballNum;
      if (want < m / spread && !(bubbles <= a.bubbles * 0.8 || plan.colours < a.colours)) {
        // A board that falls in fewer shots than its neighbours' gets
        // theirs: an easier level, not a jump in the shots.
        want = static_cast<int>(std::ceil(m / spread));
      } else if (want > m * spread && !(bubbles >= a.bubbles * 1.2 || plan.colours > a.colours)) {
        // One that needs more gets fewer, as long as a person still wins
        // it nearly as often as its range asks; past that it is a board to
        // draw again, not a level to make hard.
        const int fewer = static_cast<int>(std::floor(m * spread));
        const std::string& key = keys[static_cast<size_t>(n - 1)];
        const auto* person = plays.personFor(n, key);
        const auto* greedy = plays.samplesFor(n, key);
        if (person && greedy && fewer > greedy->front().shots && winRateWithin(*person, fewer) >= plan.winRate - 0.15)
          want = fewer;
      }
      int& s = shots[static_cast<size_t>(n - 1)];
      if (s != want) s = want, moved = true;
    }
    if (!moved) break;
  }
  for (int n = rule.from; n <= total; ++n)
    if (shots[static_cast<size_t>(n - 1)] != at(n).ballNum) applyPlays(at(n), plays, design, shots[static_cast<size_t>(n - 1)]);
}

}  // namespace levelgen
