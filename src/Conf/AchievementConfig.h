#pragma once
// The achievement ladders. Kinds 1 to 8; kind k is a list of tiers, and the
// player works on one tier of each kind at a time (Achievement<k> of
// UserData). Kind 1 has no tiers. Built once by the loading sequence after
// the language has been chosen, because names and descriptions are copied
// from gLanguage.

#include <string>
#include <vector>

struct AchievementTier {
    std::string Object;      // what is counted, one word; not read
    double ObjectAmount = 0; // the counter value that reaches the tier
    std::string ObjectIcon;  // sprite-frame name without ".png"
    std::string Reward;      // a booster id, "Life" or "Diamond"
    int RewardAmount = 0;
    std::string RewardIcon;  // without ".png"; the claim button adds ".png" or "green.png"
    std::string Name;
    std::string Desc;
};

class AchievementConfig {
public:
    static constexpr int kKinds = 8;

    static AchievementConfig create();

    // Indexed by kind 1 to 8 (index 0 unused); tier t of kind k is
    // Achievements[k][t - 1].
    std::vector<std::vector<AchievementTier>> Achievements;

    int kindCount() const { return Achievements.empty() ? 0 : static_cast<int>(Achievements.size()) - 1; }
    int tierCount(int kind) const;
    // Tier t (from 1) of kind k, or null when the table has none.
    const AchievementTier* tier(int kind, int t) const;
};

extern AchievementConfig gAchievementConfig;
