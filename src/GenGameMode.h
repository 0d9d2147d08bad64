#pragma once
// Developer tool: reads every level file and reports the levels whose
// GameMode is "Star", the list GameModes holds. The loading screen runs it
// only with PROCESS_LEVEL of Config on a desktop; tools/tablegen runs it
// from the command line.

#include <map>
#include <vector>

#include <nlohmann/json.hpp>

class GenGameMode {
public:
    // Reads "res/Levels/Level_<n>.json" for n = 1 to LEVEL_TOTAL, keeps each
    // decoded file in LevelTable, logs the JSON list of the "Star" levels
    // and answers it. A missing or damaged file is a warning and counts as
    // no level.
    static std::vector<int> Generate();

    // The decoded level files of the last Generate, by level.
    static std::map<int, nlohmann::json> LevelTable;
};
