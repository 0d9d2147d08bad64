#include "Common/LotteryManager.h"

#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"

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
