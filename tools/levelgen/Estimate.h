#pragma once
// A first estimate of what a level asks of a player, before a bot plays it
// through the game's own rules: a plain greedy player on the generator's
// board model (no aiming geometry: every open cell next to the board can be
// hit, two colours to choose from each shot). It gives the shots a win
// needs and the points it earns; the shots granted and the star scores are
// set from it.
//
// The star scores are a post-pass over samples of won plays, so a bot's
// measured results can replace the estimate's samples without touching the
// generator (starScores below).

#include <array>
#include <vector>

#include "Board.h"
#include "Design.h"
#include "Rng.h"

namespace levelgen {

struct Sample {
  bool won = false;
  int shots = 0;  // bubbles the play needed in the launcher (its peak, with plus and minus bubbles counted)
  int score = 0;  // points before the bonus shots of a win
};

struct Estimate {
  std::vector<Sample> samples;
  double shots = 0;  // what the level is sized by: between the mean and the worst of the won plays
  double score = 0;  // mean points of the won plays before the bonus shots
  bool solved() const { return !samples.empty() && wins() == static_cast<int>(samples.size()); }
  int wins() const;
};

// Plays the board `runs` times with different draws. `star`: the goal is
// the stars of row 1 (or an empty board), else every kitten.
Estimate estimate(const Board& board, bool star, int colours, int runs, Rng& rng);

// Points of the bonus shots of a win with `left` bubbles in the launcher.
long long bonusPoints(int left);

// Star1Score < Star2Score < Star3Score from the estimate: the first star
// marks a share of a plain win's points, the second and third the points of
// a win that keeps a share of its spare shots for the bonus.
std::array<int, 3> starScores(const Estimate& e, int ballNum, const StarRule& rule);
// The same from measured wins (their scores with the bonus shots): the
// first star at the lowest win, the second at the median, the third at the
// best tenth.
std::array<int, 3> starScoresMeasured(std::vector<long long> winScores, const StarRule& rule);

}  // namespace levelgen
