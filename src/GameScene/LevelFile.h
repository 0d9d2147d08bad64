#pragma once
// A level file: "res/Levels/Level_" + n + ".json", one JSON object whose
// fields are all required. The file is read whole and checked before
// anything is built from it; a file that is missing, damaged or holds a
// value the game cannot play is refused with one message that names the
// level and what is wrong (for a bad bubble code: the cell and the code).

#include <array>
#include <optional>
#include <string>
#include <vector>

struct LevelData {
    int BallNum = 0;   // bubbles the player may shoot
    int ColorNum = 1;  // colours 1 to ColorNum are dealt
    // By skill index 1 fire, 2 flash, 3 ice, 4 wind, stored at [index - 1]:
    // 1 makes the skill available in the level; its bubbles to charge.
    std::array<int, 4> Skill{};
    std::array<int, 4> SkillChargeNum{};
    // The board row after row from the top (12, 11, 12, ... cells); 0 is
    // an empty cell and the cells after the end are empty.
    std::vector<long long> BubbleMap;
    // The launcher's scripted bubbles; entry n (1-based) is the n-th dealt.
    std::vector<long long> BubbleOrder;
    std::string GameMode;  // "Pet" or "Star"
    int GoalNum = 0;
    int Star1Score = 0, Star2Score = 0, Star3Score = 1;
};

struct LevelLoad {
    std::optional<LevelData> data;
    std::string error;  // set when data is empty
};

std::string levelFileName(int level);
// Checks a level file's text; `level` names it in the message.
LevelLoad parseLevelFile(const std::string& text, int level);
// Reads and checks the level's file through the resource search paths.
LevelLoad loadLevelFile(int level);
