#include "Common/SuperStreakManager.h"

#include "Common/UserData.h"

std::string SuperStreakManager::status = "NoStreak";

void SuperStreakManager::InitSuperStreak() {}

void SuperStreakManager::StopSuperStreak() {
    status = "NoStreak";
    UserData.saveInt("SuperStreakStartTM", "SuperStreakStartTM", -1);
}

void SuperStreakManager::reset() { status = "NoStreak"; }
