#pragma once
// Local notifications. The game schedules none of its own; it cancels the
// pending ones at start and whenever the app comes back to the foreground,
// and answers the welcome-back reward's day lookup.

#include <optional>
#include <vector>

class PushService {
public:
    // Android: cancels each notification this run scheduled (none). iPhone,
    // iPad: every pending notification of the app. Mac, Windows: nothing.
    static void unRegisterAllNotifications();
    // Android: that one (nothing without an id). iPhone, iPad and Mac: all
    // of them, whatever the id. Windows: nothing.
    static void cancelNotification(std::optional<int> id = std::nullopt);
    // The largest day of RecallRewardDays of Config that is not above days
    // (the table walked from its last entry to its first); 0 when none is.
    static int GetNotificationRewardDay(double days);

private:
    // The ids of the notifications this run scheduled; it never schedules any.
    static const std::vector<int>& scheduledIds();
};
