#pragma once
// Device time and day counting. Times are device-clock seconds since the
// epoch. The day number of a time t is floor((t - 28800) / 86400): days
// change at 08:00 UTC. (The login streak counts local calendar dates
// instead.)

class TimeManager {
public:
    // The device clock now, in whole seconds.
    static long long now();
    static long long dayNumber(long long t);

    // Takes the loading's time stamp (CurrentTimestamp of GlobalData) from
    // the device clock; answers 0: there is no network time.
    static long long getNetworkTime();
    // Whole days away since the app last went to the background, for the
    // welcome-back reward. With check, 0 when no loading time stamp was
    // taken or the device clock has moved by more than a day since it.
    static long long GetLeaveDay(bool check);
    // Whole days since the last store purchase, -1 without one. Waits for
    // a caller: no offer asks it yet.
    static long long GetNoPurchaseDay();
};
