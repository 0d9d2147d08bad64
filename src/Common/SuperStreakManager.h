#pragma once
// The win-streak event as the map sees it. The event itself (its start at
// level 30, the wins and rewards) comes with the timed events; until then no
// streak starts, so the map shows no streak button and announces nothing.
// The event fills these operations in place.

#include <string>

class SuperStreakManager {
public:
    // "NoStreak", "StartSuperStreak" or "InSuperStreak".
    static std::string status;

    // Decides the state from the streak clock of UserData.
    static void InitSuperStreak();
    // Ends the running streak.
    static void StopSuperStreak();

    static void reset();

    // The reward the streak hands into the next level (StreakRewardType of
    // GlobalData): 1, 2 or 3 for a StreakWinCount of 1, 2 or more; a count
    // of 0 leaves it.
    static void UpdateSuperStreakReward();
};
