#pragma once
// The prize wheel's rules apart from its pictures: the allowance of video
// spins per window, the draw, the segments and their angles, and the prize
// won, which is recorded in the store the moment it is drawn and granted
// once, when its sprites have landed or, after a stop in between, at the
// next start.
//
// The allowance: the wheel counts the video spins (NumberOfLotteryUsedToday)
// and stamps the window's start (LotteryRewardVideoPlayTM); the count goes
// back to 0 only at a start at which the window is over.

#include <array>
#include <cstdint>
#include <optional>

#include "engine/sys/Random.h"

// The wheel's own stream of the generator, so that its draws neither
// disturb nor follow the shared one that the level's rules draw from.
class LotteryDraw {
public:
    explicit LotteryDraw(std::uint64_t seed);
    // A whole number from 1 to 100, each equally likely.
    int draw();

private:
    engine::RandomStream stream_;
};

struct LotteryPrize {
    int index = 0;       // the segment, 1 to 8
    bool lives = false;  // odd segments: minutes of unlimited lives; even: diamonds
    int num = 0;         // minutes or diamonds
};

class LotteryManager {
public:
    static constexpr int kSegments = 8;

    // The prize wheel may be spun: above LOTTERY_START_LEVEL and spins left.
    static bool IsLotteryAvailable();
    static long long GetLotteryLeftNum();
    // More than LOTTERY_REWARD_VIDEO_AD_CDTM seconds since the window's
    // stamp (always, while there is no stamp, -1).
    static bool GetLotteryCDOver();

    // The cumulative percentages P1..P8 of the segments of LotteryGift.
    static std::array<int, kSegments> cumulativePercent();
    // The first segment i with r <= Pi; 0 when r lies above P8.
    static int segmentOf(int r, const std::array<int, kSegments>& P);
    // The rotation in degrees that brings segment i under the pointer,
    // 382.5 - 45 i; 0 for no segment.
    static double targetAngle(int i);
    // The segment under the pointer at rotation a (0 to 360): each target
    // angle gives back its segment, and 0 gives segment 1.
    static int prizeIndexOfAngle(double a);
    // What segment i (1 to 8) gives.
    static LotteryPrize prizeOf(int i);

    // Records segment i as won and not yet granted, flushed together with
    // whatever was saved unflushed before (a paid spin's diamonds).
    static void RecordPrize(int i);
    // The recorded prize, if any.
    static std::optional<LotteryPrize> RecordedPrize();
    // Grants the recorded prize (diamonds to Gold; minutes of unlimited
    // lives, lives filled) and clears the record, in one flush, so that it is
    // granted exactly once; nothing when none is recorded.
    static std::optional<LotteryPrize> GrantRecordedPrize();
};
