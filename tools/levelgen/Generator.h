#pragma once
// Builds one level from its plan: the figure, its colours, the kinds it
// shows, the goal, the shots it grants and its star scores.

#include <array>
#include <optional>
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
  int measuredBalls = 0;            // the shots the person-like plays ask, before steadyShots
  Estimate estimate;
};

// Rows a 720 x 1280 screen shows once a board has settled: its lowest row
// at the eleventh row's place, so rows lowest - 10 to lowest.
inline constexpr int kShownRows = 11;
// The first of them on a board (row 1 on a short board).
int firstShownRow(const Board& board);

// The estimate's shots a board may need (the design's SteadyRule around
// `neighbours`, the median of the ten levels around it); nothing where the
// rule does not hold: before its first level, on a lesson, on a level
// whose shots or cells the design fixes.
struct NeedBand {
  double low = 0, high = 0;
  bool holds(double shots) const { return shots >= low && shots <= high; }
};
std::optional<NeedBand> needBand(const Design& design, const LevelPlan& plan, double neighbours);

// The ten levels around level n (five on each side, shifted at the ends of
// the map), n itself not among them.
std::vector<int> neighboursOf(int n, int levels);

// Throws with the level's number when no board of the plan can be built.
// With a band, draws until the estimate of a board lies in it, and keeps
// the closest board when none of the design's tries does.
Level generate(const Design& design, const LevelPlan& plan, const std::optional<NeedBand>& band = std::nullopt);

// Every level of the map in order: each drawn once, then those whose need
// strays from their neighbours' drawn again within their band. `threads`
// share the work.
std::vector<Level> generateLevels(const Design& design, unsigned threads);

// The level file's text: every field, one board row per line.
std::string levelJson(const Level& level);

// The plan of level n: the mode, the hard levels and the skills' unlock
// levels from the game's tables, the rest from the design.
LevelPlan planFor(const Design& design, int level);

// The shots granted and the star scores from the bot's plays of this very
// board, in place of the estimate's, when any of them won; answers whether
// they were used. `shots`, where the person-like bot played the board:
// these shots in place of those its plays ask (never fewer than the play
// CI replays needs).
bool applyPlays(Level& level, const Plays& plays, const Design& design, std::optional<int> shots = std::nullopt);

// The shots of every level of the map (in order, plays applied) kept near
// its neighbours' (the design's SteadyRule): a board that falls in far
// fewer shots than theirs, with no fewer bubbles or colours, gets shots
// near theirs; one that needs far more loses some while a person still
// wins it nearly as often as its range asks. Hard levels and lessons keep
// their own.
void steadyShots(std::vector<Level>& levels, const Plays& plays, const Design& design);

}  // namespace levelgen
