/*
 * Turns the integer code of a bubble into a checked BubbleCode or a reason for refusing it, and
 * maps kinds, colours and skills to names. decodeBubbleCode splits off the last four digits, lets
 * decodeKind match them against the skill, special and coloured ranges, then lays the link digits
 * over the result. Bag and group colours stay rules here, as no colour is drawn. A failure at any
 * step discards the partly filled BubbleCode.
 */
#include "GameScene/BubbleCode.h"

#include <algorithm>
#include <array>

#include "GameScene/BubbleKinds.h"
#include "GameScene/GameConfig.h"

// The enum value serves as the row number, which holds because BubbleKinds.h asserts the table
// order at compile time; a value past the table gives "?".
const char* typeName(BubbleType t) {
    const auto i = static_cast<std::size_t>(t);
    return i < bubble_kinds::kTable.size() ? bubble_kinds::kTable[i].name : "?";
}

const char* colorName(int color) {
    static constexpr std::array<const char*, 5> names = {"red", "yellow", "blue", "green", "pink"};
    return color >= 1 && color <= MAX_COLOR ? names[static_cast<size_t>(color - 1)] : "";
}

namespace {

// Position in both arrays is the skill index minus one, so the two must keep the same order.
constexpr std::array<const char*, 4> kSkillNames = {"fire", "flash", "ice", "wind"};
constexpr std::array<const char*, 4> kSkillStandby = {"FireSkillStandby", "FlashSkillStandby", "IceSkillStandby",
                                                       "WindSkillStandby"};

}  // namespace

const char* skillName(int skill) {
    return skill >= 1 && skill <= 4 ? kSkillNames[static_cast<size_t>(skill - 1)] : "";
}

const char* skillStandbyAnim(int skill) {
    return skill >= 1 && skill <= 4 ? kSkillStandby[static_cast<size_t>(skill - 1)] : "";
}

// Undoes skillName: "ice" sits at position 2 and gives 3.
int skillIndex(std::string_view name) {
    for (size_t i = 0; i < kSkillNames.size(); ++i)
        if (name == kSkillNames[i]) return static_cast<int>(i) + 1;
    return 0;
}

namespace {

struct ColouredRange {
    int start;
    BubbleType type;
    bool maskOn = false, hideOn = false;
    int groupShift = 0;  // the open mask and the visible hidden bubble share the key of their closed twin
};

// The coloured families in kind order; each is 100 kinds wide.
constexpr std::array<ColouredRange, 12> kColoured = {{
    {STANDARD_BUBBLE_START, BubbleType::BUBBLE},
    {ANIMAL_BUBBLE_START, BubbleType::ANIMAL_BUBBLE},
    {ICE_BUBBLE_START, BubbleType::ICE_BUBBLE},
    {VARY_BUBBLE_START, BubbleType::VARY_BUBBLE},
    {ADD_BUBBLE_START, BubbleType::ADD_BUBBLE},
    {DEC_BUBBLE_START, BubbleType::DEC_BUBBLE},
    {CHARGE_SKILL_BUBBLE_START, BubbleType::CHARGE_SKILL_BUBBLE},
    {MASK_ON_BUBBLE_START, BubbleType::MASK_BUBBLE, true, false, 0},
    {MASK_OFF_BUBBLE_START, BubbleType::MASK_BUBBLE, false, false, -100},
    {HIDE_ON_BUBBLE_START, BubbleType::HIDE_BUBBLE, false, true, 0},
    {HIDE_OFF_BUBBLE_START, BubbleType::HIDE_BUBBLE, false, false, -100},
    {COLOR_CLOUD_BUBBLE_START, BubbleType::COLOR_CLOUD_BUBBLE},
}};

// The order is part of the code format: the last two digits of a special kind, minus one, pick the
// entry, so reordering would change what stored codes mean.
constexpr std::array<BubbleType, 10> kSpecial = {
    BubbleType::IRON_BUBBLE,  BubbleType::CRYSTAL_BUBBLE,     BubbleType::THORN_BUBBLE, BubbleType::DEATH_BUBBLE,
    BubbleType::CLOUD_BUBBLE, BubbleType::EMPTY_SKILL_BUBBLE, BubbleType::GIFT_BUBBLE,  BubbleType::SMOKE_BUBBLE,
    BubbleType::SWITCH_BUBBLE, BubbleType::CANNON_BUBBLE,
};

DecodedCode invalid(std::string why) { return {std::nullopt, std::move(why)}; }

// The kind's type and colour; an empty reason means valid.
std::string decodeKind(BubbleCode& b) {
    const int k = b.kind;
    if (k >= SKILL_BUBBLE_START && k <= SKILL_BUBBLE_END) {
        b.type = b.kindType = BubbleType::SKILL_BUBBLE;
        b.skill = k - SKILL_BUBBLE_START + 1;
        if (b.skill > 4) return "skill offset " + std::to_string(b.skill) + " names no skill (1 to 4)";
        return {};
    }
    if (k >= SPECIAL_BUBBLE_START && k <= SPECIAL_BUBBLE_END) {
        // Kind 6308 splits into s 8, h 3 and t 1: an enabled smoke bubble of width 3. Kinds other
        // than smoke and switch ignore h and t.
        const int s = k % 100, h = (k / 100) % 10, t = k / 1000 - 5;
        if (s < 1 || s > static_cast<int>(kSpecial.size()))
            return "special kind " + std::to_string(s) + " is not one of 01 to 10";
        b.type = b.kindType = kSpecial[static_cast<size_t>(s - 1)];
        if (b.type == BubbleType::SMOKE_BUBBLE) {
            if (t != 0 && t != 1) return "a smoke bubble's switch digit must be 5 or 6";
            b.smokeWidth = h;
            b.smokeEnable = t == 1;
        } else if (b.type == BubbleType::SWITCH_BUBBLE) {
            if (h != 1 && h != 2) return "a switch bubble's state must be 1 (open) or 2 (closed)";
            b.switchStatus = h;
        }
        return {};
    }
    for (const auto& r : kColoured) {
        if (k < r.start || k > r.start + 99) continue;
        b.type = b.kindType = r.type;
        b.maskOn = r.maskOn;
        b.hideOn = r.hideOn;
        // Offsets count from 1, so the first kind of a range is colour 1; 6 to 8 fall through to
        // the error.
        const int o = k - r.start + 1;
        if (o <= MAX_COLOR) {
            b.colorRule = ColorRule::Fixed;
            b.color = o;
        } else if (o == BUBBLE_RANDOM_FLAG) {
            b.colorRule = ColorRule::Bag;
        } else if (o >= 10) {
            b.colorRule = ColorRule::Group;
            // The key is built from the whole kind, not the offset, so offset 10 in two families
            // names two groups unless groupShift joins them.
            b.groupKey = k + r.groupShift;
        } else {
            return "colour offset " + std::to_string(o) + " is neither a colour (1 to 5), the bag (9) nor a group (10 to 100)";
        }
        return {};
    }
    return "kind " + std::to_string(k) + " is not a bubble kind";
}

}  // namespace

DecodedCode decodeBubbleCode(long long code) {
    if (code <= 0) return invalid("a bubble code must be above 0");
    BubbleCode b;
    b.code = code;
    b.kind = static_cast<int>(code % 10000);
    if (b.kind == 0) return invalid("a linked code needs a kind in its last four digits");
    if (auto why = decodeKind(b); !why.empty()) return invalid(why);
    if (code >= 10000) {
        // Capped before the cast, because a long long divided by 10^8 can still overflow an int.
        // Code 123040001 gives T 1, D 2, C 3, G 4 and kind 1.
        b.linkType = static_cast<int>(std::min(code / 100000000, 10LL));  // any T above 2 links nothing
        b.direction = static_cast<int>(code / 10000000 % 10);
        b.connection = static_cast<int>(code / 1000000 % 10);
        b.lockGroup = static_cast<int>(code / 10000 % 100);
        if (b.linkType == 1 || b.linkType == 2) {
            if (b.connection < 1 || b.connection > 3) return invalid("a chain or lock picture must be 1 to 3");
            // Only type is replaced; kindType keeps what the last four digits gave, so the bubble
            // under the chain or lock stays known.
            b.type = b.linkType == 1 ? BubbleType::CHAIN_BUBBLE : BubbleType::LOCK_BUBBLE;
        }
    }
    return {b, {}};
}
