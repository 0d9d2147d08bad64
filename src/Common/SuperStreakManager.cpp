#include "Common/SuperStreakManager.h"

#include <algorithm>

#include "Common/GlobalData.h"
#include "Common/UserData.h"

std::string SuperStreakManager::status = "NoStreak";

void SuperStreakManager::InitSuperStreak() {}

void SuperStreakManager::StopSuperStreak() {
    status = "NoStreak";
    UserData.saveInt("SuperStreakStartTM", "SuperStreakStartTM", -1);
}

void SuperStreakManager::reset() { status = "NoStreak"; }

void SuperStreakManager::UpdateSuperStreakReward() {
    long long wins = UserData.integer("StreakWinCount");
    if (wins <= 0) return;
    GlobalData["StreakRewardType"] = static_cast<int>(std::min<long long>(wins, 3));
}
