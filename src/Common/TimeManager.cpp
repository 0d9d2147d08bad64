/*
 * Reads the device clock in whole seconds and counts days as differences of day numbers;
 * GetLeaveDay can first compare the clock with the stamp getNetworkTime left in GlobalData.
 */
#include "Common/TimeManager.h"

#include <cmath>
#include <cstdlib>

#include "Common/GlobalData.h"
#include "Common/UserData.h"
#include "engine/sys/Clock.h"

long long TimeManager::now() { return static_cast<long long>(std::floor(engine::clock::now())); }

long long TimeManager::dayNumber(long long t) {
    long long s = t - 28800;
    long long d = s / 86400;
    // Division truncates towards zero: t 0 gives s -28800 and d 0, which this lowers to -1.
    if (s % 86400 < 0) --d;  // floor, also before the epoch
    return d;
}

long long TimeManager::getNetworkTime() {
    GlobalData["CurrentTimestamp"] = static_cast<double>(now());
    return 0;
}

long long TimeManager::GetLeaveDay(bool check) {
    long long t = now();
    const Value& stamp = GlobalData.get("CurrentTimestamp");
    if (check) {
        if (!stamp.isNumber() || stamp.number() == -1) return 0;
        if (std::fabs(stamp.number() - static_cast<double>(t)) > 86400) return 0;
    }
    long long quit = UserData.integer("LastQuitTM", -1);
    // Day changes count, not full 24 hours: quitting at 07:59 UTC and returning at 08:01 gives 1.
    if (quit > 0 && quit < t) return dayNumber(t) - dayNumber(quit);
    return 0;
}

long long TimeManager::GetNoPurchaseDay() {
    long long t = now();
    long long last = UserData.integer("LastPurcahseTM", -1);
    if (last > 0 && last < t) return dayNumber(t) - dayNumber(last);
    return -1;
}
