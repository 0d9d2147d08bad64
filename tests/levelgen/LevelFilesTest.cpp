// The 615 generated level files, read the way the game reads them: every
// field valid, the modes of GameModes, every bubble held when the level
// starts, goals the player can reach, each kind first at its lesson's level,
// difficulty rising, hard levels harder than their neighbours, and no
// level's shots far off its neighbours' unless its board explains them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Conf/BoosterConfig.h"
#include "Conf/Config.h"
#include "Conf/GameModes.h"
#include "Conf/TeachConfig.h"
#include "Lang/Language.h"

namespace fs = std::filesystem;

namespace {

const fs::path kLevels = fs::path(ORBALON_RES_DIR) / "Levels";
constexpr int kLevelTotal = 615;

// ---- A bubble code as the rules see it (the game's code table). ----

enum class T { Plain, Kitten, Ice, Vary, Plus, Minus, Charge, Skill, Mask, Hidden, ColourCloud, Iron, Crystal, Thorn,
               Death, Cloud, EmptySkill, Gift, Smoke, Switch, Cannon, Chain, Lock };

struct Bubble {
  T type = T::Plain;
  int colour = -1;    // 1 to 5 fixed; 9 a bag colour; 0 none
  int skill = 0;      // a skill bubble's or a charge bubble's skill
  int group = -1;     // lock group of a chain or lock
  bool on = false;    // closed mask, faded hidden bubble, open switch
};

std::optional<Bubble> decode(long long code) {
  if (code <= 0) return std::nullopt;
  Bubble b;
  long long k = code % 10000;
  long long link = code / 100000000, image = code / 1000000 % 10;
  if (code >= 10000) b.group = static_cast<int>(code / 10000 % 100);
  if (k >= 1 && k <= 1300) {
    static const T ranges[] = {T::Plain, T::Kitten, T::Ice, T::Vary, T::Plus, T::Minus, T::Charge,
                               T::Skill, T::Mask, T::Mask, T::Hidden, T::Hidden, T::ColourCloud};
    long long range = (k - 1) / 100, offset = k - range * 100;
    b.type = ranges[range];
    if (b.type == T::Skill) {
      if (offset < 1 || offset > 4) return std::nullopt;
      b.skill = static_cast<int>(offset);
      b.colour = 0;
    } else {
      if (offset >= 6 && offset <= 8) return std::nullopt;
      b.colour = offset <= 5 ? static_cast<int>(offset) : 9;
      if (offset >= 10) b.colour = 10;  // a group colour
      if (b.type == T::Charge) b.skill = b.colour;
      b.on = range == 8 || range == 10;
    }
  } else if (k >= 5000 && k <= 9999) {
    int s = static_cast<int>(k % 100), h = static_cast<int>(k / 100 % 10), t = static_cast<int>(k / 1000) - 5;
    static const T special[] = {T::Iron, T::Crystal, T::Thorn, T::Death, T::Cloud,
                                T::EmptySkill, T::Gift, T::Smoke, T::Switch, T::Cannon};
    if (s < 1 || s > 10) return std::nullopt;
    b.type = special[s - 1];
    b.colour = 0;
    if (b.type == T::Smoke && t != 0 && t != 1) return std::nullopt;
    if (b.type == T::Switch) {
      if (h != 1 && h != 2) return std::nullopt;
      b.on = h == 1;
    }
  } else {
    return std::nullopt;
  }
  if (link == 1 || link == 2) {
    if (image < 1 || image > 3) return std::nullopt;
    b.type = link == 1 ? T::Chain : T::Lock;
  }
  return b;
}

// ---- The board of a level file. ----

int colsOf(int row) { return row % 2 == 1 ? 12 : 11; }

struct Cell {
  int row, col;
  bool operator<(const Cell& o) const { return row != o.row ? row < o.row : col < o.col; }
  bool operator==(const Cell&) const = default;
};

struct Level {
  int n = 0;
  nlohmann::json json;
  int ballNum = 0, colours = 0, goal = 0;
  std::string mode;
  std::map<Cell, Bubble> cells;
  int rows = 0;

  const Bubble* at(Cell c) const {
    auto it = cells.find(c);
    return it == cells.end() ? nullptr : &it->second;
  }
  std::vector<Cell> around(Cell c) const {
    bool odd = c.row % 2 == 1;
    std::vector<Cell> out;
    for (Cell n : {Cell{c.row - 1, odd ? c.col - 1 : c.col}, Cell{c.row - 1, odd ? c.col : c.col + 1},
                   Cell{c.row + 1, odd ? c.col - 1 : c.col}, Cell{c.row + 1, odd ? c.col : c.col + 1},
                   Cell{c.row, c.col - 1}, Cell{c.row, c.col + 1}})
      if (n.row >= 1 && n.col >= 1 && n.col <= colsOf(n.row)) out.push_back(n);
    return out;
  }
  bool has(T type) const {
    for (const auto& [c, b] : cells)
      if (b.type == type) return true;
    return false;
  }
};

struct Loaded {
  std::vector<Level> levels;  // index 0 is level 1
  std::string error;          // what is wrong with a file, if anything
};

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Reads and checks one file; an error names the level and what is wrong.
std::string readLevel(int n, Level& level) {
  std::string name = "Level_" + std::to_string(n);
  auto text = readFile(kLevels / (name + ".json"));
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return name + ": not a JSON object";
  for (const char* f : {"BallNum", "ColorNum", "GoalNum", "Star1Score", "Star2Score", "Star3Score"})
    if (!json.contains(f) || !json[f].is_number_integer()) return name + ": " + f + " is not an integer";
  for (const char* f : {"Skill", "SkillChargeNum", "BubbleMap", "BubbleOrder"}) {
    if (!json.contains(f) || !json[f].is_array()) return name + ": " + f + " is not a list";
    for (const auto& v : json[f])
      if (!v.is_number_integer()) return name + ": " + f + " holds a value that is not an integer";
  }
  if (!json.contains("GameMode") || !json["GameMode"].is_string()) return name + ": GameMode is not a text";
  level.n = n;
  level.json = json;
  level.ballNum = json["BallNum"];
  level.colours = json["ColorNum"];
  level.goal = json["GoalNum"];
  level.mode = json["GameMode"];
  const auto& map = json["BubbleMap"];
  if (map.size() >= 1150) return name + ": BubbleMap too long";
  size_t i = 0;
  for (int r = 1; i < map.size(); ++r)
    for (int c = 1; c <= colsOf(r) && i < map.size(); ++c, ++i) {
      long long code = map[i];
      if (code == 0) continue;
      auto b = decode(code);
      if (!b) return name + ": cell (" + std::to_string(r) + ", " + std::to_string(c) + ") holds the invalid code " +
                     std::to_string(code);
      level.cells[{r, c}] = *b;
      level.rows = r;
    }
  for (long long code : json["BubbleOrder"].get<std::vector<long long>>())
    if (code != 0 && !decode(code)) return name + ": BubbleOrder holds the invalid code " + std::to_string(code);
  return "";
}

const Loaded& levels() {
  static const Loaded loaded = [] {
    Loaded l;
    for (int n = 1; n <= kLevelTotal; ++n) {
      Level level;
      std::string error = readLevel(n, level);
      if (!error.empty() && l.error.empty()) l.error = error;
      l.levels.push_back(level);
    }
    return l;
  }();
  return loaded;
}

const Level& level(int n) { return levels().levels[static_cast<size_t>(n - 1)]; }

bool removable(const Bubble& b) {
  return b.type != T::Iron && b.type != T::Thorn && b.type != T::Cannon && b.type != T::Death;
}

// What the top row and the clouds hold at the start: a connected part that
// reaches row 1 or a cloud and holds something besides clouds.
std::set<Cell> held(const Level& l, const std::set<Cell>& gone = {}) {
  std::set<Cell> out, seen;
  for (const auto& [start, b] : l.cells) {
    if (seen.count(start) || gone.count(start)) continue;
    std::vector<Cell> part{start};
    seen.insert(start);
    bool anchored = false, besidesClouds = false;
    for (size_t i = 0; i < part.size(); ++i) {
      const Bubble& pb = *l.at(part[i]);
      bool cloud = pb.type == T::Cloud || pb.type == T::ColourCloud;
      anchored |= part[i].row == 1 || cloud;
      besidesClouds |= !cloud;
      for (Cell n : l.around(part[i]))
        if (l.at(n) && !seen.count(n) && !gone.count(n)) seen.insert(n), part.push_back(n);
    }
    if (anchored && besidesClouds) out.insert(part.begin(), part.end());
  }
  return out;
}

// Cells a player can get at: flooding from below the board through empty
// cells and through bubbles a player can take away (a chain only when its
// group has a lock).
std::set<Cell> reachable(const Level& l) {
  std::set<int> lockedGroups;
  for (const auto& [c, b] : l.cells)
    if (b.type == T::Lock) lockedGroups.insert(b.group);
  auto passable = [&](Cell c) {
    const Bubble* b = l.at(c);
    if (!b) return true;
    if (b->type == T::Chain) return lockedGroups.count(b->group) > 0;
    return removable(*b);
  };
  std::set<Cell> seen;
  std::vector<Cell> stack;
  for (int c = 1; c <= colsOf(l.rows + 1); ++c) seen.insert({l.rows + 1, c}), stack.push_back({l.rows + 1, c});
  while (!stack.empty()) {
    Cell c = stack.back();
    stack.pop_back();
    for (Cell n : l.around(c))
      if (n.row <= l.rows + 1 && !seen.count(n) && passable(n)) seen.insert(n), stack.push_back(n);
  }
  return seen;
}

// The first level holding a bubble for which `is` answers true.
template <class Pred>
int firstLevel(Pred is) {
  for (int n = 1; n <= kLevelTotal; ++n)
    for (const auto& [c, b] : level(n).cells)
      if (is(b)) return n;
  return 0;
}

class LevelFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Config.reset();
    GameModes.init();
    gLanguage.reset();
    gTeachConfig = TeachConfig::create();
  }
  void SetUp() override { ASSERT_EQ(levels().error, "") << "a level file the game would refuse"; }
};

TEST_F(LevelFiles, EveryFieldHoldsAValueTheGameCanPlay) {
  for (int n = 1; n <= kLevelTotal; ++n) {
    const Level& l = level(n);
    SCOPED_TRACE("level " + std::to_string(n));
    EXPECT_GE(l.colours, 1);
    EXPECT_LE(l.colours, 5);
    EXPECT_GT(l.ballNum, 0);
    ASSERT_EQ(l.json["Skill"].size(), 4u);
    ASSERT_EQ(l.json["SkillChargeNum"].size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_GT(l.json["SkillChargeNum"][i].get<int>(), 0);
    EXPECT_EQ(l.mode, GameModes.mode(n));
    int s1 = l.json["Star1Score"], s2 = l.json["Star2Score"], s3 = l.json["Star3Score"];
    EXPECT_LT(0, s1);
    EXPECT_LT(s1, s2);
    EXPECT_LT(s2, s3);
    EXPECT_FALSE(l.cells.empty());
  }
}

TEST_F(LevelFiles, EveryBubbleHangsFromTheTopRowOrACloudAtTheStart) {
  for (int n = 1; n <= kLevelTotal; ++n) {
    const Level& l = level(n);
    auto hold = held(l);
    for (const auto& [c, b] : l.cells)
      EXPECT_TRUE(hold.count(c)) << "level " << n << ": cell (" << c.row << ", " << c.col << ") hangs from nothing";
  }
}

TEST_F(LevelFiles, ColoursAndLinksAreOnesTheRulesCanResolve) {
  for (int n = 1; n <= kLevelTotal; ++n) {
    const Level& l = level(n);
    SCOPED_TRACE("level " + std::to_string(n));
    std::map<int, int> locks, chains;
    for (const auto& [c, b] : l.cells) {
      // A fixed colour beyond the level's colours could never be dealt to
      // the launcher, and can stall the colour bag.
      if (b.colour >= 1 && b.colour <= 5) {
        EXPECT_LE(b.colour, l.colours) << "cell (" << c.row << ", " << c.col << ")";
      }
      if (b.type == T::Charge) {
        EXPECT_EQ(l.json["Skill"][b.skill - 1].get<int>(), 1) << "a charge bubble of a missing skill";
      }
      if (b.type == T::Lock) ++locks[b.group];
      if (b.type == T::Chain) ++chains[b.group];
    }
    // Vary bubbles redraw a colour that differs from the old one.
    if (l.has(T::Vary)) {
      EXPECT_GE(l.colours, 2);
    }
    // Every chain can be broken: its group has a lock, joined to it.
    for (const auto& [group, pieces] : chains) {
      EXPECT_EQ(locks[group], 1) << "chain group " << group;
      std::set<Cell> members, linked;
      Cell lock{0, 0};
      for (const auto& [c, b] : l.cells) {
        if (b.group != group) continue;
        members.insert(c);
        if (b.type == T::Lock) lock = c;
      }
      std::vector<Cell> stack{lock};
      linked.insert(lock);
      while (!stack.empty()) {
        Cell c = stack.back();
        stack.pop_back();
        for (Cell m : l.around(c))
          if (members.count(m) && !linked.count(m)) linked.insert(m), stack.push_back(m);
      }
      EXPECT_EQ(linked.size(), members.size()) << "chain group " << group << " has pieces away from its lock";
    }
    for (long long code : l.json["BubbleOrder"].get<std::vector<long long>>())
      if (code > 0 && code <= 5) {
        EXPECT_LE(code, l.colours);
      }
  }
}

TEST_F(LevelFiles, GoalIsEveryKittenOrRowOneStarAndAllCanBeReached) {
  for (int n = 1; n <= kLevelTotal; ++n) {
    const Level& l = level(n);
    SCOPED_TRACE("level " + std::to_string(n));
    auto open = reachable(l);
    // Taking away everything a player can reach leaves what it held free.
    std::set<Cell> gone;
    for (const auto& [c, b] : l.cells)
      if (open.count(c)) gone.insert(c);
    auto stillHeld = held(l, gone);
    int goal = 0;
    for (const auto& [c, b] : l.cells) {
      bool target = l.mode == "Pet" ? b.type == T::Kitten : c.row == 1;
      if (!target) continue;
      ++goal;
      if (l.mode == "Star") {
        // A star is collected only when its bubble is removed.
        EXPECT_NE(b.type, T::Kitten);
        EXPECT_TRUE(removable(b) && b.type != T::Smoke && b.type != T::Gift && b.type != T::EmptySkill &&
                    b.type != T::Chain)
            << "a star on a bubble that never collects it, column " << c.col;
      }
      bool touched = open.count(c) > 0;
      for (Cell m : l.around(c)) touched |= open.count(m) && !l.at(m);
      EXPECT_TRUE(touched || !stillHeld.count(c)) << "cell (" << c.row << ", " << c.col << ") out of reach";
    }
    EXPECT_GT(goal, 0);
    EXPECT_EQ(l.goal, goal);
  }
}

TEST_F(LevelFiles, EachKindFirstAppearsAtTheLevelWhoseLessonTeachesIt) {
  struct Lesson {
    const char* name;
    int level;
    std::function<bool(const Bubble&)> is;
  };
  auto type = [](T t) { return [t](const Bubble& b) { return b.type == t; }; };
  auto skill = [](int s) { return [s](const Bubble& b) { return b.type == T::Skill && b.skill == s; }; };
  const Lesson lessons[] = {
      {"kitten", 1, type(T::Kitten)},     {"skill bubble", 6, type(T::Skill)}, {"iron", 10, type(T::Iron)},
      {"crystal", 21, type(T::Crystal)},   {"thorn", 31, type(T::Thorn)}, {"vary", 46, type(T::Vary)},
      {"ice", 61, type(T::Ice)},           {"lock", 76, type(T::Lock)},   {"chain", 76, type(T::Chain)},
      {"minus", 91, type(T::Minus)},       {"plus", 106, type(T::Plus)},  {"death", 121, type(T::Death)},
      {"cloud", 151, type(T::Cloud)},      {"charge", 181, type(T::Charge)},
      {"empty skill", 211, type(T::EmptySkill)}, {"gift", 241, type(T::Gift)}, {"smoke", 286, type(T::Smoke)},
      {"switch", 331, type(T::Switch)},    {"mask", 391, type(T::Mask)},  {"cannon", 451, type(T::Cannon)},
      {"hidden", 511, type(T::Hidden)},    {"colour cloud", 571, type(T::ColourCloud)},
  };
  for (const auto& lesson : lessons) {
    EXPECT_EQ(firstLevel(lesson.is), lesson.level) << lesson.name;
    // The level shows a picture lesson (the kittens' stands at level 2).
    if (lesson.level > 1) {
      EXPECT_NE(gTeachConfig.graphTeach(std::to_string(lesson.level)), nullptr) << lesson.name;
    }
  }

  // A skill's own bubbles come no earlier than its bottle's lesson.
  EXPECT_EQ(firstLevel(skill(1)), 6);
  EXPECT_GE(firstLevel(skill(4)), 8);
  EXPECT_GE(firstLevel(skill(3)), 14);
  EXPECT_GE(firstLevel(skill(2)), 16);

  // Each skill's bottle is in the level after the one whose win unlocks it
  // and in every level after; the bottle lessons find their colour on the
  // board.
  for (int s = 1; s <= 4; ++s) {
    int first = BoosterConfig::unlockLevel(kSkillIds[s]) + 1;
    for (int n = 1; n <= kLevelTotal; ++n)
      EXPECT_EQ(level(n).json["Skill"][s - 1].get<int>(), n >= first ? 1 : 0) << kSkillIds[s] << " in level " << n;
    int reds = 0;
    for (const auto& [c, b] : level(first).cells) reds += b.colour == s;
    EXPECT_GE(reds, 10) << "the " << kSkillIds[s] << " lesson's colour";
  }
  // The fire lesson points at its fire bubble in row 27, column 8.
  const Bubble* fire = level(6).at({27, 8});
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->type, T::Skill);
  EXPECT_EQ(fire->skill, 1);
}

TEST_F(LevelFiles, DifficultyRisesAlongTheMapAndHardLevelsStandOut) {
  auto size = [](const Level& l) { return static_cast<double>(l.cells.size()); };
  // By thirds of the map: more bubbles, more colours, bigger goals in
  // "Pet" levels.
  auto third = [&](int part, auto measure) {
    double sum = 0;
    int count = 0;
    for (int n = part * 205 + 1; n <= (part + 1) * 205; ++n) {
      double v = measure(level(n));
      if (v >= 0) sum += v, ++count;
    }
    return sum / count;
  };
  auto colours = [](const Level& l) { return double(l.colours); };
  auto kittens = [](const Level& l) { return l.mode == "Pet" ? double(l.goal) : -1.0; };
  for (auto measure : std::vector<std::function<double(const Level&)>>{size, colours, kittens}) {
    EXPECT_LT(third(0, measure), third(1, measure));
    EXPECT_LE(third(1, measure), third(2, measure));
  }
  EXPECT_LT(third(1, size), third(2, size));

  // A hard level is no smaller, has no fewer colours and (in "Pet") a
  // bigger goal than the middle of its ordinary neighbours.
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  for (int hard : Config.HardLevels) {
    std::vector<double> sizes, colourCounts, goals;
    for (int n = std::max(1, hard - 5); n <= std::min(kLevelTotal, hard + 5); ++n) {
      if (Config.isHardLevel(n)) continue;
      sizes.push_back(size(level(n)));
      colourCounts.push_back(level(n).colours);
      if (level(n).mode == "Pet" && level(hard).mode == "Pet") goals.push_back(level(n).goal);
    }
    const Level& h = level(hard);
    EXPECT_GE(size(h), median(sizes)) << "hard level " << hard;
    EXPECT_GE(h.colours, median(colourCounts)) << "hard level " << hard;
    if (!goals.empty()) {
      EXPECT_GT(h.goal, median(goals)) << "hard level " << hard;
    }
  }
}

// A level's shots against those of the ten levels around it (five on each
// side, shifted at the ends of the map): BallNum more than half again the
// neighbours' median, or below two thirds of it, is far off. More shots
// are for a harder board: a fifth more bubbles than the neighbours'
// median, more colours or more special kinds than theirs, or a level
// marked hard. Fewer shots are for an easier board (a fifth fewer bubbles,
// fewer colours or kinds) or a level marked hard. A lesson's board is made
// for its lesson, not for its range. Anything else is a level whose shots
// jump with nothing on the board to show for it.
struct Neighbourhood {
  double shots, bubbles, colours, kinds;
};

int specialKinds(const Level& l) {
  std::set<T> kinds;
  for (const auto& [c, b] : l.cells)
    if (b.type != T::Plain && b.type != T::Kitten) kinds.insert(b.type);
  return static_cast<int>(kinds.size());
}

Neighbourhood around(int n) {
  const int first = std::clamp(n - 5, 1, kLevelTotal - 10);
  std::vector<double> shots, bubbles, colours, kinds;
  for (int m = first; m <= first + 10; ++m) {
    if (m == n) continue;
    shots.push_back(level(m).ballNum);
    bubbles.push_back(static_cast<double>(level(m).cells.size()));
    colours.push_back(level(m).colours);
    kinds.push_back(specialKinds(level(m)));
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2;
  };
  return {median(shots), median(bubbles), median(colours), median(kinds)};
}

TEST_F(LevelFiles, NoLevelsShotsAreFarOffItsNeighboursWithoutItsBoardToShowForIt) {
  std::ostringstream found;
  int count = 0;
  for (int n = 1; n <= kLevelTotal; ++n) {
    const Level& l = level(n);
    const Neighbourhood near = around(n);
    const double bubbles = static_cast<double>(l.cells.size());
    const int kinds = specialKinds(l);
    const bool apart = Config.isHardLevel(n) || gTeachConfig.graphTeach(std::to_string(n)) != nullptr;
    const bool harder = apart || bubbles >= near.bubbles * 1.2 || l.colours > near.colours || kinds > near.kinds;
    const bool easier = apart || bubbles <= near.bubbles * 0.8 || l.colours < near.colours || kinds < near.kinds;
    const bool above = l.ballNum > near.shots * 1.5, below = l.ballNum < near.shots / 1.5;
    if ((above && !harder) || (below && !easier)) {
      ++count;
      found << "\n  level " << n << ": " << l.ballNum << " shots, its neighbours' median " << near.shots << "; "
            << bubbles << " bubbles (" << near.bubbles << "), " << l.colours << " colours (" << near.colours << "), "
            << kinds << " kinds (" << near.kinds << ")";
    }
  }
  EXPECT_EQ(count, 0) << "levels whose shots are far off their neighbours' with a board like theirs:" << found.str();
}

}  // namespace
