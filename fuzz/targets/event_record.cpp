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
#include "engine/store/KeyValueStore.h"
#include "engine/sys/Clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    fuzzing::resetGameData();
    SuperSaleManager::reset();
    SuperStreakManager::reset();
    auto& kv = engine::KeyValueStore::instance();
    std::string text = fuzzing::text(data, size);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (size_t eq = line.find('='); eq != std::string::npos) kv.setString(line.substr(0, eq), line.substr(eq + 1));
        at = end + 1;
    }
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
