/*
 * Copies the notification texts of the current language into plain strings, so a change of
 * language needs another init().
 */
#include "Conf/NotificationConfig.h"

#include "Lang/Language.h"

NotificationConfigTable NotificationConfig;

void NotificationConfigTable::init() {
    // The texts are appended, so without this a second call would keep the old ones in front of
    // the new.
    NotificationRemindPlayContent.clear();
    for (const char* key : {"NotificationRemindPlay1", "NotificationRemindPlay2", "NotificationRemindPlay3",
                            "NotificationRemindPlay4"})
        NotificationRemindPlayContent.push_back(gLanguage[key]);
    NotificationRemindRewardContent.clear();
    for (const char* key : {"NotificationRemindReward1", "NotificationRemindReward2", "NotificationRemindReward3"})
        NotificationRemindRewardContent.push_back(gLanguage[key]);
    NotificationOneLifeContent = gLanguage["NotiContentOneLife"];
    NotificationFullLifeContent = gLanguage["NotiContentFullLife"];
}
