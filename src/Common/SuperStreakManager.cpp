/*
 * Runs the win streak from times saved in UserData. InitSuperStreak compares them with the
 * present, sets the status and starts a streak when none has ever run or the wait is over.
 * Starting and stopping both clear the win count, from which the reward tier is worked out.
 */
#include "Common/SuperStreakManager.h"

#include <algorithm>

#include "Common/GlobalData.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"

std::string SuperStreakManager::status = "NoStreak";

namespace {

double now() { return static_cast<double>(TimeManager::now()); }

}  // namespace

void SuperStreakManager::InitSuperStreak() {
    // The start level itself is still too low: with a setting of 30, the first streak can come at
    // level 31.
    if (UserData.integer("Level") <= Config.integer("SUPER_STREAK_START_LEVEL")) {
        status = "NoStreak";
        return;
    }
    if (!FirstStreakTriggered()) {
        StartNewSuperStreak();
        status = "StartSuperStreak";
        return;
    }
    const double start = UserData.num("SuperStreakStartTM", -1);
    const double waitStart = UserData.num("SuperStreakWaitStartTM", -1);
    const double wait = UserData.num("SuperStreakWaitTM", -1);
    if (start > 0) {
        // Once time is up, -r is the number of seconds since the end. With a wait of 100, r = -100
        // still waits and r = -101 starts a new streak.
        const double r = GetSuperStreakRemainTM();
        if (r > 0) {
            status = "InSuperStreak";
        } else if (r >= -wait) {
            // Over, but not yet longer ago than the wait; the timer stops it
            // and the wait is counted from then. Exactly the wait ago is
            // still waiting, as a wait that has just run out is below.
            status = "NoStreak";
            UserData.saveInt("StreakWinCount", "StreakWinCount", 0);
            GlobalData["StreakRewardType"] = 0;
        } else {
            StartNewSuperStreak();
            status = "StartSuperStreak";
        }
        return;
    }
    if (start == -1 && waitStart > 0) {
        if (wait - (now() - waitStart) < 0) {
            StartNewSuperStreak();
            status = "StartSuperStreak";
        } else {
            status = "NoStreak";
        }
        return;
    }
    status = "NoStreak";
}

// The previous wait start stays stored; InitSuperStreak looks at the running start first, and the
// next stop overwrites it.
void SuperStreakManager::StartNewSuperStreak() {
    UserData.saveInt("StreakWinCount", "StreakWinCount", 0, JF::UPLOAD_DATA, JF::NO_FLUSH_DATA);
    UserData.saveInt("SuperStreakStartTM", "SuperStreakStartTM", now(), JF::UPLOAD_DATA, JF::NO_FLUSH_DATA);
    UserData.saveInt("SuperStreakWaitTM", "SuperStreakWaitTM", GetRandomCDTime());
}

void SuperStreakManager::StopSuperStreak() {
    UserData.saveInt("SuperStreakWaitStartTM", "SuperStreakWaitStartTM", now(), JF::UPLOAD_DATA, JF::NO_FLUSH_DATA);
    // Must be exactly -1, the value InitSuperStreak requires before it counts the wait.
    UserData.saveInt("SuperStreakStartTM", "SuperStreakStartTM", -1, JF::UPLOAD_DATA, JF::NO_FLUSH_DATA);
    UserData.saveInt("StreakWinCount", "StreakWinCount", 0);
    GlobalData["StreakRewardType"] = 0;
}

bool SuperStreakManager::FirstStreakTriggered() {
    return !(UserData.num("SuperStreakStartTM", -1) == -1 && UserData.num("SuperStreakWaitStartTM", -1) == -1 &&
             UserData.num("SuperStreakWaitTM", -1) == -1);
}

double SuperStreakManager::GetSuperStreakRemainTM() {
    return Config.num("SUPER_STREAK_TM") - (now() - UserData.num("SuperStreakStartTM", -1));
}

bool SuperStreakManager::isRunning() { return UserData.num("SuperStreakStartTM", -1) > 0; }

void SuperStreakManager::reset() { status = "NoStreak"; }

// A count of 5 gives tier 3. The cap is applied before the cast, so a huge count cannot overflow
// the int.
void SuperStreakManager::UpdateSuperStreakReward() {
    long long wins = UserData.integer("StreakWinCount");
    if (wins <= 0) return;
    GlobalData["StreakRewardType"] = static_cast<int>(std::min<long long>(wins, 3));
}

// Unlike UpdateSuperStreakReward, this answers 0 for a count of 0 or less and changes nothing.
int SuperStreakManager::GetSuperStreakRewardType() {
    return static_cast<int>(std::clamp<long long>(UserData.integer("StreakWinCount"), 0, 3));
}

// Reads a setting and draws nothing itself. StartNewSuperStreak saves the answer, so a later
// change of the setting does not alter the wait of a streak already started.
double SuperStreakManager::GetRandomCDTime() { return Config.num("SUPER_STREAK_WAIT_TM"); }
