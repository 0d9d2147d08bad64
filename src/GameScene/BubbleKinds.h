#pragma once
// What each bubble kind is, in one table indexed by the kind: whether the
// rules may remove, move and recolour it, what it weighs in a matched
// group, its points by the way it leaves the board, and the frames it is
// drawn with. The few kind rules that also depend on a bubble's state (a
// closed mask, a faded hidden bubble) are the named predicates below the
// table; nothing else in the rules switches over kinds for these facts.

#include <array>
#include <cstddef>

#include "GameScene/BubbleCode.h"
#include "GameScene/GameConfig.h"

class Bubble;

struct BubbleKind {
    BubbleType type;    // its own index in the table (checked below)
    const char* name;   // as logs and tests show it
    bool removable;     // a removal may take it (a mask or a hidden bubble only while open)
    bool movable;       // the ripple of a landing shot moves it
    bool flashable;     // the flash skill recolours it (a hidden bubble only while shown)
    // What it adds to a matched group's weight, the group's extra points.
    int groupWeight;
    // Its points when a removal takes it: plainly, by a skill, or carrying
    // a star (and not by a skill).
    int removalPoints, skillPoints, starPoints;
    // Its points, times one more than the combo, when it falls off the board.
    int dropPoints;
    // Its coloured frames are prefix + colour + ".png"; null for a kind
    // that is not drawn by colour.
    const char* framePrefix;
    // The frames the flash skill's recolouring gives it; null: its look stays.
    const char* recolourPrefix;
    // While one is on the board, the board still holds bubbles (the
    // fixtures and clouds do not count).
    bool leftOnBoard;
};

namespace bubble_kinds {
using namespace GameConfig;
using T = BubbleType;
constexpr int S = SkillRemoveScore, Star = StarBubbleScore;
// clang-format off
inline constexpr std::array<BubbleKind, 25> kTable = {{
//    type                      name                   remov  move   flash  weight               removal: plain        skill  star               drop                 frames          recolour  left
    {T::BUBBLE,              "BUBBLE",              true,  true,  true,  StandardBubbleScore, StandardBubbleScore, S,     Star,              0,                   "bubble_",      "bubble_", true},
    {T::ANIMAL_BUBBLE,       "ANIMAL_BUBBLE",       true,  true,  true,  AnimalBubbleScore,   AnimalBubbleScore,   S,     Star,              AnimalBubbleScore,   "xiaomaoqiu_",  "xiaomaoqiu_", true},
    {T::ICE_BUBBLE,          "ICE_BUBBLE",          true,  false, true,  IceBubbleScore,      IceBubbleScore,      S,     Star,              0,                   "bingqiu_",     "bingqiu_", true},
    {T::VARY_BUBBLE,         "VARY_BUBBLE",         true,  true,  true,  VaryBubbleScore,     VaryBubbleScore,     S,     Star,              0,                   "wenhao_",      "bubble_", true},
    {T::ADD_BUBBLE,          "ADD_BUBBLE",          true,  true,  false, AddBubbleScore,      AddBubbleScore,      S,     Star,              0,                   "jiahao_",      "bubble_", true},
    {T::DEC_BUBBLE,          "DEC_BUBBLE",          true,  true,  false, DecBubbleScore,      DecBubbleScore,      S,     Star,              0,                   "jianhao_",     "bubble_", true},
    {T::CHARGE_SKILL_BUBBLE, "CHARGE_SKILL_BUBBLE", true,  true,  false, 0,                   AddBubbleScore,      S,     Star,              0,                   "jinengqiu_",   "bubble_", true},
    {T::SKILL_BUBBLE,        "SKILL_BUBBLE",        true,  true,  false, 0,                   0,                   0,     0,                 0,                   nullptr,        "bubble_", true},
    {T::MASK_BUBBLE,         "MASK_BUBBLE",         true,  true,  true,  0,                   MaskBubbleScore,     MaskBubbleScore, MaskBubbleScore, 0,           "bubble_",      "bubble_", true},
    {T::HIDE_BUBBLE,         "HIDE_BUBBLE",         true,  true,  true,  0,                   HideBubbleScore,     HideBubbleScore, HideBubbleScore, 0,           "yinshen_",     "yinshen_", true},
    {T::COLOR_CLOUD_BUBBLE,  "COLOR_CLOUD_BUBBLE",  true,  true,  true,  0,                   CloudBubbleScore,    CloudBubbleScore, CloudBubbleScore, CloudBubbleScore, "bubble_", "bubble_", false},
    {T::IRON_BUBBLE,         "IRON_BUBBLE",         false, true,  false, 0,                   0,                   0,     0,                 0,                   nullptr,        "bubble_", false},
    // A crystal taken away whole is worth a kitten; CrystalBubbleScore is what turning it beside a burst pays.
    {T::CRYSTAL_BUBBLE,      "CRYSTAL_BUBBLE",      true,  true,  false, 0,                   AnimalBubbleScore,   S,     Star,              0,                   nullptr,        "bubble_", true},
    {T::THORN_BUBBLE,        "THORN_BUBBLE",        false, true,  false, 0,                   0,                   0,     0,                 0,                   nullptr,        "bubble_", false},
    {T::DEATH_BUBBLE,        "DEATH_BUBBLE",        true,  true,  false, 0,                   0,                   0,     0,                 0,                   nullptr,        "bubble_", false},
    {T::CLOUD_BUBBLE,        "CLOUD_BUBBLE",        true,  true,  true,  0,                   CloudBubbleScore,    CloudBubbleScore, CloudBubbleScore, CloudBubbleScore, nullptr, nullptr, false},
    {T::EMPTY_SKILL_BUBBLE,  "EMPTY_SKILL_BUBBLE",  true,  true,  true,  0,                   0,                   0,     0,                 0,                   nullptr,        "bubble_", true},
    {T::GIFT_BUBBLE,         "GIFT_BUBBLE",         true,  true,  false, 0,                   0,                   0,     0,                 0,                   nullptr,        "bubble_", true},
    {T::SMOKE_BUBBLE,        "SMOKE_BUBBLE",        true,  true,  true,  0,                   SmokeBubbleScore,    S,     SmokeBubbleScore,  0,                   nullptr,        "bubble_", true},
    {T::SWITCH_BUBBLE,       "SWITCH_BUBBLE",       true,  true,  false, 0,                   SwitchBubbleScore,   S,     SwitchBubbleScore, 0,                   nullptr,        "bubble_", false},
    {T::CANNON_BUBBLE,       "CANNON_BUBBLE",       false, true,  false, 0,                   0,                   0,     0,                 0,                   nullptr,        "bubble_", false},
    {T::CHAIN_BUBBLE,        "CHAIN_BUBBLE",        false, false, true,  0,                   0,                   0,     0,                 ChainBubbleScore,    "bubble_",      "bubble_", true},
    {T::LOCK_BUBBLE,         "LOCK_BUBBLE",         true,  false, true,  LockBubbleScore,     LockBubbleScore,     S,     Star,              LockBubbleScore,     "bubble_",      "bubble_", true},
    {T::COLOR_BUBBLE,        "COLOR_BUBBLE",        true,  true,  false, 0,                   0,                   0,     0,                 0,                   nullptr,        "bubble_", true},
    {T::DRAGON_BUBBLE,       "DRAGON_BUBBLE",       true,  true,  false, 0,                   0,                   0,     0,                 0,                   nullptr,        "bubble_", true},
}};
// clang-format on
constexpr bool indexedByKind() {
    for (std::size_t i = 0; i < kTable.size(); ++i)
        if (static_cast<std::size_t>(kTable[i].type) != i) return false;
    return true;
}
static_assert(indexedByKind(), "the bubble kinds' table lists every kind in the order of BubbleType");
}  // namespace bubble_kinds

constexpr const BubbleKind& kindOf(BubbleType t) { return bubble_kinds::kTable[static_cast<std::size_t>(t)]; }

// The kind rules that depend on the bubble's state.
// A closed mask and a faded hidden bubble are out of every removal's reach.
bool isRemovable(const Bubble& b);
bool isMovable(const Bubble& b);
// A faded hidden bubble keeps its colour under the flash.
bool isFlashable(const Bubble& b);
// A bubble that the aim and the flight pass through: hidden and faded.
bool isHiddenOn(const Bubble& b);
// A masked bubble with its mask closed.
bool isMaskOn(const Bubble& b);
