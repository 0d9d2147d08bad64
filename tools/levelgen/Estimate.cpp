/*
 * Plays a board with a simulated greedy player, then turns sets of plays into a shot count and
 * three star scores. A Play owns a copy of the board and repeats turn(), which picks a colour and
 * a cell, has land() apply the shot and update() move the specials, until the goal is met or the
 * shot cap is reached. estimate() runs its plays on one shared Rng, so results depend on the order
 * of the draws. summarise() condenses samples for starScores(), while shotsForWinRate() and
 * starScoresFromPlays() read the samples themselves. Both score functions end in ordered(), which
 * keeps the three thresholds apart.
 */
#include "Estimate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace levelgen {

namespace {

// Ends plays that can no longer win, such as one with no open spot left, where the board would
// stay the same for ever.
constexpr int kShotCap = 200;
constexpr int kBucketPoints = 250;  // a fallen bubble, between the outer slots' 100 and the middle's 500

// Kinds that join a colour match (a lock joins but the search stops there).
bool matches(const Cell& c, int colour) {
  // A chained bubble stays out of matches until take() removes the lock of its link group and
  // clears the chain.
  if (c.colour != colour || c.link == Link::Chain) return false;
  switch (c.kind) {
    case Kind::Plain:
    case Kind::Kitten:
    case Kind::Ice:
    case Kind::Vary:
    case Kind::Plus:
    case Kind::Minus:
    case Kind::Charge:
    case Kind::MaskOpen:
    case Kind::HiddenShown:
    case Kind::ColourCloud: return true;
    default: return false;
  }
}

int popPoints(const Cell& c) {
  // Tested before the kind, so a locked kitten scores 100 here, not 500.
  if (c.link == Link::Lock) return 100;
  switch (c.kind) {
    case Kind::Kitten: return 500;
    case Kind::Ice:
    case Kind::Vary: return 30;
    case Kind::Plus:
    case Kind::Minus:
    case Kind::Charge: return 20;
    case Kind::MaskOpen:
    case Kind::HiddenShown:
    case Kind::ColourCloud:
    case Kind::Cloud: return 50;
    default: return 10;
  }
}

// Kinds that count as bubbles left on the board for the end of a level.
bool counts(Kind k) {
  switch (k) {
    case Kind::Iron:
    case Kind::Death:
    case Kind::Thorn:
    case Kind::Cannon:
    case Kind::Switch:
    case Kind::ColourCloud:
    case Kind::Cloud:
    case Kind::Empty: return false;
    default: return true;
  }
}

// One play of one board. The board is a copy that the play may wreck, but rng_ is a reference:
// copies of a Play draw from the same generator, which must outlive them.
class Play {
 public:
  Play(const Board& board, bool star, int colours, Rng& rng) : board_(board), star_(star), colours_(colours), rng_(rng) {
    // Leaves empty rows under the lowest bubble, so that shots can land below it; update()
    // restores this margin as the board grows.
    board_.setRows(board_.lowestRow() + 2);
    for (int c = 1; c <= 12; ++c)
      if (star_ && board_.occupied({1, c})) starCells_.insert({1, c});
    kittens_ = board_.count(Kind::Kitten);
  }

  Sample run() {
    Sample s;
    while (!done()) {
      // A play stopped by the cap is returned as lost, with shots and score still 0.
      if (fired_ >= kShotCap) return s;
      turn();
    }
    s.won = true;
    s.shots = peak_;
    // What is left falls into the buckets at the win.
    int left = 0;
    for (auto c : board_.filled()) left += board_.at(c).kind != Kind::Cloud && board_.at(c).kind != Kind::ColourCloud;
    s.score = static_cast<int>(score_ + static_cast<long long>(left) * kBucketPoints);
    return s;
  }

 private:
  bool done() const {
    if (!star_) return kittens_ == 0;
    if (starCells_.empty()) return true;
    // The other way to win in star mode: stars may remain, as long as nothing that counts() is on
    // the board.
    for (auto c : board_.filled())
      if (counts(board_.at(c).kind)) return false;
    return true;
  }

  std::vector<int> present() const {
    std::set<int> colours;
    for (auto c : board_.filled()) {
      const Cell& cell = board_.at(c);
      if (coloured(cell.kind) && cell.colour >= 1 && cell.colour <= 5) colours.insert(cell.colour);
    }
    return std::vector<int>(colours.begin(), colours.end());
  }

  // The cells of `colour` a shot at `spot` bursts (the shot itself not counted).
  std::vector<CellRef> group(CellRef spot, int colour) const {
    // Breadth-first search from the landing cell. The spot is queue[0] and never enters `out`, so
    // a result of two cells means a match of three with the shot.
    std::vector<CellRef> out, queue{spot};
    std::set<CellRef> seen{spot};
    for (size_t i = 0; i < queue.size(); ++i) {
      CellRef c = queue[i];
      if (i > 0 && board_.at(c).link == Link::Lock) continue;  // a lock joins but is not passed
      for (auto n : board_.neighbours(c)) {
        if (seen.count(n) || !matches(board_.at(n), colour)) continue;
        seen.insert(n);
        queue.push_back(n);
        out.push_back(n);
      }
    }
    return out;
  }

  // Cells that would fall once `gone` leave the board.
  int wouldFall(const std::vector<CellRef>& gone, int& kittens) const {
    // Works on a copy, so that turn() can weigh a shot without making it. `kittens` covers those
    // that fall, not those in `gone`; the caller adds these itself.
    Board after = board_;
    for (auto c : gone) after.at(c) = Cell{};
    auto held = after.held();
    int n = 0;
    kittens = 0;
    for (auto c : after.filled())
      if (!held[c.row][c.col]) {
        ++n;
        kittens += after.at(c).kind == Kind::Kitten;
      }
    return n;
  }

  // Spots beside a death or thorn bubble, or a switch whose setting is 1, are never aimed at. A
  // switch alternates in update(), so its neighbours can be open again a turn later.
  bool hazard(CellRef spot) const {
    for (auto n : board_.neighbours(spot)) {
      const Cell& c = board_.at(n);
      if (c.kind == Kind::Death || c.kind == Kind::Thorn || (c.kind == Kind::Switch && c.setting == 1)) return true;
    }
    return false;
  }

 public:
  // Whether one shot of some colour at some open spot wins at once.
  bool oneShotWins() const {
    std::vector<int> colours = present();
    for (auto spot : spots())
      for (int colour : colours) {
        // Each trial starts from a fresh copy, since land() changes the board, the goal counters
        // and the score. land() draws no random numbers, so the shared generator is left as it
        // was.
        Play trial = *this;
        auto g = trial.group(spot, colour);
        if (g.size() < 2) g.clear();
        trial.land(spot, colour, g);
        if (trial.done()) return true;
      }
    return false;
  }

  // The open cells beside the board a shot can land in.
  std::vector<CellRef> spots() const {
    // HiddenFaded cells let a shot through here, while the occupied() test below still decides
    // where it may stop.
    auto open = board_.open([](const Cell& c) { return c.kind == Kind::HiddenFaded; });
    std::vector<CellRef> out;
    int lowest = board_.lowestRow();
    for (int r = 1; r <= std::min(lowest + 1, board_.rows()); ++r)
      for (int c = 1; c <= Board::colsOf(r); ++c) {
        CellRef at{r, c};
        if (!open[r][c] || board_.occupied(at) || hazard(at)) continue;
        // Row 1 needs no neighbour: a shot sticks to the top of the board.
        bool touches = r == 1;
        for (auto n : board_.neighbours(at)) touches |= board_.occupied(n);
        if (touches) out.push_back(at);
      }
    return out;
  }

 private:
  void turn() {
    std::vector<CellRef> spots = this->spots();
    std::vector<int> colours = present();
    // With no coloured bubble left the deal falls back on the level's colours, as pick() needs
    // something to choose from.
    if (colours.empty())
      for (int k = 1; k <= colours_; ++k) colours.push_back(k);
    int dealt[2] = {rng_.pick(colours), rng_.pick(colours)};

    double best = -1e9;
    CellRef bestSpot{0, 0};
    int bestColour = dealt[0];
    std::vector<CellRef> bestGroup;
    std::map<std::pair<CellRef, int>, double> tried;  // one evaluation per group
    for (int colour : dealt)
      for (auto spot : spots) {
        auto g = group(spot, colour);
        double value;
        if (g.size() >= 2) {
          // wouldFall() copies the whole board, so a value is stored under the group's smallest
          // cell and the colour, and later spots with the same key reuse it.
          CellRef key = *std::min_element(g.begin(), g.end());
          auto it = tried.find({key, colour});
          if (it != tried.end()) {
            value = it->second;
          } else {
            int kittens = 0;
            int fall = wouldFall(g, kittens);
            int goal = 0;
            for (auto c : g) goal += board_.at(c).kind == Kind::Kitten || starCells_.count(c);
            // Goal cells weigh 8 on top of their 1 as bubbles: a group of three with one kitten
            // that drops two plain bubbles is worth 10 + 3 + 2 + 8 = 23. A burst starts at 12,
            // well above what building towards a pair gives on a board of ordinary height.
            value = 10 + g.size() + fall + 8.0 * (goal + kittens);
            tried[{key, colour}] = value;
          }
        } else {
          // Nothing bursts: build towards a pair, low on the board.
          value = 2.0 * g.size() + spot.row * 0.05;
        }
        // A small random part varies the choice between near-equal shots, so that repeated runs of
        // one board differ.
        value += rng_.unit() * 0.5;
        if (value > best) best = value, bestSpot = spot, bestColour = colour, bestGroup = g.size() >= 2 ? g : std::vector<CellRef>{};
      }
    ++fired_;
    // Taken before the shot lands, so bubbles it gains cannot pay for itself. With a plus burst by
    // shot 3 of 5, the balance runs 1, 2, 3, 2, 3 and the peak is 3.
    peak_ = std::max(peak_, fired_ - gained_);
    if (bestSpot.row == 0) {
      combo_ = 0;
      return;  // no spot: the shot is lost
    }
    land(bestSpot, bestColour, bestGroup);
    update();
  }

  // Removes a cell and settles what it was worth. All reads of `cell` must come before it is
  // cleared, and kittens_, gained_ and starCells_ must be kept in step here because done() and the
  // peak rely on them.
  void take(CellRef c, std::vector<CellRef>& removed) {
    Cell& cell = board_.at(c);
    if (cell.kind == Kind::Kitten) --kittens_;
    if (cell.kind == Kind::Plus) gained_ += 2;
    if (cell.kind == Kind::Minus) gained_ -= 2;
    // With the 10 points of a plain bubble this makes 500 for a star; the combo does not multiply
    // the 490.
    if (starCells_.erase(c)) score_ += 490;
    score_ += popPoints(cell) * (1 + combo_);
    if (cell.link == Link::Lock) {
      int group = cell.linkGroup;
      for (auto o : board_.filled())
        if (board_.at(o).link == Link::Chain && board_.at(o).linkGroup == group) board_.at(o).link = Link::None;
    }
    cell = Cell{};
    removed.push_back(c);
  }

  // Applies one shot, in an order that matters: the bubble is placed, its neighbours react, the
  // match or skill clears cells, and then the support check finds what falls. `g` must be empty
  // when the shot makes no match.
  void land(CellRef spot, int colour, const std::vector<CellRef>& g) {
    Cell shot;
    shot.kind = Kind::Plain;
    shot.colour = colour;
    board_.at(spot) = shot;
    std::vector<CellRef> removed;
    // Clouds, smoke and drains beside the landing are set off.
    for (auto n : board_.neighbours(spot)) {
      Kind k = board_.at(n).kind;
      if (k == Kind::Cloud || k == Kind::Smoke || k == Kind::EmptySkill) take(n, removed);
    }
    // A shot beside a skill bubble sets the skill off in place of a match.
    std::vector<CellRef> skills;
    for (auto n : board_.neighbours(spot))
      if (board_.at(n).kind == Kind::Skill) skills.push_back(n);
    if (!skills.empty()) {
      setOff(skills, removed);
      take(spot, removed);
    }
    bool burst = skills.empty() && !g.empty();
    if (burst) {
      for (auto c : g) {
        Cell& cell = board_.at(c);
        if (cell.kind == Kind::Ice) {
          // Ice earns nothing now but still counts towards the size of the match; as a plain
          // bubble it can burst in a later shot or fall in this one.
          cell.kind = Kind::Plain;  // the ice melts, the bubble stays
          continue;
        }
        take(c, removed);
      }
      take(spot, removed);
      // Crystals and gifts beside the burst.
      for (auto c : removed)
        for (auto n : board_.neighbours(c)) {
          // Both are converted, not removed, so they take the shot's colour and wait for a later
          // match.
          Cell& near = board_.at(n);
          if (near.kind == Kind::Crystal) near.kind = Kind::Plain, near.colour = colour, score_ += 30;
          if (near.kind == Kind::Gift) near.kind = Kind::Plus, near.colour = colour, score_ += 30;
        }
    }
    // What nothing holds any more falls.
    auto held = board_.held();
    // Fallen cells bypass take(): a falling plus or minus bubble leaves the launcher count alone,
    // and a falling kitten must be subtracted here.
    for (auto c : board_.filled()) {
      if (held[c.row][c.col]) continue;
      Cell& cell = board_.at(c);
      if (cell.kind == Kind::Kitten) --kittens_, score_ += 500 * (1 + combo_);
      else if (cell.link != Link::None) score_ += 100 * (1 + combo_) + kBucketPoints;
      else if (!holds(cell.kind) && cell.kind != Kind::HiddenFaded) score_ += kBucketPoints;
      cell = Cell{};
    }
    // Raised after scoring, so the first burst of a streak pays once and the next double: three
    // plain bubbles give 30, then 60. A shot without a colour match resets it.
    combo_ = burst ? combo_ + 1 : 0;
  }

  // The skill bubbles' blasts, and those of the skill bubbles they reach:
  // fire the two rings around it, wind a stripe up its column to six rows
  // above, ice its row, flash the two rings, turned to one colour and
  // matched (here: taken like the fire's).
  void setOff(std::vector<CellRef> queue, std::vector<CellRef>& removed) {
    std::set<CellRef> done;
    for (size_t i = 0; i < queue.size(); ++i) {
      // Copied, not referenced, because push_back below may move the queue's storage.
      CellRef at = queue[i];
      if (done.count(at) || board_.at(at).kind != Kind::Skill) continue;
      done.insert(at);
      // For a skill bubble the colour field holds the skill's number.
      int skill = board_.at(at).colour;
      std::vector<CellRef> reach;
      if (skill == 1 || skill == 2) {
        for (auto n : board_.neighbours(at)) {
          reach.push_back(n);
          for (auto m : board_.neighbours(n)) reach.push_back(m);
        }
      } else if (skill == 3) {
        for (int c = 1; c <= Board::colsOf(at.row); ++c) reach.push_back({at.row, c});
      } else if (skill == 4) {
        // Rows of different width are offset by half a cell, so the stripe takes two cells there:
        // from column 4 of a 12-wide row, columns 3 and 4 of a narrower one; from column 4 of a
        // narrower row, columns 4 and 5 of a wide one.
        const bool wide = Board::colsOf(at.row) == 12;
        for (int r = std::max(1, at.row - 6); r <= at.row + 1; ++r) {
          reach.push_back({r, at.col});
          if ((Board::colsOf(r) == 12) != wide) reach.push_back({r, wide ? at.col - 1 : at.col + 1});
        }
      }
      board_.at(at) = Cell{};
      removed.push_back(at);
      for (auto c : reach) {
        // `reach` can hold duplicates and cells off the board; an already emptied cell fails
        // occupied(), so it is not scored again.
        if (!board_.inside(c) || c == at || !board_.occupied(c)) continue;
        Kind k = board_.at(c).kind;
        if (k == Kind::Skill) queue.push_back(c);
        else if (removable(k) && k != Kind::HiddenFaded) take(c, removed);
      }
    }
  }

  // The specials' own turn.
  void update() {
    ++turns_;
    std::vector<int> colours = present();
    for (auto c : board_.filled()) {
      Cell& cell = board_.at(c);
      switch (cell.kind) {
        case Kind::Vary:
          // The step is at least 1 and below colours_, so the colour always changes: with 4
          // colours, colour 3 and a draw of 2 give 1 + (2 + 2) % 4 = 1. One colour leaves nothing
          // to change to.
          if (colours_ > 1) cell.colour = 1 + (cell.colour - 1 + rng_.range(1, colours_ - 1)) % colours_;
          break;
        case Kind::MaskClosed: cell.kind = Kind::MaskOpen; break;
        case Kind::MaskOpen: cell.kind = Kind::MaskClosed; break;
        case Kind::HiddenFaded: cell.kind = Kind::HiddenShown; break;
        case Kind::HiddenShown: cell.kind = Kind::HiddenFaded; break;
        // Swaps settings 1 and 2; hazard() avoids setting 1.
        case Kind::Switch: cell.setting = 3 - cell.setting; break;
        case Kind::Cannon:
          // Every second turn a cannon adds one plain bubble, in the first free neighbour beside
          // or below it.
          if (turns_ % 2 == 0 && !colours.empty())
            for (auto n : board_.neighbours(c))
              if (!board_.occupied(n) && n.row >= c.row) {
                Cell fresh;
                fresh.kind = Kind::Plain;
                fresh.colour = rng_.pick(colours);
                board_.at(n) = fresh;
                break;
              }
          break;
        default: break;
      }
    }
    if (board_.lowestRow() + 2 > board_.rows()) board_.setRows(board_.lowestRow() + 2);
  }

  Board board_;
  bool star_;
  int colours_;
  Rng& rng_;
  std::set<CellRef> starCells_;
  int kittens_ = 0;
  int fired_ = 0, gained_ = 0, peak_ = 0, turns_ = 0, combo_ = 0;
  long long score_ = 0;
};

int roundTo(double v, int step) { return static_cast<int>(std::lround(v / step)) * step; }

// Rounds to `step` and forces a strict rise of at least one step: {40, 45, 300} with step 100
// becomes {100, 200, 300}. `step` must be positive.
std::array<int, 3> ordered(std::array<double, 3> s, int step) {
  std::array<int, 3> out{};
  out[0] = std::max(step, roundTo(s[0], step));
  out[1] = std::max(out[0] + step, roundTo(s[1], step));
  out[2] = std::max(out[1] + step, roundTo(s[2], step));
  return out;
}

}  // namespace

int Estimate::wins() const {
  int n = 0;
  for (const auto& s : samples) n += s.won;
  return n;
}

// Lost plays stay in the samples but add nothing to the figures, which remain 0 when no play won.
// Wins at 18, 20 and 28 shots have mean 22 and worst 28, so shots is 25 and best 18.
Estimate summarise(std::vector<Sample> samples) {
  Estimate e;
  e.samples = std::move(samples);
  double total = 0, worst = 0, points = 0;
  for (const auto& s : e.samples) {
    if (!s.won) continue;
    total += s.shots;
    worst = std::max(worst, double(s.shots));
    e.best = e.best ? std::min(e.best, s.shots) : s.shots;
    points += s.score;
  }
  if (int wins = e.wins(); wins > 0) {
    e.shots = (total / wins + worst) / 2;
    e.score = points / wins;
  }
  return e;
}

bool winsInOneShot(const Board& board, bool star, int colours) {
  // The constructor wants a generator, but the one-shot test draws nothing, so the seed has no
  // effect.
  Rng unused(1);
  return Play(board, star, colours, unused).oneShotWins();
}

Estimate estimate(const Board& board, bool star, int colours, int runs, Rng& rng) {
  std::vector<Sample> samples;
  for (int i = 0; i < runs; ++i) samples.push_back(Play(board, star, colours, rng).run());
  return summarise(std::move(samples));
}

// The n-th bubble left is worth n thousand: 3 left give 1000 + 2000 + 3000 = 6000. A negative
// count gives 0.
long long bonusPoints(int left) {
  left = std::max(0, left);
  return 1000LL * left * (left + 1) / 2;
}

std::array<int, 3> starScores(const Estimate& e, int ballNum, const StarRule& rule) {
  double spare = std::max(0.0, ballNum - e.shots);
  // With 40 balls, 20 estimated shots and the default shares, two stars ask for 7 left (28000
  // bonus points) and three for 14 (105000). As summarise() never puts best above shots, the cap
  // on its estimates bites just for a share above 1.
  long three = std::min(std::lround(rule.threeLeft * spare), static_cast<long>(std::max(0, ballNum - e.best)));
  return ordered({rule.one * e.score, e.score + double(bonusPoints(static_cast<int>(std::lround(rule.twoLeft * spare)))),
                  e.score + double(bonusPoints(static_cast<int>(three)))},
                 rule.round);
}

std::optional<int> shotsForWinRate(const std::vector<Sample>& plays, double winRate) {
  std::vector<int> shots;
  int worst = 0;
  for (const auto& s : plays) {
    if (!s.won && s.shots < kMeasureShots) continue;
    // A play that used up its shots sorts behind every win, so it weighs on the rate without
    // supplying a shot count.
    shots.push_back(s.won ? s.shots : std::numeric_limits<int>::max());
    if (s.won) worst = std::max(worst, s.shots);
  }
  if (worst == 0) return std::nullopt;
  std::sort(shots.begin(), shots.end());
  // Wins at 12, 15 and 18 plus one play out of shots make four: a rate of 0.75 asks for the third,
  // 18; 0.9 asks for the fourth, which is no win, so the worst win's 18 is returned. The 1e-9
  // stops rounding error from asking for one play more, and the clamp makes rate 0 mean one win.
  const size_t wins = std::clamp<size_t>(static_cast<size_t>(std::ceil(winRate * double(shots.size()) - 1e-9)), 1,
                                         shots.size());
  const int need = shots[wins - 1];
  return need == std::numeric_limits<int>::max() ? worst : need;
}

std::optional<std::array<int, 3>> starScoresFromPlays(const std::vector<Sample>& person, const Estimate& greedy,
                                                       int ballNum, const StarRule& rule) {
  std::vector<int> shots;
  double points = 0;
  for (const auto& s : person)
    if (s.won && s.shots <= ballNum) {
      shots.push_back(s.shots);
      points += s.score;
    }
  if (shots.empty()) return std::nullopt;
  std::sort(shots.begin(), shots.end());
  const double score = points / double(shots.size());
  // The upper median for an even count: 10, 14, 16, 20 gives 16.
  const int usual = shots[shots.size() / 2];
  // Good play: the greedy bot's mean shots (the person-like bot's best
  // when the greedy bot has no win).
  double exact = 0;
  int greedyWins = 0;
  for (const auto& s : greedy.samples)
    if (s.won) exact += s.shots, ++greedyWins;
  const int good = greedyWins ? static_cast<int>(std::lround(exact / greedyWins)) : shots.front();
  // With 30 balls, a usual win of 22 and a good one of 18, the bonuses are for 8 and 12 left:
  // 36000 and 78000. If the greedy mean is no better than the usual win, or exceeds ballNum,
  // ordered() still lifts the third score above the second.
  return ordered({rule.one * score, score + double(bonusPoints(ballNum - usual)),
                  score + double(bonusPoints(ballNum - good))},
                 rule.round);
}

}  // namespace levelgen
