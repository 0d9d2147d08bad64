/*
 * Answers which mode a level has from a list of strings indexed by level, which init() fills from
 * the "Star" levels.
 */
#include "Conf/GameModes.h"

#include "Conf/Config.h"

GameModesTable GameModes;

const std::vector<int>& GameModesTable::starLevels() {
    static const std::vector<int> levels = {
        19,  23,  25,  28,  33,  34,  37,  38,  42,  50,  52,  54,  55,  58,  59,  63,  64,  67,  68,  72,
        73,  78,  80,  82,  85,  87,  89,  93,  94,  98,  99,  101, 104, 108, 111, 114, 115, 118, 119, 122,
        124, 129, 132, 133, 139, 140, 143, 144, 147, 155, 161, 163, 165, 170, 175, 180, 192, 194, 200, 208,
        213, 215, 223, 227, 229, 234, 251, 260, 267, 277, 283, 284, 297, 298, 304, 309, 316, 324, 334, 336,
        345, 348, 357, 363, 365, 368, 377, 384, 388, 395, 398, 404, 410, 414, 425, 432, 456, 457, 458, 460,
        473, 480, 484, 497, 499, 500, 505, 507, 510, 521, 545, 567,
    };
    return levels;
}

void GameModesTable::init() {
    int total = Config.levelTotal();
    // One entry more than the levels, so a level number is its own index: 615 levels make 616
    // entries. assign() replaces the old contents, so init() can run again.
    mods.assign(static_cast<size_t>(total) + 1, "Pet");
    mods[0].clear();
    // The check keeps writes inside the table when LEVEL_TOTAL is below the highest listed level,
    // 567.
    for (int level : starLevels())
        if (level <= total) mods[static_cast<size_t>(level)] = "Star";
}

const std::string& GameModesTable::mode(int level) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    if (level < 1 || level >= static_cast<int>(mods.size())) return kNone;
    return mods[static_cast<size_t>(level)];
}
