#pragma once
// Builds one level from its plan: the figure, its colours, the kinds it
// shows, the goal, the shots it grants and its star scores.

#include <array>
#include <string>
#include <vector>

#include "Board.h"
#include "Design.h"
#include "Estimate.h"
#include "Plays.h"

namespace levelgen {

struct Level {
  LevelPlan plan;
  Board board;
  int ballNum = 0;
  int goalNum = 0;
  std::vector<std::int64_t> order;  // BubbleOrder
  std::array<int, 3> stars{};       // Star1Score .. Star3Score
  Estimate estimate;
};

// Rows a 720 x 1280 screen shows once a board has settled: its lowest row
// at the eleventh row's place, so rows lowest - 10 to lowest.
inline constexpr int kShownRows = 11;
// The first of them on a board (row 1 on a short board).
int firstShownRow(const Board& board);

// Throws with the level's number when no board of the plan can be built.
Level generate(const Design& design, const LevelPlan& plan);

// The level file's text: every field, one board row per line.
std::string levelJson(const Level& level);

// The plan of level n: the mode, the hard levels and the skills' unlock
// levels from the game's tables, the rest from the design.
LevelPlan planFor(const Design& design, int level);

// The shots granted and the star scores from the bot's plays of this very
// board, in place of the estimate's, when any of them won; answers whether
// they were used.
bool applyPlays(Level& level, const Plays& plays, const Design& design);

}  // namespace levelgen
