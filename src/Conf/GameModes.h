#pragma once
// The mode of every level, "Pet" (rescue the kittens) or "Star" (collect the
// stars). It repeats the GameMode field of each level file, so the map and
// the level-entry dialog never open a level file to draw or describe a
// level. GenGameMode (a developer tool) prints the list of "Star" levels
// from the level files when they change.

#include <string>
#include <vector>

class GameModesTable {
public:
    // Indexed by level 1 to LEVEL_TOTAL; entry 0 is unused. Empty until init.
    std::vector<std::string> mods;

    // Every level "Pet", then the "Star" levels. Reads LEVEL_TOTAL of
    // Config (615 when Config has not been built).
    void init();
    // The mode of a level; "" for a level outside the table.
    const std::string& mode(int level) const;

    // The "Star" levels, ascending.
    static const std::vector<int>& starLevels();
};

extern GameModesTable GameModes;
