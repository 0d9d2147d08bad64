#pragma once
// The design description (assets/levels/design.json, see the README beside
// this file) and what it resolves to for one level: its figure, colours,
// size, goal, the kinds it shows and how many shots it grants.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Board.h"

namespace levelgen {

// A kind a design names: its name in the design, the board kind, and the
// level whose lesson teaches it (the first level that may hold it).
struct KindInfo {
  std::string name;
  int first = 1;
  std::string place;  // where the generator puts it (see the README)
};

// A cell the design fixes by hand.
struct FixedCell {
  int row = 0, col = 0;
  std::string kind;  // a kind name, or "fire", "flash", "ice", "wind" for a skill bubble
  int colour = 0;    // 0: the pattern's colour there
};

// Everything the generator needs to build one level.
struct LevelPlan {
  int level = 0;
  bool hard = false;
  bool star = false;  // "Star" mode, else "Pet"
  std::string shape, pattern;
  int rows = 8;
  int colours = 3;
  double patch = 4;
  double noise = 0;
  int goal = 3;        // kittens, or stars in row 1
  double depth = 0.8;  // where the kittens sit: 0 the top of the figure, 1 its bottom
  double slack = 1.5;  // shots granted per shot the plays need
  // The share of the person-like bot's plays that win within BallNum; 0:
  // the shots come from the greedy bot's plays and `slack`.
  double winRate = 0;
  bool lesson = false;  // the level teaches a kind, a skill or a skill bubble
  bool oneShot = false;  // a lesson whose first shot may win the level
  int variant = 0;       // other draws for the same plan: a board built afresh
  int favour = 0;      // a colour the board holds more of (a skill lesson's colour)
  std::map<std::string, int> kinds;  // kind name -> how many
  std::vector<FixedCell> cells;
  std::string order;               // "exposed": deal the colours at the bottom of the board first
  std::vector<int> orderColours;   // or these colours first
  int balls = 0;                   // fixed BallNum, 0 to estimate
  std::array<int, 4> skills{};     // 1 where the skill bottle is in the level
  std::array<int, 4> charge{};     // bubbles to fill each bottle
  std::vector<std::string> skillBubbles;  // skills whose bubbles may be on the board
};

// How far a board's need may stray from its neighbours': the estimate's
// shots of a level against the median of the ten levels around it. A
// board that strays further is drawn again, up to `tries` draws, so that
// the shots do not jump from level to level with nothing on the board to
// show for it. A hard level may need more, up to spread squared, but not
// less than its neighbours. Off when `from` is 0.
struct SteadyRule {
  int from = 0;  // the first level it holds for
  double spread = 1.5;
  int tries = 24;
};

struct StarRule {
  // Shares of the estimated shots left over for two and three stars, and
  // the share of a plain win's score that marks the first star.
  double one = 0.8, twoLeft = 0.35, threeLeft = 0.7;
  int round = 100;
};

class Design {
 public:
  // Throws with a message naming the field when the description is wrong.
  static Design parse(const nlohmann::json& json);
  static Design load(const std::string& path);

  std::uint64_t seed = 1;
  int levels = 615;
  // BallNum = the estimate's shots x slack + spareShots, or the shots the
  // person-like bot's plays need for the level's winRate; at least minShots
  // up to level minShotsUntil.
  int spareShots = 3, minShots = 15, minShotsUntil = 1 << 20;
  // The least winRate of a lesson level.
  double lessonWinRate = 0;
  std::vector<KindInfo> kinds;                 // in the design's order
  std::map<std::string, int> skillBubbleFirst;  // "fire" -> first level
  StarRule stars;
  SteadyRule steady;

  const KindInfo* kind(const std::string& name) const;
  // The plan of one level, from its range, the hard-level rules and its own
  // entry. `starMode` and `hard` come from the game's tables.
  LevelPlan plan(int level, bool starMode, bool hard, const std::array<int, 4>& skillFirst) const;

 private:
  nlohmann::json ranges_ = nlohmann::json::array();
  nlohmann::json hard_ = nlohmann::json::object();
  nlohmann::json levelEntries_ = nlohmann::json::object();
  int practice_ = 0;
};

// The board kind of a design's kind name.
Kind kindOf(const std::string& name);
// The skill index of "fire", "flash", "ice", "wind"; 0 otherwise.
int skillIndex(const std::string& name);

// The levels of a list such as "1-45" or "6,10,21-25", ascending, each
// once; empty when the list is malformed.
std::vector<int> levelList(const std::string& text);

}  // namespace levelgen
