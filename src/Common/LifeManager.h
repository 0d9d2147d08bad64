#pragma once
// Lives over time. A timer of one second, started once during loading and
// never stopped, ends unlimited lives when their period has run out and
// brings lives back: one per LIFE_RECOVER_TM (1800 s) since the start of the
// running regeneration period (LifeConsumeTime), up to the total. Ticks the
// platform does not deliver (the app in the background) are not made up: the
// first tick after a return counts all the time away. When unlimited lives
// end, DataSignals::unlimitedLifeEnded tells whoever shows them.

#include "Common/GameSaver.h"
#include "engine/core/Scheduler.h"

class LifeManager {
public:
    // Starts the lives timer (once; a second call keeps the running one).
    static void StartUpdateLife();
    // One tick of the timer.
    static void UpdateLife();
    // Life + n, held to 0 .. LifeTotal, saved and flushed.
    static void addUserLife(long long n);
    // Unlimited lives for `seconds` more than what is left of a running
    // period (nothing of one that has run out), saved unflushed: the grant
    // that gives them commits them with the rest of what it grants.
    // `uploadPeriod` says whether the period's length and start go to the
    // score server.
    static void addUnlimitedLife(double seconds, Upload uploadPeriod);
    // Returning to the foreground changes nothing here: the next tick counts.
    // Waits for a caller: the foreground's return does not call it.
    static void RefreshLife() {}

    static engine::TimerId timerId() { return timerId_; }

private:
    static engine::TimerId timerId_;
};
