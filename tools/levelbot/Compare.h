#pragma once
// The greedy bot and the person-like bot side by side: the Markdown table
// of tools/levelgen/BotResults.md (per range of 50 levels, the hard levels
// against the others, and per level) and a chart of the person-like bot
// along the map.

#include <string>
#include <vector>

#include "LevelBot.h"

namespace levelbot {

struct BotRows {
    int level = 0;
    bool hard = false;
    int ballNum = 0;
    std::vector<Result> greedy;  // one per seed, in the order of the seeds
    std::vector<Result> person;
};

// `only` is the --levels list the plays were limited to (empty: every one
// of `designLevels`).
std::string comparisonTable(const std::vector<BotRows>& rows, const std::vector<std::uint64_t>& seeds, double aimError,
                            const std::string& only, int designLevels);

// A PNG of the person-like bot's win rate and share of shots used per
// level, hard levels marked; false when it cannot be written.
bool drawChart(const std::vector<BotRows>& rows, const std::string& path);

}  // namespace levelbot
