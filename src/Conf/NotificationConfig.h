#pragma once
// The texts of local notifications, copied from gLanguage by init during
// loading. Only the scheduling of notifications would read them, and the
// game schedules none.

#include <string>
#include <vector>

class NotificationConfigTable {
public:
    std::vector<std::string> NotificationRemindPlayContent;    // NotificationRemindPlay1..4
    std::vector<std::string> NotificationRemindRewardContent;  // NotificationRemindReward1..3
    std::string NotificationOneLifeContent;                    // NotiContentOneLife
    std::string NotificationFullLifeContent;                   // NotiContentFullLife

    // Fills the four fields from the chosen language (again on a second call).
    void init();
};

extern NotificationConfigTable NotificationConfig;
