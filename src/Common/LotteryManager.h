#pragma once
// The prize wheel's allowance: video spins per window. The wheel counts the
// spins (NumberOfLotteryUsedToday) and stamps the window's start
// (LotteryRewardVideoPlayTM); the count goes back to 0 only at a start at
// which the window is over.

class LotteryManager {
public:
    // The prize wheel may be spun: above LOTTERY_START_LEVEL and spins left.
    static bool IsLotteryAvailable();
    static long long GetLotteryLeftNum();
    // More than LOTTERY_REWARD_VIDEO_AD_CDTM seconds since the window's
    // stamp (always, while there is no stamp, -1).
    static bool GetLotteryCDOver();
};
