#pragma once
// Where the map puts its buttons, in the map node's coordinates (design
// units, x to the right, y upward from the map's bottom edge): one level
// button per level, one lock button per episode lock, and the cloud over the
// top end of the map. The map walks both tables in key order.
//
// The rows are generated (MapButtonPos.cpp) by GenMapButtonPos from the map
// button layout "WorldScene/MapBtnLayout.csb": move the buttons there, then
// run `tablegen map-table` (tools/tablegen).

#include <map>
#include <string>

struct MapBtnRow {
    std::string btnType;  // "LvBtn" or "Lock"
    int lv = 0;           // the level number, or the lock number
    double x = 0, y = 0;
};

struct CloudPos {
    double x = 0, y = 0;
};

// By level number, 1 to LEVEL_TOTAL.
extern std::map<int, MapBtnRow> LvBtnInfo;
// How far above the screen's bottom edge a level's button stands when the
// map is placed to show that level: the map y that shows level l is
// -(y of l's button - ButtonMapOffset).
inline constexpr double ButtonMapOffset = 211.8;
// By lock number, 1 to 38; lock n stands on the road after level
// 45 + 15 (n - 1).
extern std::map<int, MapBtnRow> LockBtnInfo;
extern CloudPos Cloud;
