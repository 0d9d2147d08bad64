#pragma once
// Small level files for tests that enter a level: a playable level whose
// fields a test changes, written where the game looks for level files.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testsupport {

// Two full rows in the colours 1, 2, 3 where no two touching bubbles share
// a colour, so that no single shot bursts anything.
inline std::vector<long long> twoRowsWithoutGroups() {
    std::vector<long long> map;
    for (int c = 0; c < 12; ++c) map.push_back(1 + c % 3);
    for (int c = 0; c < 11; ++c) map.push_back(1 + (c + 2) % 3);
    return map;
}

// A playable "Pet" level: 30 bubbles, three colours, fire and ice, a
// two-row board of fixed colours.
inline nlohmann::json playableLevel() {
    return {
        {"BallNum", 30},
        {"ColorNum", 3},
        {"Skill", {1, 0, 1, 0}},
        {"SkillChargeNum", {10, 0, 12, 0}},
        {"BubbleMap", twoRowsWithoutGroups()},
        {"BubbleOrder", {0}},
        {"GameMode", "Pet"},
        {"GoalNum", 2},
        {"Star1Score", 1000},
        {"Star2Score", 2000},
        {"Star3Score", 3000},
    };
}

// Writes the level's file into a directory that the resource search paths
// hold (once per process), so that level `n` reads it.
void writeLevel(int n, const std::string& text);
inline void writeLevel(int n, const nlohmann::json& level) { writeLevel(n, level.dump()); }

}  // namespace testsupport
