/*
 * Turns counters saved in UserData into progress on tiered achievements and pays out their
 * rewards. updateAchievement compares the counter of a kind with its current tier and raises the
 * achieved flag in GlobalData, which getAchievementAchievedNum and claimReward then read. So
 * updateAchievement has to run before a tier can be counted or claimed. A claim moves the kind to
 * its next tier and runs the update again.
 */
#include "Common/AchievementManager.h"

#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/LifeManager.h"
#include "Common/SqliteManager.h"
#include "Common/UserData.h"
#include "Conf/AchievementConfig.h"
#include "Conf/BoosterConfig.h"
#include "Lib/Log.h"

namespace {

// This run's state of tier t of kind k, or null when there is none (it is
// never made here).
AchievementState* stateOf(int kind, int t) {
    auto k = GlobalData.UserAchievements.find(kind);
    if (k == GlobalData.UserAchievements.end()) return nullptr;
    auto s = k->second.find(t);
    return s == k->second.end() ? nullptr : &s->second;
}

}  // namespace

// The underscore keeps kind 1 tier 12 ("Achievement1_12Achieved") apart from kind 11 tier 2
// ("Achievement11_2Achieved").
std::string AchievementManager::flagField(int kind, int tier, std::string_view name) {
    return "Achievement" + std::to_string(kind) + "_" + std::to_string(tier) + std::string(name);
}

double AchievementManager::counter(int kind) {
    switch (kind) {
    case 2: return UserData.num("StarNum");
    case 3: {
        // The current level counts once it is passed. At Level 12 the result is 11 before the pass
        // and 12 after it.
        int level = static_cast<int>(UserData.integer("Level"));
        bool passed = gLevelList.has(level) && gLevelList[level].passed;
        return passed ? level : level - 1;
    }
    case 4: return UserData.num("ShootBubbleNum");
    case 5: return UserData.num("UseSkillNum");
    case 6: return UserData.num("SaveBabyNum");
    case 7:
    case 8: return UserData.num("Attendence");
    default: return -1;
    }
}

std::vector<int> AchievementManager::updateAchievement() {
    std::vector<int> reached;
    for (int k = 2; k <= gAchievementConfig.kindCount(); ++k) {
        int t = static_cast<int>(UserData.integer("Achievement" + std::to_string(k)));
        const AchievementTier* tier = gAchievementConfig.tier(k, t);
        if (!tier) continue;  // past the last tier: the kind is done
        double c = counter(k);
        // The lookup creates the state on first use. It comes after the tier check, so a finished
        // kind gets no entry.
        AchievementState& state = GlobalData.UserAchievements[k][t];
        state.collected = c;
        // A tier that asks for nothing is full at once, which also avoids dividing by zero.
        // Progress is not capped: 15 of 10 gives 1.5.
        state.progress = tier->ObjectAmount > 0 ? c / tier->ObjectAmount : 1;
        // The flag in the state keeps a reached tier from being reported again by the next call.
        if (!state.achieved && c >= tier->ObjectAmount) {
            SaveInt("Achieved", 1, k, t, true);
            state.achieved = true;
            reached.push_back(k);
        }
    }
    return reached;
}

int AchievementManager::getAchievementAchievedNum() {
    int n = 0;
    for (int k = 1; k <= gAchievementConfig.kindCount(); ++k) {
        int t = static_cast<int>(UserData.integer("Achievement" + std::to_string(k)));
        if (!gAchievementConfig.tier(k, t)) continue;
        const AchievementState* state = stateOf(k, t);
        if (state && state->achieved && !state->rewarded) ++n;
    }
    return n;
}

AchievementClaim AchievementManager::claimReward(int kind, int t) {
    AchievementClaim claim;
    std::string tierField = "Achievement" + std::to_string(kind);
    const AchievementTier* tier = gAchievementConfig.tier(kind, t);
    // The tier must be the kind's current one. After a claim the saved field holds t + 1, so a
    // repeated claim of t ends here.
    AchievementState* state = tier && UserData.integer(tierField) == t ? stateOf(kind, t) : nullptr;
    if (!state || !state->achieved || state->rewarded) {
        Log::w("Achievement %d tier %d is not claimable now", kind, t);
        return claim;
    }
    claim.reward = tier->Reward;
    claim.amount = tier->RewardAmount;
    // Full lives stop the claim before anything is written, so the tier stays claimable. Reward
    // and amount are already filled in for the caller.
    if (tier->Reward == "Life" && UserData.num("Life") >= UserData.num("LifeTotal")) {
        claim.outcome = AchievementClaim::Outcome::LivesFull;
        return claim;
    }

    // Mark the tier taken and move the kind on before anything is given.
    SaveInt("Rewarded", 1, kind, t, true);
    state->rewarded = true;
    UserData.saveInt(tierField, tierField, t + 1, JF::UPLOAD_DATA, JF::FLUSH_DATA);

    if (tier->Reward == "Life") {
        LifeManager::addUserLife(1);
    } else if (tier->Reward != "Diamond") {
        if (BoosterConfig::unlockLevel(tier->Reward) == 0)
            Log::w("Achievement %d tier %d rewards an unknown booster %s", kind, t, tier->Reward.c_str());
        double stock = UserData.num(tier->Reward) + tier->RewardAmount;
        UserData.saveInt(tier->Reward, tier->Reward, stock, JF::UPLOAD_DATA, JF::FLUSH_DATA);
    }
    claim.outcome = AchievementClaim::Outcome::Claimed;
    // Counters are not reset by a claim, so the next tier may be reached already. With a count of
    // 50 and tiers at 10 and 30, claiming the first reports the kind again.
    claim.newlyAchieved = updateAchievement();
    return claim;
}

void AchievementManager::SaveInt(std::string_view name, int value, int kind, int tier, bool upload) {
    SqliteManager::update2("AchievementData", name, value, kind, tier);
    std::string field = flagField(kind, tier, name);
    // A value other than 1 is stored as false.
    UserData[field] = (value == 1);
    if (upload) GameSaver::mirror(field, value == 1 ? "true" : "false");
}

double AchievementManager::SelectInt(std::string_view name, int kind, int tier) {
    return SqliteManager::select2("AchievementData", name, kind, tier);
}
