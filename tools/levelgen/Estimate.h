#pragma once
// A first estimate of what a level asks of a player, before a bot plays it
// through the game's own rules: a plain greedy player on the generator's
// board model (no aiming geometry: every open cell next to the board can be
// hit, two colours to choose from each shot). It gives the shots a win
// needs and the points it earns; the shots granted and the star scores are
// set from it.
//
// Shots and star scores are set from samples of plays (summarise, then
// starScores), so a bot's measured plays can take the place of the
// estimate's own without touching the rest of the generator.

#include <array>
#include <optional>
#include <vector>

#include "Board.h"
#include "Design.h"
#include "Rng.h"

namespace levelgen {

// The shots of the copy of a level the bots measure it with: more than any
// level needs, so that a measured play that ends short of them was lost to
// the board (a death bubble), not for want of shots.
inline constexpr int kMeasureShots = 200;

struct Sample {
  bool won = false;
  int shots = 0;  // bubbles the play needed in the launcher (its peak, with plus and minus bubbles counted)
  int score = 0;  // points before the bonus shots of a win
};

struct Estimate {
  std::vector<Sample> samples;
  double shots = 0;  // what the level is sized by: between the mean and the worst of the won plays
  int best = 0;      // the fewest shots a won play needed
  double score = 0;  // mean points of the won plays before the bonus shots
  bool solved() const { return !samples.empty() && wins() == static_cast<int>(samples.size()); }
  int wins() const;
};

// What a set of plays asks: the shots between the mean and the worst of
// the won plays, their mean points.
Estimate summarise(std::vector<Sample> samples);
// Plays the board `runs` times with different draws. `star`: the goal is
// the stars of row 1 (or an empty board), else every kitten.
Estimate estimate(const Board& board, bool star, int colours, int runs, Rng& rng);

// Whether a single shot (of any colour on the board, at any cell beside
// it) wins the board at once.
bool winsInOneShot(const Board& board, bool star, int colours);

// Points of the bonus shots of a win with `left` bubbles in the launcher.
long long bonusPoints(int left);

// Star1Score < Star2Score < Star3Score from the plays: the first star
// marks a share of a plain win's points, the second and third the points of
// a win that keeps a share of its spare shots for the bonus; the third
// never asks for more than the best play kept.
std::array<int, 3> starScores(const Estimate& e, int ballNum, const StarRule& rule);

// The fewest shots with which at least `winRate` of the plays win (a play
// lost for want of shots needs more than any; one lost to the board before
// its shots ran out is not counted: no shots would have won it); when
// fewer plays win than that asks, the shots of the worst win. Nothing when
// none won.
std::optional<int> shotsForWinRate(const std::vector<Sample>& plays, double winRate);

// Star scores from both bots' plays: the first star at a share of a
// person-like win's points, the second at the points of the person-like
// bot's usual win (its median shots), the third at those of a win with the
// greedy bot's shots, which take exact aim: three stars are earned by good
// play. Nothing when no person-like play wins within `ballNum`.
std::optional<std::array<int, 3>> starScoresFromPlays(const std::vector<Sample>& person, const Estimate& greedy,
                                                       int ballNum, const StarRule& rule);
}  // namespace levelgen
