/*
 * Draws for the prize wheel, maps the number to a segment and an angle, and holds a won prize in
 * the store until it is granted. A number from LotteryDraw goes to segmentOf with the sums of
 * cumulativePercent, and the segment found is what targetAngle and RecordPrize take.
 * GrantRecordedPrize pays out only what the record names, so a prize has to be recorded first.
 */
#include "Common/LotteryManager.h"

#include <algorithm>
#include <cmath>

#include "Common/GameSaver.h"
#include "Common/LifeManager.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Lib/Log.h"

namespace {

constexpr const char* kPrizeKey = "LotteryPrize";

}  // namespace

LotteryDraw::LotteryDraw(std::uint64_t seed) : stream_(seed) {}

int LotteryDraw::draw() {
    // Rejection keeps the hundred values equally likely.
    constexpr std::uint64_t kLimit = UINT64_MAX - UINT64_MAX % 100;
    std::uint64_t x;
    // kLimit is a multiple of 100, so the values below it hold each remainder equally often; the
    // 16 values from kLimit up are drawn again.
    do x = stream_.next();
    while (x >= kLimit);
    return static_cast<int>(x % 100) + 1;
}

bool LotteryManager::IsLotteryAvailable() {
    return UserData.num("Level") > Config.num("LOTTERY_START_LEVEL") &&
           UserData.num("NumberOfLotteryUsedToday") < Config.num("LOTTERY_DAILY_CAP");
}

long long LotteryManager::GetLotteryLeftNum() {
    return static_cast<long long>(Config.num("LOTTERY_DAILY_CAP") - UserData.num("NumberOfLotteryUsedToday"));
}

bool LotteryManager::GetLotteryCDOver() {
    double stamp = UserData.num("LotteryRewardVideoPlayTM", -1);
    return TimeManager::now() - stamp > Config.num("LOTTERY_REWARD_VIDEO_AD_CDTM");
}

// Probabilities 10, 20 and 30 alone give 10, 30, 60 and then 60 to the end. A segment missing from
// a short LotteryGift repeats the sum before it, so segmentOf does not choose it.
std::array<int, LotteryManager::kSegments> LotteryManager::cumulativePercent() {
    std::array<int, kSegments> P{};
    int sum = 0;
    for (int i = 0; i < kSegments; ++i) {
        if (static_cast<size_t>(i) < Config.LotteryGift.size()) sum += Config.LotteryGift[static_cast<size_t>(i)].Probability;
        P[static_cast<size_t>(i)] = sum;
    }
    return P;
}

// With the sums 10, 30, 60, r = 10 gives 1, r = 11 gives 2 and r = 61 gives 0.
int LotteryManager::segmentOf(int r, const std::array<int, kSegments>& P) {
    for (int i = 0; i < kSegments; ++i)
        if (r <= P[static_cast<size_t>(i)]) return i + 1;
    return 0;
}

double LotteryManager::targetAngle(int i) { return i >= 1 && i <= kSegments ? 382.5 - 45.0 * i : 0; }

int LotteryManager::prizeIndexOfAngle(double a) {
    // The descending bounds 360, 315, ... 0: the segment whose bounds hold a;
    // an angle on a bound takes that bound's position, and 0 (position 9)
    // counts as 1.
    for (int i = 1; i <= kSegments + 1; ++i) {
        const double bound = 360.0 - 45.0 * (i - 1);
        // The test below leaves out both ends of a segment, so bounds are matched here first:
        // 337.5 gives 1, 315 gives 2 and 22.5 gives 8.
        if (std::abs(a - bound) < 1e-9) return i == kSegments + 1 ? 1 : i;
        if (a < bound && a > bound - 45.0) return i;
    }
    return 1;
}

LotteryPrize LotteryManager::prizeOf(int i) {
    LotteryPrize prize;
    // The default index 0 tells RecordedPrize that the number names no segment.
    if (i < 1 || static_cast<size_t>(i) > Config.LotteryGift.size()) return prize;
    prize.index = i;
    prize.lives = i % 2 == 1;
    prize.num = Config.LotteryGift[static_cast<size_t>(i - 1)].Num;
    return prize;
}

void LotteryManager::RecordPrize(int i) {
    GameSaver::saveInt(kPrizeKey, i, JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
}

std::optional<LotteryPrize> LotteryManager::RecordedPrize() {
    auto i = GameSaver::readInt(kPrizeKey);
    // A granted record is set to 0, so 0 counts as none.
    if (!i || *i == 0) return std::nullopt;
    LotteryPrize prize = prizeOf(static_cast<int>(*i));
    if (prize.index == 0) {
        Log::w("The recorded prize of the wheel (\"%s\") names no segment; it is dropped", kPrizeKey);
        GameSaver::saveInt(kPrizeKey, 0, JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
        return std::nullopt;
    }
    return prize;
}

std::optional<LotteryPrize> LotteryManager::GrantRecordedPrize() {
    auto prize = RecordedPrize();
    if (!prize) return std::nullopt;
    // Everything is saved unflushed and committed by the one flush at the
    // end: the prize and the cleared record reach the disk together.
    GameSaver::saveInt(kPrizeKey, 0, JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
    if (prize->lives) {
        // Minutes, not whole hours: 5 minutes are 300 s.
        LifeManager::addUnlimitedLife(60.0 * prize->num, JF::NO_UPLOAD_DATA);
        // Has to stay last: its flush commits the cleared record and the unlimited lives saved
        // before it.
        LifeManager::addUserLife(5);  // flushes
    } else {
        UserData.saveInt("Gold", "Gold", UserData.get("Gold").toInt() + prize->num, JF::NO_UPLOAD_DATA,
                         JF::FLUSH_DATA);
    }
    return prize;
}
