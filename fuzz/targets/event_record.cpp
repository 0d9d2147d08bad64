// The timed events read from a damaged record: the sale's and the streak's
// clocks and the prize wheel's state (spins, its video stamp, a prize won
// and not yet granted), one "key=value" line per stored key, then decided
// as the map decides them when it is built, and at two later moments.
#include "FuzzSupport.h"
#include "Common/LevelManager.h"
#include "Common/LotteryManager.h"
#include "Common/SuperSaleManager.h"
#include "Common/SuperStreakManager.h"
#include "Common/UserDataLoader.h"
#include "engine/sys/Clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    fuzzing::resetGameData();
    SuperSaleManager::reset();
    SuperStreakManager::reset();
    fuzzing::storeRecordLines(fuzzing::text(data, size));
    UserDataLoader::load();
    LevelManager::initLevelList();
    const double start = engine::clock::now();
    for (double later : {0.0, 4000.0, 400000.0}) {
        engine::clock::set(start + later);
        SuperSaleManager::InitSuperSale();
        (void)SuperSaleManager::GetSuperRemainTM();
        (void)SuperSaleManager::CheckDiscountItemSaleOver();
        SuperStreakManager::InitSuperStreak();
        (void)SuperStreakManager::GetSuperStreakRemainTM();
        SuperStreakManager::UpdateSuperStreakReward();
        (void)SuperStreakManager::GetSuperStreakRewardType();
        (void)LotteryManager::IsLotteryAvailable();
        (void)LotteryManager::GetLotteryLeftNum();
        (void)LotteryManager::GetLotteryCDOver();
        (void)LotteryManager::RecordedPrize();
    }
    (void)LotteryManager::GrantRecordedPrize();
    engine::clock::set(start);
    return 0;
}
