#pragma once
// The bot's results as a table by range of 15 levels (the Markdown file
// beside the level generator): how often the bot wins over its seeds, how
// many of the granted shots its wins needed, and the stars they earned
// against the star scores its plays set.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "LevelBot.h"

namespace levelbot {

struct LevelRow {
    int level = 0;
    bool hard = false;
    int ballNum = 0;
    std::array<int, 3> stars{};  // Star1Score .. Star3Score set from these plays
    std::vector<Result> plays;   // one per seed, in the order of the seeds
};

// The stars a win with that final score lights on the level's bar.
int starsOf(long long finalScore, const std::array<int, 3>& stars);

std::string resultsTable(const std::vector<LevelRow>& rows, const std::vector<std::uint64_t>& seeds);

}  // namespace levelbot
