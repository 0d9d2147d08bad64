/*
 * Empties the run's shared state and drops its references to map nodes.
 */
#include "Common/GlobalData.h"

GlobalDataRecord GlobalData;

void GlobalDataRecord::reset() {
    clear();
    OpenDlgList.clear();
    UserAchievements.clear();
    MapLock.clear();
    UserFlag.reset();
    UserFlagImageNode.reset();
    UserFriendsList.reset();
}
