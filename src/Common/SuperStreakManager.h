#pragma once
// The win-streak event: a streak of 48 hours for players past level 30, in
// which every first pass of a level above 30 counts a win; the count (up to
// 3) chooses the reward the next levels hand out at their start. When the
// streak's time is over the count is cleared and a wait of three or four
// days follows before the next one starts.
//
// Stored in UserData: SuperStreakStartTM (-1 when none runs),
// SuperStreakWaitStartTM (when the last one was stopped), SuperStreakWaitTM
// (the wait, stored when a streak starts), StreakWinCount. The reward tier
// is StreakRewardType of GlobalData, -1 at every start of the program.
//
// `status` is decided only when the map is built (InitSuperStreak) and moved
// on only by the map's routing; stopping a streak leaves it, so a level
// that was started in a streak ends as one.

#include <string>

class SuperStreakManager {
public:
    // "NoStreak", "StartSuperStreak" (started at this map build, not yet
    // announced) or "InSuperStreak".
    static std::string status;

    // Decides `status` from the stored streak clock at a map build, and
    // starts a streak when one is due.
    static void InitSuperStreak();
    // Count 0, the start now, the wait drawn for this run.
    static void StartNewSuperStreak();
    // Ends the running streak: the wait counts from now, the count and the
    // tier go to 0. `status` stays.
    static void StopSuperStreak();
    // False only while no streak has ever started (no stored streak clock).
    static bool FirstStreakTriggered();
    // Seconds left of the running streak (0 or less once over); meaningless
    // while none runs (see isRunning).
    static double GetSuperStreakRemainTM();
    // A streak has a start time stored.
    static bool isRunning();
    // The tier for StreakRewardType: 1, 2 or 3 for a StreakWinCount of 1, 2
    // or more; a count of 0 leaves it.
    static void UpdateSuperStreakReward();
    // The count, at most 3.
    static int GetSuperStreakRewardType();
    // The wait between two streaks (drawn once per run with the settings).
    static double GetRandomCDTime();

    static void reset();
};
