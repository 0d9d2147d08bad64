/*
 * Expands a fixed table of ladders into the tiers that the rest of the game looks up. create()
 * walks kinds(), joins the object and icon shared by a ladder with the amount and reward of each
 * row, and adds the texts from gLanguage. The texts are copied, so a later change of language
 * shows only after the table is built again. tier() and tierCount() then answer by kind and tier,
 * both counted from 1, and reject numbers outside the table.
 */
#include "Conf/AchievementConfig.h"

#include "Common/GameSaver.h"
#include "Lang/Language.h"

AchievementConfig gAchievementConfig;

namespace {

// One rung of a ladder; what its rungs have in common is kept once in Kind.
struct Row {
    double amount;
    const char* reward;
    int rewardAmount;
};

// Any id not listed falls through to the diamond icon, so a new reward needs its own line here or
// it will be shown as diamonds.
const char* rewardIcon(const std::string& reward) {
    if (reward == "ThreeBall") return "chengjiujiangli_3qiutihuan";
    if (reward == "ColorBall") return "chengjiujiangli_caisezhadan";
    if (reward == "DragonEgg") return "chengjiujiangli_fenghuangdan";
    if (reward == "RandomFillOneSkill") return "chengjiujiangli_suijijineng";
    if (reward == "GuideLine") return "chengjiujiangli_chaojimiaozhun";
    if (reward == "Add5Ball") return "chengjiujiangli_jia5qiu";
    if (reward == "Life") return "chengjiujiangli_tili";
    return "chengjiujiangli_zuanshi";  // "Diamond"
}

struct Kind {
    const char* object;
    const char* icon;
    std::vector<Row> rows;
};

// The ladders. Each climbs with growing gaps, and its rewards grow from a
// single booster to a phoenix egg or diamonds. Lives come one at a time.
const std::vector<Kind>& kinds() {
    // The position is the kind number: entry 0 is kind 1, and the language keys are built from the
    // same number, so a ladder inserted in the middle would shift the texts of those after it.
    // Kinds 7 and 8 both count "Day"; the second carries on at 10 where the first stops at 7. The
    // "Level" ladder ends at 615, the value of ConfigTable::kLevelTotal.
    static const std::vector<Kind> table = {
        {"", "", {}},  // kind 1: the social-network connection, no tiers
        {"Star",
         "chengjiutubiao_shoujixingxing",
         {{40, "ThreeBall", 1},
          {70, "ColorBall", 2},
          {150, "DragonEgg", 1},
          {250, "ColorBall", 2},
          {350, "RandomFillOneSkill", 1},
          {400, "ThreeBall", 1},
          {450, "ColorBall", 1},
          {550, "GuideLine", 2},
          {700, "DragonEgg", 1},
          {850, "Diamond", 10},
          {1000, "Add5Ball", 2},
          {1200, "DragonEgg", 2},
          {1400, "Diamond", 20},
          {1600, "ColorBall", 3},
          {1845, "Diamond", 50}}},
        {"Level",
         "chengjiutubiao_tongguanka",
         {{10, "ThreeBall", 1},
          {25, "GuideLine", 1},
          {45, "ColorBall", 2},
          {75, "Life", 1},
          {105, "DragonEgg", 1},
          {150, "Add5Ball", 2},
          {210, "Diamond", 10},
          {300, "RandomFillOneSkill", 2},
          {405, "DragonEgg", 2},
          {510, "Diamond", 20},
          {615, "Diamond", 50}}},
        {"Bubble",
         "chengjiutubiao_jipaopao",
         {{500, "ThreeBall", 1},
          {1500, "ColorBall", 1},
          {4000, "GuideLine", 2},
          {10000, "DragonEgg", 1},
          {25000, "Add5Ball", 2},
          {50000, "Diamond", 10},
          {100000, "DragonEgg", 2},
          {200000, "Diamond", 30}}},
        {"Skill",
         "chengjiutubiao_shiyongjineng",
         {{10, "RandomFillOneSkill", 1},
          {30, "ThreeBall", 1},
          {75, "ColorBall", 2},
          {150, "DragonEgg", 1},
          {300, "Diamond", 10},
          {600, "RandomFillOneSkill", 3},
          {1000, "Diamond", 30}}},
        {"Cat",
         "chengjiutubiao_jiujiumao",
         {{20, "ThreeBall", 1},
          {60, "Life", 1},
          {150, "ColorBall", 2},
          {300, "DragonEgg", 1},
          {600, "Add5Ball", 2},
          {1000, "Diamond", 20},
          {1500, "DragonEgg", 2}}},
        {"Day",
         "chengjiutubiao_lianxudenglu",
         {{2, "Life", 1}, {3, "ThreeBall", 1}, {4, "ColorBall", 1}, {5, "GuideLine", 1}, {7, "Diamond", 5}}},
        {"Day",
         "chengjiutubiao_lianxudenglu",
         {{10, "DragonEgg", 1}, {14, "Add5Ball", 2}, {21, "Diamond", 10}, {30, "DragonEgg", 2}, {60, "Diamond", 30}}},
    };
    return table;
}

// Puts the amount between two language texts: kind 4 with 500 gives Achievement4Dec1, 500,
// Achievement4Dec2, joined by spaces.
std::string describe(int kind, double amount) {
    std::string n = GameSaver::textOf(amount);
    std::string k = std::to_string(kind);
    // The levels ladder has one text before its target ("Clear Level 45").
    if (kind == 3) return gLanguage["Achievement3Dec"] + " " + n;
    return gLanguage["Achievement" + k + "Dec1"] + " " + n + " " + gLanguage["Achievement" + k + "Dec2"];
}

}  // namespace

AchievementConfig AchievementConfig::create() {
    AchievementConfig config;
    // One entry more than the kinds, so that kind k sits at index k. Kind 1 keeps an empty list,
    // which still counts in kindCount().
    config.Achievements.resize(kKinds + 1);
    const auto& table = kinds();
    for (int k = 1; k <= kKinds; ++k) {
        // Needs a ladder for every kind up to kKinds; raising kKinds without adding one would read
        // past the end of the table.
        const Kind& kind = table[k - 1];
        std::string name = gLanguage["Achievement" + std::to_string(k) + "Name"];
        for (const Row& r : kind.rows) {
            AchievementTier t;
            t.Object = kind.object;
            t.ObjectAmount = r.amount;
            t.ObjectIcon = kind.icon;
            t.Reward = r.reward;
            t.RewardAmount = r.rewardAmount;
            // Reads t.Reward, so it must come after the reward is set.
            t.RewardIcon = rewardIcon(t.Reward);
            t.Name = name;
            t.Desc = describe(k, r.amount);
            config.Achievements[k].push_back(std::move(t));
        }
    }
    return config;
}

// Returns 0 for a kind outside the table, and for every kind while the table is not built.
int AchievementConfig::tierCount(int kind) const {
    if (kind < 1 || kind > kindCount()) return 0;
    return static_cast<int>(Achievements[kind].size());
}

// A bad kind needs no check of its own: its tier count is 0, so every t fails. Kind 2 has 15
// tiers, so t = 15 gives the 1845 tier and t = 16 gives null. The pointer leads into Achievements
// and must not be kept across a rebuild.
const AchievementTier* AchievementConfig::tier(int kind, int t) const {
    if (t < 1 || t > tierCount(kind)) return nullptr;
    return &Achievements[kind][t - 1];
}
