#pragma once
// The bubble code: the integer a level file stores for each board cell and
// each scripted launcher bubble, and that the game uses when it makes
// bubbles itself (9: a plain bubble of a colour from the colour bag).
//
//   code = T * 10^8 + D * 10^7 + C * 10^6 + G * 10^4 + K
//
// K (the last four digits) is the kind and, for the coloured kinds, the
// colour offset; the digits above it are the link part: a chain (T 1) or a
// lock (T 2), its direction D, its picture C and its lock group G.
//
// One policy for codes that are not valid: decoding says why, and the level
// file that holds one is refused whole (LevelFile). The game never makes a
// bubble from an invalid code.

#include <optional>
#include <string>
#include <string_view>

// The kind of a bubble as the rules test it. The launcher's looks (rainbow,
// phoenix egg, armed skill) and the link part (chain, lock) change a
// bubble's type at run time; the names are those shown in logs and tests.
enum class BubbleType {
    BUBBLE,
    ANIMAL_BUBBLE,
    ICE_BUBBLE,
    VARY_BUBBLE,
    ADD_BUBBLE,
    DEC_BUBBLE,
    CHARGE_SKILL_BUBBLE,
    SKILL_BUBBLE,
    MASK_BUBBLE,
    HIDE_BUBBLE,
    COLOR_CLOUD_BUBBLE,
    IRON_BUBBLE,
    CRYSTAL_BUBBLE,
    THORN_BUBBLE,
    DEATH_BUBBLE,
    CLOUD_BUBBLE,
    EMPTY_SKILL_BUBBLE,
    GIFT_BUBBLE,
    SMOKE_BUBBLE,
    SWITCH_BUBBLE,
    CANNON_BUBBLE,
    CHAIN_BUBBLE,
    LOCK_BUBBLE,
    COLOR_BUBBLE,   // the rainbow ready bubble
    DRAGON_BUBBLE,  // the phoenix-egg ready bubble
};

const char* typeName(BubbleType t);

// Colours: 1 red, 2 yellow, 3 blue, 4 green, 5 pink; -1 no colour.
inline constexpr int NO_COLOR = -1;
inline constexpr int MAX_COLOR = 5;
// "red" .. "pink" (parts of resource names); "" outside 1 to 5.
const char* colorName(int color);

// The skills by index, 1 fire, 2 flash, 3 ice, 4 wind. The name is what a
// skill bubble's `skill` holds; the standby animation loops while the skill
// waits on the bubble. Both "" outside 1 to 4.
const char* skillName(int skill);
const char* skillStandbyAnim(int skill);
// The index of a skill name; 0 for any other string.
int skillIndex(std::string_view name);

// How a coloured kind gets its colour.
enum class ColorRule {
    None,   // a kind without colour (-1)
    Fixed,  // offset 1 to 5
    Bag,    // offset 9: a draw from the level's colour bag
    Group,  // offset 10 to 100: the colour of the group `groupKey`
};

struct BubbleCode {
    long long code = 0;
    int kind = 0;                             // K
    BubbleType kindType = BubbleType::BUBBLE;  // the type K gives
    BubbleType type = BubbleType::BUBBLE;      // after the link part
    ColorRule colorRule = ColorRule::None;
    int color = NO_COLOR;  // the fixed colour
    int groupKey = 0;      // the group of a group colour
    int skill = 0;         // a skill bubble's skill index, 1 fire .. 4 wind
    bool maskOn = false;   // a masked bubble with its mask closed
    bool hideOn = false;   // a hidden bubble faded
    int smokeWidth = 0;
    bool smokeEnable = false;
    int switchStatus = 0;  // 1 open, 2 closed
    // The link part (codes of 10000 or more).
    int linkType = 0;    // T: 1 chain, 2 lock, other values no link picture
    int direction = 0;   // D: 2 turned 60 degrees counter-clockwise, 3 clockwise
    int connection = 0;  // C: the picture, 1 to 3 on a chain or lock
    std::optional<int> lockGroup;  // G, set for every code of 10000 or more
};

struct DecodedCode {
    std::optional<BubbleCode> bubble;  // empty when the code is not valid
    std::string invalidReason;         // why, when it is not
};

// Decodes a code above 0 (0 is an empty cell and no bubble). Pure.
DecodedCode decodeBubbleCode(long long code);
