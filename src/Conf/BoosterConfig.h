#pragma once
// The ten boosters of the game: four used inside a level, two start boosters
// chosen before a level, and the four skills. Everything that shows, sells,
// unlocks, grants or counts a booster looks it up here by its id. The
// player's stock is the UserData field named by the id, its unlock flag the
// field named by the id and "Unlocked".
//
// Built once by the loading sequence after the language has been chosen,
// because the names and descriptions are copied from gLanguage.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct BoosterEntry {
    std::string Id;
    int Number = 0;          // n of the language keys "Booster<n>Name" / "Booster<n>Desc"
    std::string Icon;        // sprite-frame name
    std::string Icon_Gray;   // start boosters and skills only
    int InitNum = 0;         // a new player's stock (skills have no stock)
    int Price = 0;           // diamonds for one
    std::string Type;        // "Game", "Start" or "Skill"
    int UnlockLevel = 0;     // the level whose first win unlocks it
    std::string Name;
    std::string Desc;
    std::array<int, 4> BuyCount{1, 3, 9, 18};
    std::array<int, 4> BuyDiscount{0, 30, 40, 45};
    std::array<int, 4> BuyPrice{};  // kept with the table; prices are computed (packPrice)

    // Diamonds for pack i (0 to 3): floor(Price x count x (1 - discount / 100))
    // in double precision, the product of price and count first. Three
    // DragonEgg cost 62: 30 x 3 x 0.7 lies just below 63.
    int packPrice(int i) const;
};

class BoosterConfig {
public:
    static BoosterConfig create();

    // By id; an id outside the ten is not there.
    std::map<std::string, BoosterEntry, std::less<>> Booster;

    const BoosterEntry* find(std::string_view id) const;

    // The fixed part of the table (everything but the texts), which needs no
    // language: a new record's stocks are read from it.
    static const std::vector<BoosterEntry>& definitions();
    static int initNum(std::string_view id);
    static int unlockLevel(std::string_view id);
};

extern BoosterConfig gBoosterConfig;

// The skills by skill index (also their colour and their place in a level
// file's skill lists): 1 Fire, 2 Flash, 3 Ice, 4 Wind.
inline constexpr std::array<std::string_view, 5> kSkillIds{"", "Fire", "Flash", "Ice", "Wind"};
// The skill index of a skill id; 0 for any other id.
constexpr int skillIndexOf(std::string_view id) {
    for (size_t i = 1; i < kSkillIds.size(); ++i)
        if (kSkillIds[i] == id) return static_cast<int>(i);
    return 0;
}
// The in-level booster slots 1 to 4.
inline constexpr std::array<std::string_view, 5> kGameBoosterSlots{"", "ColorBall", "GuideLine", "ThreeBall",
                                                                   "DragonEgg"};
// The start-booster trays, in order.
inline constexpr std::array<std::string_view, 2> kStartBoosters{"Add5Ball", "RandomFillOneSkill"};
