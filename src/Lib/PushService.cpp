/*
 * Cancels local notifications through the native layer and finds the day that decides a
 * welcome-back reward. Android cancels by id, one call for each, while the Apple call takes no id
 * and is made once.
 */
#include "Lib/PushService.h"

#include "Conf/Config.h"
#include "Lib/NativeBridge.h"

namespace {
const char* const kCancelFailed = "PushService:cancelNotification error";
}

const std::vector<int>& PushService::scheduledIds() {
    static const std::vector<int> none;
    return none;
}

void PushService::unRegisterAllNotifications() {
    if (isAndroid()) {
        for (int id : scheduledIds()) cancelNotification(id);
    } else if (isIOS()) {
        cancelNotification();
    }
}

void PushService::cancelNotification(std::optional<int> id) {
    if (isAndroid()) {
        if (id) callAndroid(AndroidAppActivityClass, "cancelNotification", "(I)V", {*id}, kCancelFailed);
    } else if (isIOS() || isMac()) {
        callIOS(IosAppControllerClass, "cancelLocalNotifi", engine::NativeTable{}, kCancelFailed);
    }
}

int PushService::GetNotificationRewardDay(double days) {
    const auto& table = Config.RecallRewardDays;
    // The first match from the end is the largest only if the table ascends. With entries 3, 7 and
    // 30, a value of 10.5 skips 30 and gives 7.
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        if (*it <= days) return *it;
    return 0;
}
