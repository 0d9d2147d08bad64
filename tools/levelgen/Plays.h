#pragma once
// The level bots' plays of each level (assets/levels/plays.json, written by
// tools/levelbot): for every level the key of the board they played, one
// sample of the greedy bot per seed and one of the person-like bot per
// person seed. The star scores of a level come from these samples as
// long as the key still matches the level the generator makes; a level
// whose board changed falls back to the estimate until the bot plays it
// again.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Estimate.h"

namespace levelgen {

struct LevelPlays {
  std::string key;              // playKey of the level file the samples were made on
  std::vector<Sample> samples;  // the greedy bot's, one per seed, in the order of the seeds
  std::vector<Sample> person;   // the person-like bot's, one per person seed
};

struct Plays {
  std::vector<std::uint64_t> seeds;
  std::vector<std::uint64_t> personSeeds;
  std::map<int, LevelPlays> levels;

  // Throws with the path and the reason on a file that is not a plays file;
  // a missing file reads as no plays at all.
  static Plays load(const std::string& path);
  // One level a line, in level order, so that a replay shows as a diff of
  // the levels whose plays changed.
  std::string text() const;
  // The samples of `level` if they were made on the board of that key.
  const std::vector<Sample>* samplesFor(int level, const std::string& key) const;
  // The person-like bot's samples of `level` on that board; nothing when
  // the board changed or the person-like bot has not played it.
  const std::vector<Sample>* personFor(int level, const std::string& key) const;
};

// What decides how a level plays: every field of its file but the three
// star scores, which only mark the bar, and `BallNum`, which only says when
// a play runs out (the bot's plays set it). Two files with the same key
// play alike until one runs out of shots; its text is a 64-bit digest in
// hexadecimal.
std::string playKey(const nlohmann::json& levelFile);

}  // namespace levelgen
